// Finding the unit among the serial ports: the registered-port and present-port matches, the driver check, and the
// sysfs and record lookups of the system discovery.
#include "safefile_testing/SparseFile.h"
#include "supervision/PortDiscovery.h"
#include "supervision/SystemPortDiscovery.h"
#include "supervision/UnitIdentity.h"
#include "testing/ScriptedPortDiscovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <future>
#include <sys/stat.h>

using namespace orbanex;

namespace {

// Sets no description and no USB ids, so a match on such a port can only come from its friendly
// name.
SerialPortEntry PortWithFriendlyName(const QString &friendlyName)
{
    SerialPortEntry port;
    port.portName = QStringLiteral("ttyACM0");
    port.systemLocation = QStringLiteral("/dev/ttyACM0");
    port.friendlyName = friendlyName;
    return port;
}

// System discovery over a fake sysfs, with the present ports set by the test.
class SystemDiscoveryWithPorts : public SystemPortDiscovery {
public:
    using SystemPortDiscovery::SystemPortDiscovery;
    QList<SerialPortEntry> present;
    // Replaces the look at the machine's real ports. The inherited RegisteredPorts then combines
    // this list with the record file, so a test can plug and unplug by assigning present.
    QList<SerialPortEntry> PresentPorts() const override { return present; }
};

} // namespace

class TestPortDiscovery : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Qt Test pairs each test with the function of the same name ending in _data and runs the test
    // once per row of that table. Renaming one without the other breaks the pairing.
    void unitPortRegisteredByFriendlyNameStart_data();
    void unitPortRegisteredByFriendlyNameStart();
    void findUnitPortByDescriptionIgnoringCase_data();
    void findUnitPortByDescriptionIgnoringCase();
    void usbDriverInstalledNeedsDriverAndRegisteredUnit_data();
    void usbDriverInstalledNeedsDriverAndRegisteredUnit();

    void driverOfPortFromSysfs();
    void usbSerialDriverFromSysfsOrModuleList_data();
    void usbSerialDriverFromSysfsOrModuleList();
    void unpluggedUsbPortStaysRegistered();
    void rememberedPortsReadOnlyFromARegularFile_data();
    void rememberedPortsReadOnlyFromARegularFile();
    void fullListForgetsItsOldestPort();
    void rememberedPortReadsBackAsWritten_data();
    void rememberedPortReadsBackAsWritten();
    void stableLinkPreferredForItsPort_data();
    void stableLinkPreferredForItsPort();
};

void TestPortDiscovery::unitPortRegisteredByFriendlyNameStart_data()
{
    QTest::addColumn<QString>("friendlyName");
    QTest::addColumn<bool>("registered");

    QTest::newRow("description with port name") << QStringLiteral("ORBANEX diagnostic tool (ttyACM0)") << true;
    // The bare description does not count: a registered friendly name must go on after it, as in
    // the row above with the port name in parentheses.
    QTest::newRow("description only, nothing after it") << QStringLiteral("ORBANEX diagnostic tool") << false;
    // Letter case matters for the friendly name, unlike the search among present ports, which
    // ignores it.
    QTest::newRow("lower case") << QStringLiteral("orbanex diagnostic tool (ttyACM0)") << false;
    QTest::newRow("description further in") << QStringLiteral("USB ORBANEX diagnostic tool (ttyACM0)") << false;
    QTest::newRow("another device") << QStringLiteral("Serial adapter (ttyUSB0)") << false;
}

void TestPortDiscovery::unitPortRegisteredByFriendlyNameStart()
{
    QFETCH(QString, friendlyName);
    QFETCH(bool, registered);

    ScriptedPortDiscovery discovery;
    // The unit's candidate comes second, so the check has to go past a port that does not match.
    discovery.registered = {PortWithFriendlyName(QStringLiteral("Serial port (ttyS0)")),
                            PortWithFriendlyName(friendlyName)};
    QCOMPARE(IsUnitPortRegistered(discovery, UnitIdentity::kDescription), registered);
    // Only registered ports count, not the present ones.
    ScriptedPortDiscovery presentOnly;
    // The very same entries are now only present. A row that gave true above must give false here,
    // which shows that the two lists are kept apart.
    presentOnly.present = discovery.registered;
    QVERIFY(!IsUnitPortRegistered(presentOnly, UnitIdentity::kDescription));
}

