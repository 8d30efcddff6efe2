// The console's USB mode on the system's real code paths: the port listing, the
// remembered USB ports, the driver check, the udev monitor and the supervisor, against
// mocked USB devices whose terminal the simulated unit serves. Runs under the umockdev
// preload (umockdev-wrapper), which stands a mocked /sys, /dev and udev in for the real ones.
#include "simunit/PtyLine.h"
#include "simunit/SimulatedUnit.h"
#include "supervision/ConnectionSupervisor.h"
#include "supervision/SystemHotplugMonitor.h"
#include "supervision/SystemPortDiscovery.h"
#include "supervision/UnitIdentity.h"
#include "testing/ConsoleTestAccess.h"
#include "testing/ScriptedDialogs.h"
#include "testing/ServingEvents.h"
#include "usbmock/MockedUsbBus.h"
#include "window/COrbanexNewDlg.h"
#include "window/StatusLamp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace orbanex;

using namespace simunit;
using namespace usbmock;

namespace {

constexpr int kSettleMs = 10000;

} // namespace

class TestUsbUnit : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<MockedUsbBus> m_bus;
    std::unique_ptr<SystemPortDiscovery> m_discovery;
    std::unique_ptr<SystemHotplugMonitor> m_hotplug;
    ScriptedDialogs m_dialogs;
    QStringList m_log;
    std::unique_ptr<COrbanexNewDlg> m_window;

    QString path(const QString &name) const { return m_folder->filePath(name); }

    // The console as the program starts it, with the configuration given, on the
    // system's discovery and hot-plug monitor over the mocked bus.
    void startConsole(const QByteArray &config)
    {
        QFile file(path(QStringLiteral("orbanex.cfg")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(config) == config.size());
        file.close();
        m_window = std::make_unique<COrbanexNewDlg>(ConsoleContext{orbanex::makeTermiosPort(),
                                                                   *m_discovery,
                                                                   *m_hotplug,
                                                                   m_dialogs,
                                                                   ConfigFile(path(QStringLiteral("orbanex.cfg"))),
                                                                   {}});
        m_window->Initialise();
    }

    QString status() const { return ConsoleTestAccess(*m_window).statusLine().text(); }

    // The unit on the master side of its mocked terminal says hello and polls once.
    bool unitTalks(const UsbSerialDevice &device)
    {
        PtyLine line;
        if (!line.adoptMaster(m_bus->terminalOf(device)))
            return false;
        return testsupport::runWhileServingEvents([&line] {
            SimulatedUnit unit(line);
            unit.hello(64); // answered on the first line only; later it starts the session
            for (int poll = 0; poll < 20; ++poll) {
                if (!unit.status())
                    return false;
            }
            return true;
        });
    }

private slots:
    void initTestCase()
    {
        if (!MockedUsbBus::preloaded())
            QSKIP("needs the umockdev preload: run through umockdev-wrapper (Debian package umockdev)");
        MockedUsbBus probe;
        probe.plug(otherAdapter());
        if (!QFileInfo::exists(QStringLiteral("/sys/devices/1-2/1-2:1.0/ttyUSB0")))
            QSKIP("the umockdev preload does not take effect on this system: no mocked /sys");
        QStandardPaths::setTestModeEnabled(true);
    }

    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        m_bus = std::make_unique<MockedUsbBus>();
        QDir().mkpath(path(QStringLiteral("modules")));
        QFile udevRunning(path(QStringLiteral("udev-control")));
        QVERIFY(udevRunning.open(QIODevice::WriteOnly));
        m_discovery = std::make_unique<SystemPortDiscovery>(SystemPortDiscovery::Locations{
            QStringLiteral("/sys"), path(QStringLiteral("modules")), path(QStringLiteral("usb-ports"))});
        m_hotplug = std::make_unique<SystemHotplugMonitor>(
            *m_discovery, UnitIdentity::kVendorId, UnitIdentity::kProductId,
            [this](const QString &line) { m_log << line; }, path(QStringLiteral("udev-control")));
        m_dialogs = ScriptedDialogs();
        m_log.clear();
    }

    void cleanup()
    {
        m_window.reset();
        m_hotplug.reset();
        m_discovery.reset();
        m_bus.reset();
        m_folder.reset();
    }

    // The port listing and the remembered USB ports, as the system shows them.
    void portsAsTheSystemListsThem()
    {
        m_bus->loadUnitDriver();
        m_bus->plug(unitDevice());
        m_bus->plug(otherAdapter());
        const QList<SerialPortEntry> present = m_discovery->PresentPorts();
        QCOMPARE(present.size(), 2);
        for (const SerialPortEntry &port : present) {
            const bool isUnit = port.portName == QStringLiteral("ttyACM0");
            QCOMPARE(port.systemLocation, QStringLiteral("/dev/") + port.portName);
            QCOMPARE(port.driver, isUnit ? QStringLiteral("cdc_acm") : QStringLiteral("ftdi_sio"));
            QCOMPARE(port.description, isUnit ? UnitIdentity::kDescription : QStringLiteral("FT232R USB UART"));
            QCOMPARE(port.vendorId,
                     isUnit ? std::optional<quint16>(UnitIdentity::kVendorId) : std::optional<quint16>(0x0403));
        }
        QCOMPARE(FindUnitPort(*m_discovery), QStringLiteral("/dev/ttyACM0"));
        QVERIFY(IsUsbDriverInstalled(*m_discovery));

        // Both are remembered once seen, and stay registered after they are pulled out.
        m_bus->pull(unitDevice());
        m_bus->pull(otherAdapter());
        QVERIFY(m_discovery->PresentPorts().isEmpty());
        QStringList registered;
        for (const SerialPortEntry &port : m_discovery->RegisteredPorts())
            registered << port.friendlyName;
        registered.sort();
        QCOMPARE(registered, (QStringList{QStringLiteral("FT232R USB UART (ttyUSB0)"),
                                          UnitIdentity::kDescription + QStringLiteral(" (ttyACM0)")}));
        QVERIFY(FindUnitPort(*m_discovery).isEmpty());
    }

    // Plugged in after the start, pulled out mid-session, plugged in again: the
    // console opens the port, closes it, and carries on where it was.
    void unitComesAndGoes()
    {
        m_bus->loadUnitDriver();
        // Seen once before, so the console knows its USB port.
        m_bus->plug(unitDevice());
        QVERIFY(IsUsbDriverInstalled(*m_discovery));
        m_bus->pull(unitDevice());

        startConsole("COM00,0");
        QVERIFY(ConsoleTestAccess(*m_window).supervisor().usbMode());
        QCOMPARE(status(), SupervisionText::kUnplugged);
        QVERIFY(!ConsoleTestAccess(*m_window).IsPortOpen());
        QVERIFY2(m_log.isEmpty(), qPrintable(m_log.join('\n'))); // the udev monitor, not polling

        m_bus->plug(unitDevice(1));
        QTRY_COMPARE_WITH_TIMEOUT(status(), SupervisionText::kOpen, kSettleMs);
        QVERIFY(ConsoleTestAccess(*m_window).IsPortOpen());
        QVERIFY(unitTalks(unitDevice(1)));
        QTRY_COMPARE_WITH_TIMEOUT(status(), SupervisionText::kConnected, kSettleMs);
        QVERIFY(ConsoleTestAccess(*m_window).session().sessionStarted());

        m_bus->pull(unitDevice(1));
        QTRY_COMPARE_WITH_TIMEOUT(status(), SupervisionText::kUnplugged, kSettleMs);
        QVERIFY(!ConsoleTestAccess(*m_window).IsPortOpen());

        m_bus->plug(unitDevice(2));
        QTRY_COMPARE_WITH_TIMEOUT(status(), SupervisionText::kOpen, kSettleMs);
        QVERIFY(unitTalks(unitDevice(2)));
        QTRY_COMPARE_WITH_TIMEOUT(status(), SupervisionText::kConnected, kSettleMs);
        QVERIFY(m_dialogs.told.isEmpty());
    }

    // The unit is plugged in, but no driver serves it: no terminal, and the console
    // set to USB says that the driver is missing.
    void driverNotInstalled()
    {
        UsbSerialDevice unit = unitDevice();
        // The unit was seen once, when its driver was still there.
        m_bus->plug(unit);
        QVERIFY(!m_discovery->RegisteredPorts().isEmpty());
        m_bus->pull(unit);
        QDir(path(QStringLiteral("modules"))).removeRecursively();
        m_bus = std::make_unique<MockedUsbBus>();
        unit = unitDevice(1);
        unit.driver.clear();
        m_bus->plug(unit);

        QVERIFY(!m_discovery->IsUsbSerialDriverRegistered());
        startConsole("COM00,0");
        QVERIFY(!ConsoleTestAccess(*m_window).supervisor().usbMode());
        QCOMPARE(m_dialogs.toldTexts(), QStringList{SupervisionText::kUsbDriverMissing});
        QVERIFY(!ConsoleTestAccess(*m_window).IsPortOpen());
    }

    // The console set to an adapter by its path: pulled out mid-session, the unit is lost at
    // once; plugged in again, the console opens the same path by itself and carries on.
    void namedAdapterComesAndGoes()
    {
        const UsbSerialDevice adapter = otherAdapter();
        m_bus->plug(adapter);
        startConsole("/dev/ttyUSB0,0");
        QVERIFY(!ConsoleTestAccess(*m_window).supervisor().usbMode());
        QVERIFY(ConsoleTestAccess(*m_window).IsPortOpen());
        QVERIFY(unitTalks(adapter));
        QTRY_COMPARE_WITH_TIMEOUT(status(), SupervisionText::kConnected, kSettleMs);

        m_bus->pull(adapter);
        QTRY_COMPARE_WITH_TIMEOUT(status(), SupervisionText::kNotConnected, kSettleMs);
        QCOMPARE(ConsoleTestAccess(*m_window).statusPicture().picture(), StatusPicture::Busy);
        QVERIFY(!ConsoleTestAccess(*m_window).IsPortOpen());

        // A test bed makes a device node once; the adapter comes back on a bus mocked afresh,
        // under the same path.
        m_bus.reset();
        m_bus = std::make_unique<MockedUsbBus>();
        m_bus->plug(adapter);
        QTRY_COMPARE_WITH_TIMEOUT(status(), SupervisionText::kOpen, kSettleMs);
        QVERIFY(ConsoleTestAccess(*m_window).IsPortOpen());
        QVERIFY(unitTalks(adapter));
        QTRY_COMPARE_WITH_TIMEOUT(status(), SupervisionText::kConnected, kSettleMs);
        QVERIFY(ConsoleTestAccess(*m_window).session().sessionStarted());
        QVERIFY(m_dialogs.told.isEmpty());
    }

    // Another USB serial adapter is never taken for the unit in USB mode.
    void otherAdapterIsIgnoredInUsbMode()
    {
        m_bus->loadUnitDriver();
        m_bus->plug(unitDevice());
        QVERIFY(IsUsbDriverInstalled(*m_discovery));
        m_bus->pull(unitDevice());

        startConsole("COM00,0");
        QCOMPARE(status(), SupervisionText::kUnplugged);
        // The adapter's arrival comes first: had the console taken it, the unit would
        // find the port busy with the adapter and nobody answering on its own line.
        m_bus->plug(otherAdapter());
        m_bus->plug(unitDevice(1));
        QTRY_COMPARE_WITH_TIMEOUT(status(), SupervisionText::kOpen, kSettleMs);
        QVERIFY(unitTalks(unitDevice(1)));
        QTRY_COMPARE_WITH_TIMEOUT(status(), SupervisionText::kConnected, kSettleMs);
        QVERIFY(m_dialogs.told.isEmpty());
    }
};

QTEST_MAIN(TestUsbUnit)
#include "tst_usbunit.moc"
