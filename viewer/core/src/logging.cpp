#include "logscope_core/logging.h"

Q_LOGGING_CATEGORY(logscopeLog, "logscope", QtCriticalMsg)
