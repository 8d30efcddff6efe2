#include "logscope_core/recentlogs.h"

QStringList withRecentLog(QStringList recent, const QString &path)
{
    recent.removeAll(path);
    recent.prepend(path);
    return recent.mid(0, kRecentLogCount);
}
