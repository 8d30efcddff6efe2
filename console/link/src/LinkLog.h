#pragma once

#include <QLoggingCategory>

namespace orbanex {

// orbanex.link: the port opened and closed, the reader started and stopped, the unit
// lost and heard again, trace files that could not be opened, closed or written. Only
// warnings are on by default.
Q_DECLARE_LOGGING_CATEGORY(lcLink)

} // namespace orbanex
