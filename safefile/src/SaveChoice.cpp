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
    const QString base = name.first(name.size() - extension.size());
    // The longest start of the base that fits with the extension, found by halving: a
    // hostile name of many thousand characters costs a few encodings, not one per character.
    qsizetype kept = 0;
    for (qsizetype tooLong = base.size(); tooLong - kept > 1;) {
        const qsizetype middle = kept + (tooLong - kept) / 2;
        (fits(base.first(middle) + extension) ? kept : tooLong) = middle;
    }
    // Never half of a surrogate pair.
    if (kept > 0 && base[kept - 1].isHighSurrogate())
        --kept;
    return base.first(kept) + extension;
}

bool liesInside(const QString &path, const QString &folder)
{
    // Compared where both lie on disk, so neither a linked folder nor a link as the
    // file leads out unnoticed.
    const QString target = finalPath(path);
    return !target.isEmpty() && liesUnder(target, resolvedFolder(folder));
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
