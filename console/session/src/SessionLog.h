#pragma once

#include <QLoggingCategory>

namespace orbanex {

// orbanex.session: device events merged while they waited, sent events given up when
// sends were cancelled. Only warnings are on by default.
Q_DECLARE_LOGGING_CATEGORY(lcSession)

} // namespace orbanex
