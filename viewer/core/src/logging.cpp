/*
 * Defines the logging category "logscope", which by default lets through warnings and anything
 * more severe.
 */
#include "logscope_core/logging.h"

namespace logscope {

Q_LOGGING_CATEGORY(logscopeLog, "logscope", QtWarningMsg)

} // namespace logscope