void TestPortDiscovery::findUnitPortByDescriptionIgnoringCase_data()
{
    QTest::addColumn<QStringList>("descriptions"); // of ttyACM0, ttyACM1, ...
    QTest::addColumn<QString>("found");

    QTest::newRow("other letter case") << QStringList{QStringLiteral("orbanex DIAGNOSTIC tool")}
                                       << QStringLiteral("/dev/ttyACM0");
    QTest::newRow("second of two ports") << QStringList{QStringLiteral("Modem"),
                                                        QStringLiteral("ORBANEX diagnostic tool")}
                                         << QStringLiteral("/dev/ttyACM1");
    // Two ports with the same description are not an error; the one listed earlier is taken.
    QTest::newRow("first match wins") << QStringList{QStringLiteral("ORBANEX diagnostic tool"),
                                                     QStringLiteral("ORBANEX diagnostic tool")}
                                      << QStringLiteral("/dev/ttyACM0");
    // The whole description is compared, not just its start, so even the port name added in
    // parentheses prevents a match.
    QTest::newRow("longer description") << QStringList{QStringLiteral("ORBANEX diagnostic tool (ttyACM0)")}
                                        << QString();
    QTest::newRow("no ports") << QStringList{} << QString();
}

void TestPortDiscovery::findUnitPortByDescriptionIgnoringCase()
{
    QFETCH(QStringList, descriptions);
    QFETCH(QString, found);

    ScriptedPortDiscovery discovery;
    // The position in the row gives the port name: the description at index 1 becomes ttyACM1, so
    // the row "second of two ports" expects /dev/ttyACM1.
    for (qsizetype i = 0; i < descriptions.size(); ++i)
        discovery.present.append(ScriptedPortDiscovery::UnitPort(QStringLiteral("ttyACM%1").arg(i), descriptions[i]));
    // A registered but absent unit port is not found.
    discovery.registered.append(ScriptedPortDiscovery::UnitPort(QStringLiteral("ttyACM9"), UnitIdentity::kDescription));
    QCOMPARE(FindUnitPort(discovery), found);
}

void TestPortDiscovery::usbDriverInstalledNeedsDriverAndRegisteredUnit_data()
{
    QTest::addColumn<bool>("driver");
    QTest::addColumn<bool>("unitRegistered");
    QTest::addColumn<bool>("installed");

    QTest::newRow("driver and unit") << true << true << true;
    // The driver alone is not enough. A port of the unit must also have been registered, so a
    // machine that never saw the unit reports false.
    QTest::newRow("driver, no unit ever") << true << false << false;
    QTest::newRow("unit, no driver") << false << true << false;
}

void TestPortDiscovery::usbDriverInstalledNeedsDriverAndRegisteredUnit()
{
    QFETCH(bool, driver);
    QFETCH(bool, unitRegistered);
    QFETCH(bool, installed);

    ScriptedPortDiscovery discovery;
    discovery.usbSerialDriverRegistered = driver;
    if (unitRegistered)
        discovery.registered.append(
            ScriptedPortDiscovery::UnitPort(QStringLiteral("ttyACM0"), UnitIdentity::kDescription));
    QCOMPARE(IsUsbDriverInstalled(discovery), installed);
}

