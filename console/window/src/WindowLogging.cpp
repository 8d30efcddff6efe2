#include "WindowLogging.h"

Q_LOGGING_CATEGORY(lcWindow, "orbanex.window", QtCriticalMsg)
