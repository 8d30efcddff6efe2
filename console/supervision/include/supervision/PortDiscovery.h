#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace orbanex {

// One serial port as the system knows it.
struct SerialPortEntry {
    QString portName;       // e.g. "ttyACM0"
    QString systemLocation; // the device to open, e.g. "/dev/ttyACM0"
    QString driver;         // kernel driver bound to the port, e.g. "cdc_acm"
    QString description;    // the device's own description of the port
    QString friendlyName;   // description followed by " (" port name ")"
    std::optional<quint16> vendorId;
    std::optional<quint16> productId;
};

// Where the serial ports and the USB serial driver are looked up. The real one
// asks the system; tests script it.
class PortDiscovery {
public:
    virtual ~PortDiscovery() = default;

    // Whether the system's USB serial driver is available.
    virtual bool IsUsbSerialDriverRegistered() const = 0;
    // Every serial port the system has recorded, including ports of devices
    // that are unplugged now.
    virtual QList<SerialPortEntry> RegisteredPorts() const = 0;
    // The serial ports present now.
    virtual QList<SerialPortEntry> PresentPorts() const = 0;
};

// The USB serial driver is available and a port of the unit has been registered.
bool IsUsbDriverInstalled(const PortDiscovery &discovery);

// A registered port's friendly name is longer than name and starts with it,
// letter case counting.
bool IsUnitPortRegistered(const PortDiscovery &discovery, const QString &name);

// The device to open for the unit's present port: the first present port whose
// description equals the unit's, ignoring letter case. Empty when none is.
QString FindUnitPort(const PortDiscovery &discovery);

} // namespace orbanex
