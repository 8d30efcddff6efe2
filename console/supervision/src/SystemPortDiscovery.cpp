/*
 * Lists the serial ports of the machine: those present now, from QSerialPortInfo with driver names
 * from sysfs, and those of USB devices seen earlier, kept in a text record. RegisteredPorts joins
 * the two: it reads the record, adds USB ports new to it, writes it back only when it grew, and
 * returns the non-USB ports followed by the remembered ones. FormatRecord and ParseRecord must
 * agree on the line layout, as one reads what the other wrote. The object holds no state but its
 * Locations, so each call looks at the system and the record afresh.
 */
#include "supervision/SystemPortDiscovery.h"

#include "SupervisionLog.h"
#include "safefile/RegularFile.h"
#include "safefile/SafeSave.h"
#include "supervision/ConfigFile.h"
#include "supervision/UnitIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QSysInfo>

#include <algorithm>

namespace orbanex {

namespace {

// One remembered port a line: port name, driver, description, vendor id, product id.
constexpr qsizetype kRecordFields = 5;

// Looks only at the part of a line before the colon: modules.dep lists a module's dependencies
// after it, and a module that merely needs this one must not count. A list that cannot be opened
// counts as not naming the module.
bool HasModule(const QString &listPath, const QByteArray &moduleFile)
{
    QFile list(listPath);
    if (!list.open(QIODevice::ReadOnly))
        return false;
    while (!list.atEnd()) {
        const QByteArray line = list.readLine();
        const qsizetype colon = line.indexOf(':');
        const QByteArray path = (colon < 0 ? line : line.left(colon)).trimmed();
        // The second test finds compressed modules, such as /cdc-acm.ko.xz.
        if (path.endsWith(moduleFile) || path.contains(moduleFile + '.'))
            return true;
    }
    return false;
}

// A field of the record: the device's own texts may not break its lines or columns.
QString RecordField(QString text)
{
    // One space for each control character, so "A\tB" becomes "A B". Cleaning a cleaned text
    // changes nothing, which lets RegisteredPorts compare new texts with recorded ones.
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return text;
}

QString ToHex(quint16 id)
{
    return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0'));
}

} // namespace

SystemPortDiscovery::SystemPortDiscovery() : SystemPortDiscovery(DefaultLocations()) {}

SystemPortDiscovery::SystemPortDiscovery(Locations locations) : m_locations(std::move(locations)) {}

SystemPortDiscovery::Locations SystemPortDiscovery::DefaultLocations()
{
    const QString configFolder = QFileInfo(ConfigFile::DefaultPath()).absolutePath();
    return {QStringLiteral("/sys"), QStringLiteral("/lib/modules/") + QSysInfo::kernelVersion(),
            configFolder + QStringLiteral("/usb-ports")};
}

bool SystemPortDiscovery::IsUsbSerialDriverRegistered() const
{
    // Loaded or built in: the driver shows on the USB bus. Otherwise it is
    // installed when the kernel's module lists name it.
    if (QFileInfo(m_locations.sysRoot + QStringLiteral("/bus/usb/drivers/") + UnitIdentity::kUsbSerialDriver).isDir())
        return true;
    // The leading slash ties the match to a whole file name, so a module whose name only ends this
    // way is not taken for it.
    const QByteArray moduleFile = "/cdc-acm.ko";
    return HasModule(m_locations.modulesFolder + QStringLiteral("/modules.dep"), moduleFile)
           || HasModule(m_locations.modulesFolder + QStringLiteral("/modules.builtin"), moduleFile);
}

QString SystemPortDiscovery::DriverOfPort(const QString &sysRoot, const QString &portName)
{
    // The port's device, then its parents: the USB interface of a USB serial
    // port, or the controller above the kernel's generic serial port layer,
    // whose "port" and "ctrl" drivers say nothing about the hardware.
    QString device = sysRoot + QStringLiteral("/class/tty/") + portName + QStringLiteral("/device");
    // The device entry is a link, so the system resolves each /.. from its target: level 0 is the
    // port's own device, levels 1 and 2 the two above it. The first driver outside serial-base
    // wins; with none the result is empty.
    for (int level = 0; level < 3; ++level, device += QStringLiteral("/..")) {
        const QFileInfo driver(device + QStringLiteral("/driver"));
        if (!driver.exists())
            continue;
        const QString driverPath = driver.canonicalFilePath();
        if (!driverPath.contains(QStringLiteral("/bus/serial-base/")))
            return QFileInfo(driverPath).fileName();
    }
    return {};
}

QString SystemPortDiscovery::FriendlyName(const QString &description, const QString &portName)
{
    // With "Adapter" and "ttyUSB0" the result is "Adapter (ttyUSB0)". The port name in it makes
    // the same device on another port a different entry of the record.
    if (description.isEmpty())
        return portName;
    return description + QStringLiteral(" (") + portName + QLatin1Char(')');
}

QString SystemPortDiscovery::PreferredLocation(const QString &systemLocation, const QString &link)
{
    // canonicalFilePath is empty for a path that does not exist, so without the first test a
    // missing link and a missing port would pass as the same file.
    const QString target = QFileInfo(link).canonicalFilePath();
    if (!target.isEmpty() && target == QFileInfo(systemLocation).canonicalFilePath())
        return link;
    return systemLocation;
}

QList<SerialPortEntry> SystemPortDiscovery::PresentPorts() const
{
    QList<SerialPortEntry> ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        SerialPortEntry port;
        port.portName = info.portName();
        port.systemLocation = PreferredLocation(info.systemLocation(), UnitIdentity::kDeviceLink);
        port.driver = DriverOfPort(m_locations.sysRoot, info.portName());
        port.description = info.description();
        port.friendlyName = FriendlyName(port.description, port.portName);
        if (info.hasVendorIdentifier())
            port.vendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier())
            port.productId = info.productIdentifier();
        ports.append(port);
    }
    return ports;
}

