/*
 * Builds the user-facing wording for file failures, with the path made absolute and put in double
 * quotes.
 */
#include "logscope_core/filetexts.h"

#include "safefile/SafeSave.h"

#include <QFileInfo>

namespace logscope {

QString quotedPath(const QString &path)
{
    return QStringLiteral("\"%1\"").arg(QFileInfo(path).absoluteFilePath());
}

QString saveFailureText(const safefile::SaveFailure &failed, const QString &path)
{
    // One arg call fills all three places, so a path containing "%3" is not taken for a place
    // marker.
    return QStringLiteral("Cannot %1 %2: %3.").arg(failed.action(), quotedPath(path), failed.reason);
}

} // namespace logscope
