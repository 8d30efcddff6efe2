/*
 * Defines the lcWindow category, which by default lets warnings through but not debug or info
 * messages.
 */
#include "WindowLogging.h"

namespace orbanex {

Q_LOGGING_CATEGORY(lcWindow, "orbanex.window", QtWarningMsg)

} // namespace orbanex
