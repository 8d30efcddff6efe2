/*
 * Answers questions about the unit's port by matching the texts of the port lists that a
 * PortDiscovery supplies.
 */
#include "supervision/PortDiscovery.h"

#include "supervision/UnitIdentity.h"

namespace orbanex {

bool IsUsbDriverInstalled(const PortDiscovery &discovery)
{
    return discovery.IsUsbSerialDriverRegistered() && IsUnitPortRegistered(discovery, UnitIdentity::kDescription);
}

bool IsUnitPortRegistered(const PortDiscovery &discovery, const QString &name)
{
    for (const SerialPortEntry &port : discovery.RegisteredPorts()) {
        // Names of equal length do not match: the friendly name must carry something after the
        // description, such as " (ttyACM0)".
        if (port.friendlyName.size() > name.size() && port.friendlyName.startsWith(name, Qt::CaseSensitive))
            return true;
    }
    return false;
}

QString FindUnitPort(const PortDiscovery &discovery)
{
    for (const SerialPortEntry &port : discovery.PresentPorts()) {
        // An entry without a location cannot be opened, and returning it would read as no port
        // found.
        if (port.systemLocation.isEmpty())
            continue;
        if (port.description.compare(UnitIdentity::kDescription, Qt::CaseInsensitive) == 0)
            return port.systemLocation;
    }
    return {};
}

} // namespace orbanex