void TestPortDiscovery::driverOfPortFromSysfs()
{
    QTemporaryDir sys;
    QDir root(sys.path());
    // A USB serial port whose tty device is the USB interface, bound to the driver.
    QVERIFY(root.mkpath(QStringLiteral("bus/usb/drivers/cdc_acm")));
    QVERIFY(root.mkpath(QStringLiteral("devices/usb1/1-1:1.0/tty/ttyACM0")));
    // The driver's name is not stored as text. It is the last part of the path the driver link
    // points to, here cdc_acm.
    QVERIFY(QFile::link(sys.filePath(QStringLiteral("bus/usb/drivers/cdc_acm")),
                        sys.filePath(QStringLiteral("devices/usb1/1-1:1.0/driver"))));
    // An adapter whose port device has no driver of its own; its interface has.
    QVERIFY(root.mkpath(QStringLiteral("bus/usb/drivers/adapter_serial")));
    // No driver link is made in this folder, only in the interface folder above it, so the lookup
    // has to climb one level.
    QVERIFY(root.mkpath(QStringLiteral("devices/usb1/1-2:1.0/ttyUSB0")));
    QVERIFY(QFile::link(sys.filePath(QStringLiteral("bus/usb/drivers/adapter_serial")),
                        sys.filePath(QStringLiteral("devices/usb1/1-2:1.0/driver"))));
    QVERIFY(root.mkpath(QStringLiteral("class/tty")));
    QVERIFY(QFile::link(sys.filePath(QStringLiteral("devices/usb1/1-1:1.0/tty/ttyACM0")),
                        sys.filePath(QStringLiteral("class/tty/ttyACM0"))));
    // From class/tty/ttyACM0 the device link leads straight back to the interface, which has the
    // driver link itself. The lookup needs no climb for this port.
    QVERIFY(QFile::link(sys.filePath(QStringLiteral("devices/usb1/1-1:1.0")),
                        sys.filePath(QStringLiteral("devices/usb1/1-1:1.0/tty/ttyACM0/device"))));
    QVERIFY(QFile::link(sys.filePath(QStringLiteral("devices/usb1/1-2:1.0/ttyUSB0")),
                        sys.filePath(QStringLiteral("class/tty/ttyUSB0"))));
    QVERIFY(root.mkpath(QStringLiteral("devices/usb1/1-2:1.0/ttyUSB0/tty")));
    QVERIFY(QFile::link(sys.filePath(QStringLiteral("devices/usb1/1-2:1.0/ttyUSB0")),
                        sys.filePath(QStringLiteral("devices/usb1/1-2:1.0/ttyUSB0/tty/device"))));
    // Traced for ttyUSB1: the class entry leads to ttyUSB0/tty, its device link to ttyUSB0, which
    // has no driver, and the parent 1-2:1.0 has the link to adapter_serial.
    QVERIFY(QFile::link(sys.filePath(QStringLiteral("devices/usb1/1-2:1.0/ttyUSB0/tty")),
                        sys.filePath(QStringLiteral("class/tty/ttyUSB1"))));

    // A built-in port under the kernel's generic serial layer: port, controller, then the hardware's driver.
    const QString uart = QStringLiteral("devices/pnp0/00:00/00:00:0/00:00:0.0");
    for (const QString &driver :
         {QStringLiteral("bus/serial-base/drivers/port"), QStringLiteral("bus/serial-base/drivers/ctrl"),
          QStringLiteral("bus/pnp/drivers/serial")})
        QVERIFY(root.mkpath(driver));
    QVERIFY(root.mkpath(uart + QStringLiteral("/tty/ttyS0")));
    QVERIFY(QFile::link(sys.filePath(QStringLiteral("bus/serial-base/drivers/port")),
                        sys.filePath(uart + QStringLiteral("/driver"))));
    QVERIFY(QFile::link(sys.filePath(QStringLiteral("bus/serial-base/drivers/ctrl")),
                        sys.filePath(QStringLiteral("devices/pnp0/00:00/00:00:0/driver"))));
    QVERIFY(QFile::link(sys.filePath(QStringLiteral("bus/pnp/drivers/serial")),
                        sys.filePath(QStringLiteral("devices/pnp0/00:00/driver"))));
    // The device link leads to the innermost level, so the lookup meets the drivers port and ctrl
    // before it gets to the hardware's driver.
    QVERIFY(QFile::link(sys.filePath(uart), sys.filePath(uart + QStringLiteral("/tty/ttyS0/device"))));
    QVERIFY(QFile::link(sys.filePath(uart + QStringLiteral("/tty/ttyS0")),
                        sys.filePath(QStringLiteral("class/tty/ttyS0"))));

    // The nearest driver is not always the answer. Both drivers on the serial-base bus have to be
    // passed over, or this would give "port" instead of "serial".
    QCOMPARE(SystemPortDiscovery::DriverOfPort(sys.path(), QStringLiteral("ttyS0")), QStringLiteral("serial"));
    QCOMPARE(SystemPortDiscovery::DriverOfPort(sys.path(), QStringLiteral("ttyACM0")), QStringLiteral("cdc_acm"));
    QCOMPARE(SystemPortDiscovery::DriverOfPort(sys.path(), QStringLiteral("ttyUSB1")),
             QStringLiteral("adapter_serial"));
    // No class entry was made for ttyS7. An unknown port gives an empty name.
    QCOMPARE(SystemPortDiscovery::DriverOfPort(sys.path(), QStringLiteral("ttyS7")), QString());
}

