#pragma once

#include <QLoggingCategory>

namespace orbanex {

// What the console's windows could not do: trace actions and settings not saved.
// Silent unless QT_LOGGING_RULES turns it on ("orbanex.window=true").
Q_DECLARE_LOGGING_CATEGORY(lcWindow)

} // namespace orbanex