QList<SerialPortEntry> SystemPortDiscovery::RegisteredPorts() const
{
    QList<SerialPortEntry> remembered = ReadRecord();
    const auto isRemembered = [&remembered](const SerialPortEntry &port) {
        return std::any_of(remembered.cbegin(), remembered.cend(), [&port](const SerialPortEntry &known) {
            return known.friendlyName == port.friendlyName && known.vendorId == port.vendorId
                   && known.productId == port.productId;
        });
    };

    QList<SerialPortEntry> registered;
    bool recordGrew = false;
    for (SerialPortEntry port : PresentPorts()) {
        // Cleaned before the comparison, because the record holds cleaned texts: a description
        // with a tab would otherwise never match and be added on each call.
        port.description = RecordField(port.description);
        port.friendlyName = FriendlyName(port.description, port.portName);
        // Tests that both ids are set, not that they differ from zero; PresentPorts leaves them
        // unset when the system reports none.
        const bool onUsb = port.vendorId && port.productId;
        if (!onUsb) {
            registered.append(port);
        } else if (!isRemembered(port)) {
            // Goes into the list that isRemembered searches, so an equal port later in the same
            // pass is not added twice.
            remembered.append(port);
            recordGrew = true;
        }
    }
    if (recordGrew)
        WriteRecord(remembered);
    // A port already known is returned as the record gives it, with its location rebuilt from the
    // port name.
    return registered + remembered;
}

QList<SerialPortEntry> SystemPortDiscovery::ParseRecord(const QByteArray &text)
{
    QList<SerialPortEntry> ports;
    for (QByteArray line : text.split('\n')) {
        // Only the line end goes: a field keeps the spaces it was written with, control
        // characters among them, or it would not read back as written.
        if (line.endsWith('\r'))
            line.chop(1);
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        if (fields.size() != kRecordFields)
            continue;
        bool vendorOk = false;
        bool productOk = false;
        SerialPortEntry port;
        port.portName = fields[0];
        port.systemLocation = QStringLiteral("/dev/") + fields[0];
        port.driver = fields[1];
        port.description = fields[2];
        port.friendlyName = FriendlyName(port.description, port.portName);
        // Text that is no hexadecimal number, or one above ffff, clears the flag, and the line is
        // left out.
        port.vendorId = fields[3].toUShort(&vendorOk, 16);
        port.productId = fields[4].toUShort(&productOk, 16);
        if (vendorOk && productOk)
            ports.append(port);
    }
    return ports;
}

QByteArray SystemPortDiscovery::FormatRecord(const QList<SerialPortEntry> &ports)
{
    QByteArray text;
    for (const SerialPortEntry &port : ports) {
        const QStringList fields{RecordField(port.portName), RecordField(port.driver), RecordField(port.description),
                                 ToHex(port.vendorId.value_or(0)), ToHex(port.productId.value_or(0))};
        text += fields.join(QLatin1Char('\t')).toUtf8() + '\n';
    }
    return text;
}

QList<SerialPortEntry> SystemPortDiscovery::ReadRecord() const
{
    // A pipe or a device in its place would block the start.
    QFile file;
    // An empty result means the file is open. A missing record ends here too, without a warning.
    if (!safefile::openRegularFile(file, m_locations.recordPath, QIODevice::ReadOnly | QIODevice::Text).isEmpty())
        return {};
    // Its size is checked before a byte is read; the read stops one byte past the
    // limit in case the file grows meanwhile.
    const QByteArray text = file.size() > kMaxRecordBytes ? QByteArray() : file.read(kMaxRecordBytes + 1);
    if (file.size() > kMaxRecordBytes || text.size() > kMaxRecordBytes) {
        qCWarning(lcSupervision).noquote()
            << "The remembered USB serial ports in" << m_locations.recordPath << "are passed over: the file is"
            << file.size() << "bytes long, more than the" << kMaxRecordBytes << "a list may take";
        return {};
    }
    return ParseRecord(text);
}

void SystemPortDiscovery::WriteRecord(const QList<SerialPortEntry> &ports) const
{
    QList<SerialPortEntry> kept = ports;
    QByteArray text = FormatRecord(kept);
    // New ports are appended, so dropping from the front gives up the oldest first until the text
    // fits what ReadRecord accepts.
    while (text.size() > kMaxRecordBytes && !kept.isEmpty()) {
        kept.removeFirst();
        text = FormatRecord(kept);
    }
    QDir().mkpath(QFileInfo(m_locations.recordPath).absolutePath());
    // A failure is only logged: RegisteredPorts still returns the full list, and a later call that
    // finds the port present but not in the record tries again.
    if (const auto failed = safefile::saveFile(m_locations.recordPath, text))
        qCWarning(lcSupervision).noquote()
            << "Cannot remember the USB serial ports in" << m_locations.recordPath << ":" << failed->reason;
}

} // namespace orbanex
