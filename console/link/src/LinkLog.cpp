/*
 * Holds the one definition of the category that LinkLog.h declares.
 */
#include "LinkLog.h"

namespace orbanex {

Q_LOGGING_CATEGORY(lcLink, "orbanex.link", QtWarningMsg)

} // namespace orbanex
