/*
 * Defines the category the services log to, with warnings as its threshold.
 */
#include "ServicesLogging.h"

Q_LOGGING_CATEGORY(lcServices, "orbanex.services", QtWarningMsg)
