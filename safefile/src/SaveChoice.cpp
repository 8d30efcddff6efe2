#include "safefile/SaveChoice.h"

#include "safefile/FinalPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>

namespace safefile {

QString replaceQuestion(const QString &path)
{
    return QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QDir::toNativeSeparators(path));
}

QString withDefaultSuffix(const QString &path, const QString &suffix)
{
    if (suffix.isEmpty() || QFileInfo(path).fileName().contains(u'.'))
        return path;
    return path + u'.' + suffix;
}

QString fittingFileName(const QString &name)
{
    const auto fits = [](const QString &candidate) { return QFile::encodeName(candidate).size() <= NAME_MAX; };
    if (fits(name))
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    QString extension = dot > 0 ? name.mid(dot) : QString();
    if (QFile::encodeName(extension).size() > NAME_MAX / 2)
        extension.clear();
    QString base = name.left(name.size() - extension.size());
    while (!base.isEmpty() && !fits(base + extension))
        base.chop(base.size() > 1 && base.back().isLowSurrogate() ? 2 : 1);
    return base + extension;
}

bool liesInside(const QString &path, const QString &folder)
{
    // Compared where both lie on disk, so neither a linked folder nor a link as the
    // file leads out unnoticed.
    const QString target = finalPath(path);
    if (target.isEmpty())
        return false;
    const QString base = resolvedFolder(folder);
    const QString parent = QFileInfo(target).path();
    return parent == base || parent.startsWith(base == u"/" ? base : base + u'/');
}

SaveChoice::SaveChoice(Dialog dialog, ReplaceQuestion ask, QString defaultSuffix)
    : m_dialog(std::move(dialog)), m_ask(std::move(ask)), m_defaultSuffix(std::move(defaultSuffix))
{
}

DialogAnswer SaveChoice::run(const QString &offeredName) const
{
    QString offered = offeredName;
    for (;;) {
        DialogAnswer answer = m_dialog(offered);
        if (answer.path.isEmpty())
            return answer;
        const QString completed = withDefaultSuffix(answer.path, m_defaultSuffix);
        // A link is asked about too, also one that points at nothing yet.
        const QFileInfo chosen(completed);
        if ((!chosen.exists() && !chosen.isSymLink()) || m_ask(completed)) {
            answer.path = completed;
            return answer;
        }
        offered = QFileInfo(answer.path).fileName();
    }
}

} // namespace safefile