void TestPortDiscovery::usbSerialDriverFromSysfsOrModuleList_data()
{
    QTest::addColumn<bool>("onBus");
    QTest::addColumn<QByteArray>("modulesDep");
    QTest::addColumn<QByteArray>("modulesBuiltin");
    QTest::addColumn<bool>("registered");

    QTest::newRow("bound on the bus") << true << QByteArray() << QByteArray() << true;
    // Module files spell the name with a hyphen, cdc-acm, while the driver's folder in sysfs has
    // an underscore, cdc_acm. The ending may also carry a compression suffix such as .xz.
    QTest::newRow("module listed, compressed")
        << false << QByteArray("kernel/drivers/usb/class/cdc-acm.ko.xz: kernel/drivers/usb/core/usbcore.ko.xz\n")
        << QByteArray() << true;
    QTest::newRow("built in") << false << QByteArray() << QByteArray("kernel/drivers/usb/class/cdc-acm.ko\n") << true;
    // Both names come close on purpose: cdc-wdm shares the start and cdc-acm-net contains the
    // whole module name. Only the exact file name up to .ko may count, so a plain text search
    // would fail this row.
    QTest::newRow("other modules only")
        << false << QByteArray("kernel/drivers/usb/class/cdc-wdm.ko:\nkernel/drivers/net/usb/cdc-acm-net.ko:\n")
        << QByteArray() << false;
    QTest::newRow("nothing") << false << QByteArray() << QByteArray() << false;
}

