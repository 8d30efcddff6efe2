#pragma once

#include <QLoggingCategory>

// What the console's services could not do: keys dropped while the session stayed
// busy, files for the unit and reports not read or not saved. Silent unless
// QT_LOGGING_RULES turns it on ("orbanex.services=true").
Q_DECLARE_LOGGING_CATEGORY(lcServices)
