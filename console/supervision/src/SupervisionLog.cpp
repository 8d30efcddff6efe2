/*
 * Defines the supervision log category with warnings as its lowest default level.
 */
#include "SupervisionLog.h"

namespace orbanex {

Q_LOGGING_CATEGORY(lcSupervision, "orbanex.supervision", QtWarningMsg)

} // namespace orbanex
