/*
 * Keeps the session's debug and info lines silent unless logging rules enable them.
 */
#include "SessionLog.h"

namespace orbanex {

Q_LOGGING_CATEGORY(lcSession, "orbanex.session", QtWarningMsg)

} // namespace orbanex
