/*
 * Defines the logging category, with messages below warning level off by default.
 */
#include "mapforge_core/Logging.h"

namespace mapforge {

Q_LOGGING_CATEGORY(lcMapforge, "mapforge", QtWarningMsg)

} // namespace mapforge
