#include "logscope_core/logging.h"

namespace logscope {

Q_LOGGING_CATEGORY(logscopeLog, "logscope", QtCriticalMsg)

} // namespace logscope
