#pragma once

#include <QLoggingCategory>

namespace logscope {

// logscope's diagnostics ("logscope"): failed saves and loads of layouts and
// exports. Silent unless switched on, e.g. QT_LOGGING_RULES="logscope.debug=true".
Q_DECLARE_LOGGING_CATEGORY(logscopeLog)

} // namespace logscope
