#pragma once

#include <QString>
#include <QStringList>

namespace logscope {

inline constexpr qsizetype kRecentLogCount = 5;

// The recent logs after `path` was opened: it comes first, an earlier mention
// of it goes, and only the first kRecentLogCount stay.
QStringList withRecentLog(QStringList recent, const QString &path);

} // namespace logscope
