/*
 * Puts a path at the front of the recent list, removing earlier copies first and cutting the list
 * to kRecentLogCount.
 */
#include "logscope_core/recentlogs.h"

namespace logscope {

QStringList withRecentLog(QStringList recent, const QString &path)
{
    recent.removeAll(path);
    recent.prepend(path);
    return recent.mid(0, kRecentLogCount);
}

} // namespace logscope
