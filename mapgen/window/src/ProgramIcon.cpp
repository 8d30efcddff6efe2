#include "mapforge_window/ProgramIcon.h"

// Resources of a static library must be registered by hand; doing it here
// ties them to the one function that uses them.
static void registerWindowResources()
{
    Q_INIT_RESOURCE(mapforge_window);
}

namespace mapforge {

QIcon programIcon()
{
    static const bool registered = (registerWindowResources(), true);
    Q_UNUSED(registered);
    return QIcon(QStringLiteral(":/mapforge/mapforge.svg"));
}

} // namespace mapforge
