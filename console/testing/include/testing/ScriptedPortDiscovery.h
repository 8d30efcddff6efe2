#pragma once

#include "supervision/PortDiscovery.h"
#include "supervision/UnitIdentity.h"

namespace orbanex {

// Port discovery whose answers a test sets directly.
class ScriptedPortDiscovery : public PortDiscovery {
public:
    bool usbSerialDriverRegistered = true;
    QList<SerialPortEntry> registered; // ports recorded, present or not
    QList<SerialPortEntry> present;    // ports present now

    bool IsUsbSerialDriverRegistered() const override { return usbSerialDriverRegistered; }
    QList<SerialPortEntry> RegisteredPorts() const override { return registered; }
    QList<SerialPortEntry> PresentPorts() const override { return present; }

    // A port as the unit presents it on the USB bus.
    static SerialPortEntry UnitPort(const QString &portName, const QString &description);

    // Plugs a port in: present now and recorded from now on.
    void Plug(const SerialPortEntry &port)
    {
        present.append(port);
        registered.append(port);
    }
    void Unplug() { present.clear(); }
};

inline SerialPortEntry ScriptedPortDiscovery::UnitPort(const QString &portName, const QString &description)
{
    SerialPortEntry port;
    port.portName = portName;
    port.systemLocation = QStringLiteral("/dev/") + portName;
    port.driver = UnitIdentity::kUsbSerialDriver;
    port.description = description;
    port.friendlyName = description + QStringLiteral(" (") + portName + QLatin1Char(')');
    port.vendorId = UnitIdentity::kVendorId;
    port.productId = UnitIdentity::kProductId;
    return port;
}

} // namespace orbanex