void TestPortDiscovery::usbSerialDriverFromSysfsOrModuleList()
{
    QFETCH(bool, onBus);
    QFETCH(QByteArray, modulesDep);
    QFETCH(QByteArray, modulesBuiltin);
    QFETCH(bool, registered);

    QTemporaryDir root;
    QDir dir(root.path());
    // The USB bus folder with an unrelated driver is there in every row, so the presence of the
    // bus alone must not count as the serial driver.
    QVERIFY(dir.mkpath(QStringLiteral("sys/bus/usb/drivers/usb")));
    if (onBus)
        QVERIFY(dir.mkpath(QStringLiteral("sys/bus/usb/drivers/cdc_acm")));
    QVERIFY(dir.mkpath(QStringLiteral("modules")));
    // Both lists are written in every row, empty where the row gives no content. Each file is
    // closed at the end of its pass, so its content is on disk before the discovery reads it.
    for (const auto &[name, content] : {std::pair{QStringLiteral("modules/modules.dep"), modulesDep},
                                        std::pair{QStringLiteral("modules/modules.builtin"), modulesBuiltin}}) {
        QFile file(root.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    const SystemPortDiscovery discovery({root.filePath(QStringLiteral("sys")), root.filePath(QStringLiteral("modules")),
                                         root.filePath(QStringLiteral("usb-ports"))});
    QCOMPARE(discovery.IsUsbSerialDriverRegistered(), registered);
}

void TestPortDiscovery::unpluggedUsbPortStaysRegistered()
{
    QTemporaryDir root;
    // The config folder is not created by the test, so remembering a port includes making the
    // folder for its record.
    const SystemPortDiscovery::Locations locations{root.filePath(QStringLiteral("sys")),
                                                   root.filePath(QStringLiteral("modules")),
                                                   root.filePath(QStringLiteral("config/usb-ports"))};
    SerialPortEntry fixed;
    fixed.portName = QStringLiteral("ttyS0");
    fixed.systemLocation = QStringLiteral("/dev/ttyS0");
    fixed.description = QStringLiteral("Serial port");
    fixed.friendlyName = SystemPortDiscovery::FriendlyName(fixed.description, fixed.portName);
    SerialPortEntry unit = ScriptedPortDiscovery::UnitPort(QStringLiteral("ttyACM0"), UnitIdentity::kDescription);
    // A tab separates the fields of a record line. Written as it is, it would split the
    // description in two and shift the ids after it.
    unit.description += QStringLiteral("\twith a tab");
    // The friendly name is built from the description, so it has to be made again after the
    // description changed.
    unit.friendlyName = SystemPortDiscovery::FriendlyName(unit.description, unit.portName);

    SystemDiscoveryWithPorts plugged(locations);
    plugged.present = {fixed, unit};
    // Asking for the registered ports has a side effect the rest of the test needs: it also writes
    // the unit's port to the record.
    QCOMPARE(plugged.RegisteredPorts().size(), 2);
    QCOMPARE(plugged.RegisteredPorts().size(), 2); // seen again: remembered once

    // A later run with the unit unplugged still knows its port.
    SystemDiscoveryWithPorts unplugged(locations);
    // A second object with the same locations shares nothing with the first but the files, so
    // whatever it knows of the unit comes from the record.
    unplugged.present = {fixed};
    const QList<SerialPortEntry> registered = unplugged.RegisteredPorts();
    // The two entries are ttyS0, which is present, and ttyACM0 from the record. Remembered ports
    // follow the present ones, hence last() below.
    QCOMPARE(registered.size(), 2);
    QCOMPARE(registered.last().portName, QStringLiteral("ttyACM0"));
    QCOMPARE(registered.last().description, UnitIdentity::kDescription + QStringLiteral(" with a tab"));
    QCOMPARE(registered.last().vendorId, std::optional<quint16>(UnitIdentity::kVendorId));
    QCOMPARE(registered.last().productId, std::optional<quint16>(UnitIdentity::kProductId));
    // The two questions now differ: the unit counts as registered, as text after its description
    // is allowed, but it is not present and so has no location to open.
    QVERIFY(IsUnitPortRegistered(unplugged, UnitIdentity::kDescription));
    QCOMPARE(FindUnitPort(unplugged), QString());
}

// A list at its limit makes room for a newly seen port by forgetting its oldest,
// so the console always reads back the list it wrote.
void TestPortDiscovery::fullListForgetsItsOldestPort()
{
    QTemporaryDir root;
    const QString record = root.filePath(QStringLiteral("usb-ports"));
    QByteArray text;
    // Adds lines until the next one would pass the limit. The first line, for ttyOLD0, takes 39
    // bytes, and the space left at the end is smaller than one more such line.
    for (int n = 0;; ++n) {
        // A record line holds port name, driver, description, vendor id and product id, separated
        // by tabs, with the ids as four hexadecimal digits.
        const QByteArray line = "ttyOLD" + QByteArray::number(n) + "\tftdi_sio\tOld adapter\t0403\t6001\n";
        if (text.size() + line.size() > SystemPortDiscovery::kMaxRecordBytes)
            break;
        text += line;
    }
    QFile file(record);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    file.close();
    const SystemPortDiscovery::Locations locations{root.filePath(QStringLiteral("sys")),
                                                   root.filePath(QStringLiteral("modules")), record};

    SystemDiscoveryWithPorts plugged(locations);
    plugged.present = {ScriptedPortDiscovery::UnitPort(QStringLiteral("ttyACM0"), UnitIdentity::kDescription)};
    // This count still includes every old port plus the unit's. The shortening shows only in the
    // record, which is why the next run must know fewer ports.
    const qsizetype known = plugged.RegisteredPorts().size();
    // Staying within the limit matters for the next start: a record even one byte longer is passed
    // over as a whole, and all remembered ports would be lost.
    QVERIFY(QFileInfo(record).size() <= SystemPortDiscovery::kMaxRecordBytes);

    SystemDiscoveryWithPorts unplugged(locations);
    const QList<SerialPortEntry> registered = unplugged.RegisteredPorts();
    QVERIFY(registered.size() < known);
    // New ports go to the end and old ones are dropped from the front. The unit's port is
    // therefore last, and ttyOLD0 is the first to go.
    QCOMPARE(registered.last().portName, QStringLiteral("ttyACM0"));
    QVERIFY(registered.first().portName.startsWith(QStringLiteral("ttyOLD")));
    QVERIFY(registered.first().portName != QStringLiteral("ttyOLD0"));
}

void TestPortDiscovery::rememberedPortReadsBackAsWritten_data()
{
    QTest::addColumn<QString>("portName");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("readName"); // control characters are written as spaces
    QTest::addColumn<QString>("readDescription");
    QTest::newRow("plain") << QStringLiteral("ttyACM0") << QStringLiteral("Orbanex") << QStringLiteral("ttyACM0")
                           << QStringLiteral("Orbanex");
    // Control characters outside the tab and line end are replaced as well, including 0x7f, and
    // also in the port name.
    QTest::newRow("control characters around the name") << QStringLiteral("\x01ttyACM0\x7f") << QStringLiteral("Unit")
                                                        << QStringLiteral(" ttyACM0 ") << QStringLiteral("Unit");
    // Outer spaces are part of the text. Trimming a line or a field while reading would change the
    // name and fail this row.
    QTest::newRow("spaces around name and description") << QStringLiteral(" ttyACM1 ") << QStringLiteral(" Unit ")
                                                        << QStringLiteral(" ttyACM1 ") << QStringLiteral(" Unit ");
    // Each control character becomes one space, so the length stays the same: a tab before "Unit"
    // gives one space, and the carriage return and line feed after it give two.
    QTest::newRow("tab and line end in the description") << QStringLiteral("ttyACM2") << QStringLiteral("\tUnit\r\n")
                                                         << QStringLiteral("ttyACM2") << QStringLiteral(" Unit  ");
}

void TestPortDiscovery::rememberedPortReadsBackAsWritten()
{
    QFETCH(QString, portName);
    QFETCH(QString, description);
    QFETCH(QString, readName);
    QFETCH(QString, readDescription);
    const SerialPortEntry port = ScriptedPortDiscovery::UnitPort(portName, description);

    // The entry is written and read without a file, so the test covers the text format alone.
    const QByteArray written = SystemPortDiscovery::FormatRecord({port});
    const QList<SerialPortEntry> read = SystemPortDiscovery::ParseRecord(written);
    QCOMPARE(read.size(), 1);
    QCOMPARE(read[0].portName, readName);
    QCOMPARE(read[0].description, readDescription);
    QCOMPARE(read[0].vendorId, port.vendorId);
    QCOMPARE(read[0].productId, port.productId);
    // Writing the entries that were read gives the same bytes again. The replacement of control
    // characters happens once and does not change a record further on later runs.
    QCOMPARE(SystemPortDiscovery::FormatRecord(read), written);
}

void TestPortDiscovery::stableLinkPreferredForItsPort_data()
{
    QTest::addColumn<QString>("linkTarget"); // empty: no link
    QTest::addColumn<bool>("preferred");
    QTest::newRow("link to the port") << QStringLiteral("ttyACM0") << true;
    QTest::newRow("link to another port") << QStringLiteral("ttyACM1") << false;
    // Only ttyACM0 and ttyACM1 are created below, so this link points to nothing. It must not be
    // preferred, as opening it would fail.
    QTest::newRow("link to a port that is gone") << QStringLiteral("ttyACM9") << false;
    QTest::newRow("no link") << QString() << false;
}

void TestPortDiscovery::stableLinkPreferredForItsPort()
{
    QFETCH(QString, linkTarget);
    QFETCH(bool, preferred);
    QTemporaryDir dev;
    // Plain empty files stand in for the device nodes, since only the paths and the link between
    // them matter here.
    for (const char *name : {"ttyACM0", "ttyACM1"}) {
        QFile port(dev.filePath(QLatin1String(name)));
        QVERIFY(port.open(QIODevice::WriteOnly));
    }
    const QString link = dev.filePath(QStringLiteral("orbanex"));
    // A relative target, as udev makes it.
    if (!linkTarget.isEmpty())
        QVERIFY(QFile::link(linkTarget, link));
    const QString port = dev.filePath(QStringLiteral("ttyACM0"));
    // The link is returned by its own path, not by its target. In the other rows the port's own
    // path comes back unchanged, so the caller gets a location either way.
    QCOMPARE(SystemPortDiscovery::PreferredLocation(port, link), preferred ? link : port);
}

// The remembered ports are read as every other file: a named pipe or a folder in
// their place is passed over at once instead of holding up the start.
void TestPortDiscovery::rememberedPortsReadOnlyFromARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("named pipe") << QStringLiteral("pipe");
    QTest::newRow("folder") << QStringLiteral("folder");
    // Larger than any list of ports: passed over by its length, never read.
    QTest::newRow("64 GiB sparse file") << QStringLiteral("huge");
    // Together with the full list above, this fixes the limit: a record of exactly kMaxRecordBytes
    // is still read, one more byte is not.
    QTest::newRow("one byte longer than a list may be") << QStringLiteral("long");
}

void TestPortDiscovery::rememberedPortsReadOnlyFromARegularFile()
{
    QFETCH(QString, kind);
    QTemporaryDir root;
    const QString record = root.filePath(QStringLiteral("usb-ports"));
    if (kind == u"pipe") {
        // Opening a named pipe for reading normally waits until someone opens it for writing, and
        // nobody does here. A plain open would therefore hang.
        QCOMPARE(::mkfifo(QFile::encodeName(record).constData(), 0600), 0);
    } else if (kind == u"folder") {
        QVERIFY(QDir(root.path()).mkdir(QStringLiteral("usb-ports")));
    } else if (kind == u"huge") {
        QVERIFY(safefile::testing::makeSparseFile(record));
    } else {
        // Whole lines of a port the unplugged unit left behind, cut at the limit.
        const QByteArray line = "ttyUSB9\tftdi_sio\tOld adapter\t0403\t6001\n";
        // Rounding down and adding one line always passes the limit, so the cut leaves exactly one
        // byte too many. With a limit of 100 and lines of 39 bytes, three lines make 117, cut to
        // 101.
        QByteArray text = line.repeated(int(SystemPortDiscovery::kMaxRecordBytes / line.size()) + 1);
        text.truncate(SystemPortDiscovery::kMaxRecordBytes + 1);
        QFile file(record);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    }
    SystemDiscoveryWithPorts discovery(
        {root.filePath(QStringLiteral("sys")), root.filePath(QStringLiteral("modules")), record});
    // The unit is plugged in, so the answer is not empty even when the record is passed over.
    discovery.present = {ScriptedPortDiscovery::UnitPort(QStringLiteral("ttyACM0"), UnitIdentity::kDescription)};

    // Runs on a thread of its own, so that a read that hangs can be noticed and ended. The lambda
    // holds a reference, so discovery must live until the thread is done.
    auto registered = std::async(std::launch::async, [&discovery] { return discovery.RegisteredPorts(); });
    if (registered.wait_for(std::chrono::seconds(30)) == std::future_status::timeout) {
        // Opening the pipe for writing releases a reader waiting in open. Without it the test
        // could not end, because the future from std::async waits for its thread when destroyed.
        QFile writer(record); // lets the blocked reader go before the test fails
        writer.open(QIODevice::WriteOnly);
        writer.close();
        registered.wait();
        QFAIL("reading the remembered ports waited for a writer");
    }
    const QList<SerialPortEntry> ports = registered.get();
    // Exactly one port means the record added nothing. For the overlong list a second entry,
    // ttyUSB9, would show that its lines were read after all.
    QCOMPARE(ports.size(), 1);
    QCOMPARE(ports[0].portName, QStringLiteral("ttyACM0"));
}

// Provides main with a QCoreApplication, so the tests need no display. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPortDiscovery)
#include "tst_portdiscovery.moc"
