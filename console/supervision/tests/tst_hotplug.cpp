// USB hot-plug without the system's notices: the unit's port appearing and vanishing becomes its arrival and removal,
// and the fallback is logged once.
#include "supervision/PollingHotplugMonitor.h"
#include "supervision/SystemHotplugMonitor.h"
#include "supervision/UnitIdentity.h"
#include "testing/ScriptedPortDiscovery.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

using namespace orbanex;

namespace {

// Keeps the notices in the order they arrive, so tests can check them by index. The handler
// captures this, so the log must stay at the same address for as long as the handler may be
// called.
struct NoticeLog {
    QList<UsbDeviceNotice> notices;
    HotplugMonitor::NoticeHandler Handler()
    {
        return [this](const UsbDeviceNotice &notice) { notices.append(notice); };
    }
};

SerialPortEntry UnitPort(const QString &portName)
{
    return ScriptedPortDiscovery::UnitPort(portName, UnitIdentity::kDescription);
}

} // namespace

class TestHotplug : public QObject {
    Q_OBJECT

private slots:
    // Test mode sends QStandardPaths to separate test folders, so a run leaves the user's own
    // settings and data alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void pollingReportsArrivalAndRemovalOfTheUnitsPort();
    void pollingTakesThePortPresentAtRegistrationAsStart();
    void withoutUdevFallsBackAndSaysSoOnce();
    void withUdevListensToTheMonitor();
};

void TestHotplug::pollingReportsArrivalAndRemovalOfTheUnitsPort()
{
    ScriptedPortDiscovery discovery;
    PollingHotplugMonitor monitor(discovery, UnitIdentity::kVendorId, UnitIdentity::kProductId);
    NoticeLog log;
    // Registration comes before the first look and while no port is plugged in, so the starting
    // state is "unit absent".
    monitor.Register(log.Handler());

    monitor.Poll();
    QVERIFY(log.notices.isEmpty());

    // Another device's port is no arrival of the unit.
    discovery.Plug(ScriptedPortDiscovery::UnitPort(QStringLiteral("ttyUSB0"), QStringLiteral("Serial adapter")));
    monitor.Poll();
    QVERIFY(log.notices.isEmpty());

    discovery.Plug(UnitPort(QStringLiteral("ttyACM0")));
    monitor.Poll();
    // The second look finds the same port still there and must add nothing, which is why the count
    // below is one and not two.
    monitor.Poll();
    QCOMPARE(log.notices.size(), 1);
    QCOMPARE(log.notices[0].kind, UsbDeviceNotice::Kind::Arrival);
    QCOMPARE(log.notices[0].vendorId, UnitIdentity::kVendorId);
    QCOMPARE(log.notices[0].productId, UnitIdentity::kProductId);

    discovery.Unplug();
    monitor.Poll();
    QCOMPARE(log.notices.size(), 2);
    QCOMPARE(log.notices[1].kind, UsbDeviceNotice::Kind::Removal);

    // Replugged under another name between two looks: out, then in.
    discovery.Plug(UnitPort(QStringLiteral("ttyACM0")));
    monitor.Poll();
    discovery.Unplug();
    discovery.Plug(UnitPort(QStringLiteral("ttyACM1")));
    monitor.Poll();
    // The five notices are arrival, removal, arrival of ttyACM0, then removal and arrival for the
    // change to ttyACM1. A monitor that only compared "present before" with "present now" would
    // stop at three.
    QCOMPARE(log.notices.size(), 5);
    QCOMPARE(log.notices[3].kind, UsbDeviceNotice::Kind::Removal);
    QCOMPARE(log.notices[4].kind, UsbDeviceNotice::Kind::Arrival);
    QCOMPARE(log.notices[4].deviceName, QStringLiteral("/dev/ttyACM1"));
}

void TestHotplug::pollingTakesThePortPresentAtRegistrationAsStart()
{
    ScriptedPortDiscovery discovery;
    // The port has to be plugged in before Register, since the state found there is the one later
    // looks are compared with.
    discovery.Plug(UnitPort(QStringLiteral("ttyACM0")));
    PollingHotplugMonitor monitor(discovery, UnitIdentity::kVendorId, UnitIdentity::kProductId);
    NoticeLog log;
    monitor.Register(log.Handler());
    monitor.Poll();
    QVERIFY(log.notices.isEmpty());
}

void TestHotplug::withoutUdevFallsBackAndSaysSoOnce()
{
    ScriptedPortDiscovery discovery;
    QStringList logLines;
    // The control path is passed in and does not exist, so the fallback is taken even on a machine
    // where udev runs.
    SystemHotplugMonitor monitor(
        discovery, UnitIdentity::kVendorId, UnitIdentity::kProductId,
        [&logLines](const QString &line) { logLines.append(line); }, QStringLiteral("/nonexistent/udev/control"));
    NoticeLog first;
    monitor.Register(first.Handler());
    NoticeLog log;
    // The second registration replaces the first handler: the later arrival reaches log, while
    // first stays empty. It must also not log the fallback again.
    monitor.Register(log.Handler());
    QVERIFY(!monitor.usesUdev());
    QCOMPARE(logLines.size(), 1);
    QVERIFY2(logLines[0].contains(QStringLiteral("/nonexistent/udev/control")), qPrintable(logLines[0]));

    // Plugging in is still noticed, on the polling timer.
    discovery.Plug(UnitPort(QStringLiteral("ttyACM0")));
    // Poll is not called here. The macro runs the event loop while it waits, which lets the
    // monitor's timer fire, and gives up after five seconds.
    QTRY_COMPARE_WITH_TIMEOUT(log.notices.size(), 1, 5000);
    QCOMPARE(log.notices[0].kind, UsbDeviceNotice::Kind::Arrival);
    QVERIFY(first.notices.isEmpty());
    QCOMPARE(logLines.size(), 1);
}

void TestHotplug::withUdevListensToTheMonitor()
{
    if (!QFileInfo::exists(SystemHotplugMonitor::kUdevControl))
        QSKIP("udev does not run on this machine");
    ScriptedPortDiscovery discovery;
    QStringList logLines;
    SystemHotplugMonitor monitor(discovery, UnitIdentity::kVendorId, UnitIdentity::kProductId,
                                 [&logLines](const QString &line) { logLines.append(line); });
    // The handler does nothing because only the choice of source is checked, not the delivery of
    // notices.
    monitor.Register([](const UsbDeviceNotice &) {});
    // If udev was not used, the logged lines become the failure message and show the reason.
    QVERIFY2(monitor.usesUdev(), qPrintable(logLines.join(QLatin1Char('\n'))));
    QVERIFY(logLines.isEmpty());
}

QTEST_GUILESS_MAIN(TestHotplug)
#include "tst_hotplug.moc"
