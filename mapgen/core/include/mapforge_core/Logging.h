#pragma once

#include <QLoggingCategory>

namespace mapforge {

// Failed saves and problems with an image folder. Written at info level, so
// they stay silent unless QT_LOGGING_RULES="mapforge.info=true" asks for them.
Q_DECLARE_LOGGING_CATEGORY(lcMapforge)

} // namespace mapforge
