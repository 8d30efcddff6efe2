#pragma once

#include "supervision/PortDiscovery.h"

namespace orbanex {

// Port discovery over the running system: the serial port list of Qt for names,
// descriptions and USB ids, sysfs for the driver of each port. The system keeps
// no record of unplugged ports, so USB serial ports seen once are remembered in
// a small file beside the configuration file and count as registered from then on.
class SystemPortDiscovery : public PortDiscovery {
public:
    struct Locations {
        QString sysRoot;       // usually "/sys"
        QString modulesFolder; // usually "/lib/modules/<kernel release>"
        QString recordPath;    // the remembered USB serial ports
    };

    SystemPortDiscovery();
    explicit SystemPortDiscovery(Locations locations);

    static Locations DefaultLocations();

    bool IsUsbSerialDriverRegistered() const override;
    QList<SerialPortEntry> RegisteredPorts() const override;
    QList<SerialPortEntry> PresentPorts() const override;

    // The name of the kernel driver behind a tty, from sysfs: the driver of its
    // device or of the nearest parent that has one, passing over the kernel's
    // generic serial port layer.
    static QString DriverOfPort(const QString &sysRoot, const QString &portName);

    // The device to open for a port: link when it leads to that port's device
    // (the unit's stable name), the port's own device otherwise.
    static QString PreferredLocation(const QString &systemLocation, const QString &link);

    static QString FriendlyName(const QString &description, const QString &portName);

    // The remembered ports' file: one port a line, its name, driver, description and
    // hexadecimal vendor and product ids separated by tabs. Lines that do not hold
    // all five fields with both ids are passed over; control characters in a field
    // are written as spaces, so no field breaks its line or columns.
    static QList<SerialPortEntry> ParseRecord(const QByteArray &text);
    static QByteArray FormatRecord(const QList<SerialPortEntry> &ports);

    // A longer file than this holds no list of ports this program wrote, and is
    // passed over unread; the list itself keeps to it by forgetting its oldest ports.
    static constexpr qint64 kMaxRecordBytes = 16 * 1024;

private:
    QList<SerialPortEntry> ReadRecord() const;
    void WriteRecord(const QList<SerialPortEntry> &ports) const;

    Locations m_locations;
};

} // namespace orbanex
