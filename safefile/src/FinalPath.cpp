/*
 * Works out where on disk a write to a path lands: finalPath runs the folder through
 * resolvedFolder again at each link, and liesUnder compares the results as plain text, without
 * touching the disk.
 */
#include "safefile/FinalPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <unistd.h>

namespace safefile {

namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinks = 40;

} // namespace

QString resolvedFolder(const QString &folder)
{
    QString existing = QDir::cleanPath(QDir(folder).absolutePath());
    QStringList rest;
    for (;;) {
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        if (!canonical.isEmpty()) {
            rest.prepend(canonical);
            // With /a/l linking to /b and no n there, /a/l/n gives /b/n; cleanPath drops the
            // doubled slash when the existing part is the root.
            return QDir::cleanPath(rest.join(u'/'));
        }
        const QFileInfo info(existing);
        if (info.isRoot())
            return QDir::cleanPath(QDir(folder).absolutePath());
        rest.prepend(info.fileName());
        existing = info.path();
    }
}

QString finalPath(const QString &path)
{
    const QFileInfo start(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    QString folder = start.path();
    QString name = start.fileName();
    for (int hop = 0; hop <= kMaxLinks; ++hop) {
        folder = resolvedFolder(folder);
        QString file = QDir::cleanPath(folder + u'/' + name);
        char target[PATH_MAX];
        const ssize_t length = ::readlink(QFile::encodeName(file).constData(), target, sizeof target);
        // Any readlink error ends the chain, so a plain file and a missing one both count as
        // final.
        if (length < 0)
            return file;
        // readlink writes no closing zero, so length must bound the name.
        const QString next = QFile::decodeName(QByteArray(target, length));
        const QFileInfo linked(QDir::cleanPath(QDir::isAbsolutePath(next) ? next : folder + u'/' + next));
        folder = linked.path();
        name = linked.fileName();
    }
    return {};
}

bool liesUnder(const QString &finalPath, const QString &resolvedFolder)
{
    const QString parent = QFileInfo(finalPath).path();
    // The added slash keeps /a/bc from passing as under /a/b; the root already ends in one.
    return parent == resolvedFolder
           || parent.startsWith(resolvedFolder == u"/" ? resolvedFolder : resolvedFolder + u'/');
}

} // namespace safefile
