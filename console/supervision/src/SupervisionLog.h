#pragma once

#include <QLoggingCategory>

namespace orbanex {

// orbanex.supervision: the port the supervisor opens, the unit plugged in and pulled
// out, the link as the status line shows it. Only warnings are on by default.
Q_DECLARE_LOGGING_CATEGORY(lcSupervision)

} // namespace orbanex
