// Connection supervision: the start-up decision between COM and USB, and the status line, picture and timer after every
// tick and hot-plug notice in both modes.
#include "supervision/ConfigFile.h"
#include "supervision/ConnectionSupervisor.h"
#include "supervision/UnitIdentity.h"
#include "testing/ScriptedHotplugMonitor.h"
#include "testing/ScriptedPortDiscovery.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

Q_DECLARE_METATYPE(orbanex::PortSetting)

using namespace orbanex;

namespace {

// The session's port as the supervisor sees it; the test decides what opens.
class FakePort : public SupervisedPort {
public:
    bool openable = true;
    // What a refused open returns. The supervisor's wording depends on its code, so tests set this
    // to the case they need.
    SystemError refusal = SystemError::fromCode(ENOENT);
    bool linkAlive = false;
    // Stays set after ClosePort; the next attempt to open clears it, refused or not.
    bool deviceGone = false;
    bool open = false;
    // Run expects this to equal open after each step, so each successful open must be followed by
    // StartReader and each loss by ClosePort.
    bool readerRunning = false;
    bool misused = false; // opened over an open port, or a reader started without one
    // Each attempt is noted, refused ones too, so these lists also show when no attempt was made.
    QList<int> openedPorts;
    QStringList openedDevices;

    std::optional<SystemError> OpenPort(int number) override
    {
        openedPorts.append(number);
        return Open();
    }
    std::optional<SystemError> OpenDevice(const QString &deviceName) override
    {
        openedDevices.append(deviceName);
        return Open();
    }
    void StartReader() override
    {
        // Misuse stays noted for the rest of the test, so Run still finds it when later calls put
        // the state right again.
        misused = misused || !open;
        readerRunning = true;
    }
    void ClosePort() override
    {
        open = false;
        readerRunning = false;
        linkAlive = false;
    }
    bool IsPortOpen() const override { return open; }
    bool IsLinkAlive() const override { return linkAlive; }
    bool IsDeviceGone() const override { return deviceGone; }

private:
    // Both ways to open end here, so they share one rule: the port must be closed before. A
    // refused attempt leaves it closed.
    std::optional<SystemError> Open()
    {
        // Checked before open is set, or each successful open would count as one over an open
        // port.
        misused = misused || open;
        open = openable;
        deviceGone = false;
        if (!openable)
            return refusal;
        return std::nullopt;
    }
};

// The console window as the supervisor sees it, starting as the window is created.
class RecordingView : public SupervisionView {
public:
    QString status = SupervisionText::kNotConnected;
    StatusPicture picture = StatusPicture::Busy;
    // Holds the last period asked for; nothing in this class sets it back to 0, so 0 proves that
    // no timer was started.
    int timerPeriod = 0; // 0: not started
    QStringList messages;
    QStringList questions;
    bool answerYes = true;

    void ShowStatus(const QString &text, StatusPicture shown) override
    {
        status = text;
        picture = shown;
    }
    void StartTimer(int periodMs) override { timerPeriod = periodMs; }
    void ShowMessage(const QString &text) override { messages.append(text); }
    bool AskYesNo(const QString &question) override
    {
        questions.append(question);
        return answerYes;
    }
};

// Each event puts the fakes into a state and then, where one belongs to it, delivers a timer tick
// or a notice. Events without either, such as PortVanishes and UnitRefusesOpen, leave the
// supervisor unaware until the next one.
enum class Event {
    TickSilent,         // timer tick, the unit does not answer
    TickAlive,          // timer tick, frames arrive
    Plug,               // the unit's port appears and its arrival notice comes
    Pull,               // the unit's port vanishes and its removal notice comes
    ArrivalBeforePort,  // an arrival notice while the unit's port is not there yet
    PortVanishes,       // the unit's port goes away without a notice
    OtherVendorArrival, // notices of other USB devices
    OtherProductArrival,
    OtherVendorRemoval,
    UnitRefusesOpen, // the unit is switched off or in standby
    UnitAcceptsOpen,
    WindowShowsReady, // the session shows "Orbanex ready..." meanwhile
    DeviceTakenAway,  // timer tick after the system reported the port's device gone and removed its node
    DeviceBack,       // timer tick after a device appeared under the port's path again
    LineHungUp,       // timer tick after the system hung the line up; the device is still there
};

// One event with the whole state expected after it. A step in which nothing should change repeats
// the values of the step before, which is how the scripts prove that an event was ignored.
struct Step {
    Event event;
    QString status; // status line after the event
    StatusPicture picture;
    int timerPeriod; // 0: no timer running
    bool portOpen;
};

using Script = QList<Step>;

constexpr auto Ready = StatusPicture::Ready;
constexpr auto Busy = StatusPicture::Busy;
// A text of the session, not of the supervisor, so a script can see whether a tick overwrites it.
const QString kReady = QStringLiteral("Orbanex ready...");

} // namespace

Q_DECLARE_METATYPE(Script)

class TestConnectionSupervisor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Qt Test calls this before each test function and each data row, so they all begin with fresh
    // fakes and a new supervisor.
    void init();

    void comMode_data();
    void comMode();
    void comPortThatCannotBeOpened_data();
    void comPortThatCannotBeOpened();

    void usbMode_data();
    void usbMode();
    void usbModeWithoutDriver();

    void usbQuestion_data();
    void usbQuestion();
    void usbQuestionWriteFailureKeepsComPort();
    void noUsbQuestionWithoutRegisteredUnit();

    void namedDevice_data();
    void namedDevice();
    void namedDeviceNotThereAtStart();
    void deviceOverrideThatCannotBeOpened();

private:
    void Run(const Script &script);
    QString ReadConfig() const;

    QTemporaryDir m_dir;
    int m_runs = 0; // one configuration folder for each test run
    std::unique_ptr<ConfigFile> m_config;
    ScriptedPortDiscovery m_discovery;
    ScriptedHotplugMonitor m_hotplug;
    FakePort m_port;
    RecordingView m_view;
    // Declared last so that it is destroyed first, while the fakes handed to it still exist.
    std::unique_ptr<ConnectionSupervisor> m_supervisor;
};

void TestConnectionSupervisor::init()
{
    // A number not used before gives a folder that does not exist yet, so a configuration file
    // found there was written during the test.
    m_config = std::make_unique<ConfigFile>(m_dir.filePath(QStringLiteral("%1/orbanex.cfg").arg(++m_runs)));
    m_discovery = ScriptedPortDiscovery();
    m_hotplug = ScriptedHotplugMonitor();
    m_port = FakePort();
    m_view = RecordingView();
    m_supervisor = std::make_unique<ConnectionSupervisor>(m_discovery, m_hotplug, m_port, m_view, *m_config);
}

QString TestConnectionSupervisor::ReadConfig() const
{
    QFile file(m_config->path());
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

void TestConnectionSupervisor::Run(const Script &script)
{
    // The same port that the USB tests register, so a replugged unit comes back under the name it
    // had.
    const SerialPortEntry unitPort =
        ScriptedPortDiscovery::UnitPort(QStringLiteral("ttyACM0"), UnitIdentity::kDescription);
    for (qsizetype i = 0; i < script.size(); ++i) {
        const Step &step = script[i];
        switch (step.event) {
        case Event::TickSilent:
            m_port.linkAlive = false;
            m_supervisor->OnTimer();
            break;
        case Event::TickAlive:
            // Frames need an open port: on a closed one this tick is as silent as TickSilent, and
            // the script that pulls the unit while alive ends on just that.
            m_port.linkAlive = m_port.open;
            m_supervisor->OnTimer();
            break;
        case Event::Plug:
            // The port has to be there before the notice goes out, because the supervisor looks
            // for it when told of the arrival. ArrivalBeforePort plays the other order.
            m_discovery.Plug(unitPort);
            m_hotplug.Send(UsbDeviceNotice::Kind::Arrival, UnitIdentity::kVendorId, UnitIdentity::kProductId);
            break;
        case Event::Pull:
            m_discovery.Unplug();
            m_hotplug.Send(UsbDeviceNotice::Kind::Removal, UnitIdentity::kVendorId, UnitIdentity::kProductId);
            break;
        case Event::ArrivalBeforePort:
            m_hotplug.Send(UsbDeviceNotice::Kind::Arrival, UnitIdentity::kVendorId, UnitIdentity::kProductId);
            break;
        case Event::PortVanishes:
            m_discovery.Unplug();
            break;
        case Event::OtherVendorArrival:
            // Flipping one bit gives a vendor id that differs from the unit's whatever that is,
            // with the product id left right. The case below keeps the vendor and changes the
            // product, so each id is tested alone.
            m_hotplug.Send(UsbDeviceNotice::Kind::Arrival, UnitIdentity::kVendorId ^ 0x0100, UnitIdentity::kProductId);
            break;
        case Event::OtherProductArrival:
            m_hotplug.Send(UsbDeviceNotice::Kind::Arrival, UnitIdentity::kVendorId, 0x0002);
            break;
        case Event::OtherVendorRemoval:
            m_hotplug.Send(UsbDeviceNotice::Kind::Removal, UnitIdentity::kVendorId ^ 0x0100, UnitIdentity::kProductId);
            break;
        case Event::UnitRefusesOpen:
            m_port.openable = false;
            break;
        case Event::UnitAcceptsOpen:
            m_port.openable = true;
            break;
        case Event::WindowShowsReady:
            m_view.ShowStatus(kReady, Ready);
            break;
        case Event::DeviceTakenAway:
            // Only an open port can report its device gone. The refused open and the empty
            // discovery stand for the removed node; without them the supervisor could open it
            // again, as LineHungUp lets it.
            m_port.deviceGone = m_port.open;
            m_port.linkAlive = false;
            m_port.openable = false;
            m_discovery.Unplug();
            m_supervisor->OnTimer();
            break;
        case Event::LineHungUp:
            m_port.deviceGone = m_port.open;
            m_port.linkAlive = false;
            m_supervisor->OnTimer();
            break;
        case Event::DeviceBack:
            // No notice is sent: the port must be found again by the retry on the timer alone.
            m_port.openable = true;
            m_discovery.Plug(unitPort);
            m_supervisor->OnTimer();
            break;
        }
        // Steps count from 0. A failed check below leaves Run at the first wrong step, and this
        // text tells which one.
        const QByteArray where = QByteArray("step ") + QByteArray::number(i);
        QVERIFY2(m_view.status == step.status, where + ": status " + m_view.status.toUtf8());
        QVERIFY2(m_view.picture == step.picture, where + ": picture");
        QVERIFY2(m_view.timerPeriod == step.timerPeriod, where + ": timer " + QByteArray::number(m_view.timerPeriod));
        QVERIFY2(m_port.open == step.portOpen, where + ": port");
        // This rule and the next hold after each step, so the scripts need no columns for them.
        QVERIFY2(m_port.readerRunning == m_port.open, where + ": reader");
        QVERIFY2(!m_port.misused, where + ": port misused");
    }
    // Scripts expect no message box; a test that has already caused one clears the list before it
    // calls Run.
    QVERIFY(m_view.messages.isEmpty());
}

void TestConnectionSupervisor::comMode_data()
{
    QTest::addColumn<Script>("script");

    const QString notConnected = SupervisionText::kNotConnected;
    const QString connected = SupervisionText::kConnected;
    // In COM mode a lost link goes back to the text shown before the first answer; the separate
    // text for a communication error belongs to USB mode.
    QTest::newRow("silent, alive, lost, alive again") << Script{
        {Event::TickSilent, notConnected, Busy, 50, true}, {Event::TickAlive, connected, Ready, 50, true},
        {Event::TickAlive, connected, Ready, 50, true},    {Event::TickSilent, notConnected, Busy, 50, true},
        {Event::TickSilent, notConnected, Busy, 50, true}, {Event::TickAlive, connected, Ready, 50, true},
    };
    // The text changes only when the link does: the tick after the session's text finds the link
    // still alive and writes nothing, while the silent one is a change and does.
    QTest::newRow("session texts stay while the link does not change") << Script{
        {Event::TickAlive, connected, Ready, 50, true},
        {Event::WindowShowsReady, kReady, Ready, 50, true},
        {Event::TickAlive, kReady, Ready, 50, true},
        {Event::TickSilent, notConnected, Busy, 50, true},
    };
    // The last Pull comes with the link up and must leave the port open, since COM mode does not
    // register for notices.
    QTest::newRow("hot-plug notices change nothing") << Script{
        {Event::Plug, notConnected, Busy, 50, true},
        {Event::Pull, notConnected, Busy, 50, true},
        {Event::TickAlive, connected, Ready, 50, true},
        {Event::Pull, connected, Ready, 50, true},
    };
    // The port closes on the first tick after the system reported it gone, the
    // failed reads of a silent line not waited for, and opens again once a second.
    QTest::newRow("device gone while connected, back later") << Script{
        {Event::TickAlive, connected, Ready, 50, true},
        {Event::DeviceTakenAway, notConnected, Busy, 1000, false},
        {Event::TickSilent, notConnected, Busy, 1000, false},
        {Event::DeviceBack, SupervisionText::kOpen, Ready, 50, true},
        {Event::TickSilent, SupervisionText::kOpen, Ready, 50, true},
        {Event::TickAlive, connected, Ready, 50, true},
    };
    QTest::newRow("device gone while the session shows its own text") << Script{
        {Event::TickAlive, connected, Ready, 50, true},
        {Event::WindowShowsReady, kReady, Ready, 50, true},
        {Event::DeviceTakenAway, notConnected, Busy, 1000, false},
        {Event::DeviceBack, SupervisionText::kOpen, Ready, 50, true},
    };
    // One tick closes the port and sets the slow period, the next opens it again, as nothing
    // refuses it. USB mode does both in a single tick.
    QTest::newRow("line hung up, device still there") << Script{
        {Event::TickAlive, connected, Ready, 50, true},
        {Event::LineHungUp, notConnected, Busy, 1000, false},
        {Event::TickSilent, SupervisionText::kOpen, Ready, 50, true},
    };
    // Neither text nor picture changes on the first event; the closed port and the period of 1000
    // ms show that the loss was noticed. The second round shows that the retry can start anew.
    QTest::newRow("device gone before the unit answered") << Script{
        {Event::DeviceTakenAway, notConnected, Busy, 1000, false},
        {Event::DeviceBack, SupervisionText::kOpen, Ready, 50, true},
        {Event::DeviceTakenAway, notConnected, Busy, 1000, false},
        {Event::DeviceBack, SupervisionText::kOpen, Ready, 50, true},
    };
}

void TestConnectionSupervisor::comMode()
{
    QFETCH(Script, script);

    // Starting in COM mode opens the port and starts reader and timer at once, without waiting for
    // an answer from the unit: the status is still not connected.
    m_supervisor->Start(PortSetting::Com(12), 0);
    QCOMPARE(m_port.openedPorts, QList<int>{12});
    QVERIFY(m_port.readerRunning);
    QCOMPARE(m_view.timerPeriod, 50);
    QCOMPARE(m_view.status, SupervisionText::kNotConnected);
    QVERIFY(!m_supervisor->usbMode());
    QVERIFY(!m_hotplug.registered());
    Run(script);
}

void TestConnectionSupervisor::comPortThatCannotBeOpened_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // COM numbers start at 1 and the kernel's ttyS names at 0, which is why COM7 stands beside
    // /dev/ttyS6 in the messages below.
    const QString advice = QStringLiteral("\n\n") + SupervisionText::kPermissionAdvice;
    // The message names the device behind the number, which the user can look up.
    QTest::newRow("missing") << ENOENT << QStringLiteral("No such file or directory")
                             << QStringLiteral("Error opening COM7 (/dev/ttyS6):\nNo such file or directory");
    QTest::newRow("permission denied says what to do")
        << EACCES << QStringLiteral("Permission denied")
        << QStringLiteral("Error opening COM7 (/dev/ttyS6):\nPermission denied") + advice;
    // The advice follows the error number, whatever language the system's text is in.
    QTest::newRow("permission denied in another language")
        << EACCES << QStringLiteral("Keine Berechtigung")
        << QStringLiteral("Error opening COM7 (/dev/ttyS6):\nKeine Berechtigung") + advice;
    QTest::newRow("busy") << EBUSY << QStringLiteral("Device or resource busy")
                          << QStringLiteral("Error opening COM7 (/dev/ttyS6):\nDevice or resource busy");
}

void TestConnectionSupervisor::comPortThatCannotBeOpened()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(QString, message);
    m_port.openable = false;
    m_port.refusal = SystemError{code, text};
    m_supervisor->Start(PortSetting::Com(7), 0);
    QCOMPARE(m_view.messages, QStringList{message});
    // No timer means no retry: a numbered port that fails at the start is given up, unlike a named
    // device that is missing.
    QCOMPARE(m_view.timerPeriod, 0);
    QCOMPARE(m_view.status, SupervisionText::kNotConnected);
    QCOMPARE(m_view.picture, Busy);
    QVERIFY(!m_port.readerRunning);
}

void TestConnectionSupervisor::usbMode_data()
{
    QTest::addColumn<bool>("unitPluggedAtStart");
    QTest::addColumn<bool>("unitOpensAtStart");
    QTest::addColumn<QString>("startStatus");
    QTest::addColumn<StatusPicture>("startPicture");
    QTest::addColumn<int>("startTimer");
    QTest::addColumn<Script>("script");

    const QString unplugged = SupervisionText::kUnplugged;
    const QString open = SupervisionText::kOpen;
    const QString connected = SupervisionText::kConnected;
    const QString lost = SupervisionText::kCommunicationError;
    const QString standby = SupervisionText::kStandby;

    // Silence means two things here. After opening it leaves the text for an open port, as the
    // unit has not answered yet; once frames have come it is a communication error. Either way the
    // port stays open, and in this script the removal notice closes it. The timer runs at 50 ms
    // even while the unit is away.
    QTest::newRow("absent at start, plugged, alive, lost, pulled, replugged")
        << false << true << unplugged << Busy << 50
        << Script{
               {Event::TickSilent, unplugged, Busy, 50, false},    {Event::Plug, open, Ready, 50, true},
               {Event::TickSilent, open, Ready, 50, true},         {Event::TickAlive, connected, Ready, 50, true},
               {Event::WindowShowsReady, kReady, Ready, 50, true}, {Event::TickAlive, kReady, Ready, 50, true},
               {Event::TickSilent, lost, Busy, 50, true},          {Event::TickSilent, lost, Busy, 50, true},
               {Event::TickAlive, connected, Ready, 50, true},     {Event::Pull, unplugged, Busy, 50, false},
               {Event::TickSilent, unplugged, Busy, 50, false},    {Event::Plug, open, Ready, 50, true},
               {Event::TickAlive, connected, Ready, 50, true},
           };
    // A port opened by Start shows kOpenPushKey, one opened later by a notice or the timer shows
    // kOpen. The last tick finds a closed port, so it stays silent in spite of its name.
    QTest::newRow("present at start, opened, pulled while alive")
        << true << true << SupervisionText::kOpenPushKey << Ready << 50
        << Script{
               {Event::TickSilent, SupervisionText::kOpenPushKey, Ready, 50, true},
               {Event::TickAlive, connected, Ready, 50, true},
               {Event::Pull, unplugged, Busy, 50, false},
               {Event::TickAlive, unplugged, Busy, 50, false},
           };
    // The loss is noticed twice: the tick closes the port, and the notice that follows only
    // changes the text from kIsUnplugged to kUnplugged. UnitAcceptsOpen is needed because
    // DeviceTakenAway made the port refuse, and Plug does not undo that.
    QTest::newRow("port gone before its removal notice")
        << true << true << SupervisionText::kOpenPushKey << Ready << 50
        << Script{
               {Event::TickAlive, connected, Ready, 50, true},
               {Event::DeviceTakenAway, SupervisionText::kIsUnplugged, Busy, 50, false},
               {Event::Pull, unplugged, Busy, 50, false},
               {Event::UnitAcceptsOpen, unplugged, Busy, 50, false},
               {Event::Plug, open, Ready, 50, true},
               {Event::TickAlive, connected, Ready, 50, true},
           };
    // The tick finds the unit still listed, so it closes and opens again before it returns.
    // Skipping the close would set misused in the fake and fail the step.
    QTest::newRow("line hung up with the unit still there, opened again at once")
        << true << true << SupervisionText::kOpenPushKey << Ready << 50
        << Script{
               {Event::TickAlive, connected, Ready, 50, true},
               {Event::LineHungUp, open, Ready, 50, true},
               {Event::TickAlive, connected, Ready, 50, true},
           };
    // UnitAcceptsOpen alone changes nothing on the screen; the next tick tries again, and success
    // brings the period back from 1000 to 50 ms.
    QTest::newRow("present at start in standby, retried every second until it opens")
        << true << false << SupervisionText::kStandbyTurnOn << Busy << 1000
        << Script{
               {Event::TickSilent, SupervisionText::kStandbyTurnOn, Busy, 1000, false},
               {Event::UnitAcceptsOpen, SupervisionText::kStandbyTurnOn, Busy, 1000, false},
               {Event::TickSilent, open, Ready, 50, true},
               {Event::TickAlive, connected, Ready, 50, true},
           };
    // The vanished port shows only at the next retry. The timer keeps its 1000 ms afterwards, and
    // the arrival that opens the port sets it back to 50.
    QTest::newRow("in standby, port vanishes, retries stop until the next arrival")
        << true << false << SupervisionText::kStandbyTurnOn << Busy << 1000
        << Script{
               {Event::PortVanishes, SupervisionText::kStandbyTurnOn, Busy, 1000, false},
               {Event::TickSilent, SupervisionText::kIsUnplugged, Busy, 1000, false},
               {Event::UnitAcceptsOpen, SupervisionText::kIsUnplugged, Busy, 1000, false},
               {Event::TickSilent, SupervisionText::kIsUnplugged, Busy, 1000, false},
               {Event::Plug, open, Ready, 50, true},
           };
    // The notice already counts as the unit being there, so the text is standby although there is
    // no port to open yet. The tick after it leaves that text, where the script above turns to
    // kIsUnplugged.
    QTest::newRow("arrival before the port exists waits for the next arrival")
        << false << true << unplugged << Busy << 50
        << Script{
               {Event::ArrivalBeforePort, standby, Busy, 1000, false},
               {Event::TickSilent, standby, Busy, 1000, false},
               {Event::Plug, open, Ready, 50, true},
           };
    QTest::newRow("plugged in standby, opened by the timer")
        << false << true << unplugged << Busy << 50
        << Script{
               {Event::UnitRefusesOpen, unplugged, Busy, 50, false},
               {Event::Plug, standby, Busy, 1000, false},
               {Event::TickSilent, standby, Busy, 1000, false},
               {Event::UnitAcceptsOpen, standby, Busy, 1000, false},
               {Event::TickSilent, open, Ready, 50, true},
           };
    // Foreign notices come both while the port is closed and while it is open, since a wrong
    // arrival could open it and a wrong removal could close it.
    QTest::newRow("notices of other devices change nothing")
        << false << true << unplugged << Busy << 50
        << Script{
               {Event::OtherVendorArrival, unplugged, Busy, 50, false},
               {Event::OtherProductArrival, unplugged, Busy, 50, false},
               {Event::Plug, open, Ready, 50, true},
               {Event::TickAlive, connected, Ready, 50, true},
               {Event::OtherVendorRemoval, connected, Ready, 50, true},
               {Event::OtherVendorArrival, connected, Ready, 50, true},
           };
    // ArrivalBeforePort serves here as a bare second notice. A supervisor that opened again on it
    // would set misused.
    QTest::newRow("second arrival while open keeps the open port")
        << true << true << SupervisionText::kOpenPushKey << Ready << 50
        << Script{
               {Event::TickAlive, connected, Ready, 50, true},
               {Event::ArrivalBeforePort, connected, Ready, 50, true},
               {Event::TickAlive, connected, Ready, 50, true},
           };
}

void TestConnectionSupervisor::usbMode()
{
    QFETCH(bool, unitPluggedAtStart);
    QFETCH(bool, unitOpensAtStart);
    QFETCH(QString, startStatus);
    QFETCH(StatusPicture, startPicture);
    QFETCH(int, startTimer);
    QFETCH(Script, script);

    // The unit was seen before, so its port is registered.
    const SerialPortEntry unitPort =
        ScriptedPortDiscovery::UnitPort(QStringLiteral("ttyACM0"), UnitIdentity::kDescription);
    m_discovery.registered.append(unitPort);
    // Registered but not present is a unit that was unplugged: USB mode starts all the same and
    // waits for it.
    if (unitPluggedAtStart)
        m_discovery.present.append(unitPort);
    m_port.openable = unitOpensAtStart;

    // Port 0 selects USB mode without a question, in contrast to a COM number with the unit
    // registered.
    m_supervisor->Start(PortSetting::Com(0), 0);
    QVERIFY(m_supervisor->usbMode());
    QVERIFY(m_hotplug.registered());
    QVERIFY(m_view.questions.isEmpty());
    QCOMPARE(m_supervisor->unitPresent(), unitPluggedAtStart);
    QCOMPARE(m_view.status, startStatus);
    QCOMPARE(m_view.picture, startPicture);
    QCOMPARE(m_view.timerPeriod, startTimer);
    Run(script);
    for (const QString &device : std::as_const(m_port.openedDevices))
        QCOMPARE(device, QStringLiteral("/dev/ttyACM0"));
}

void TestConnectionSupervisor::usbModeWithoutDriver()
{
    m_discovery.usbSerialDriverRegistered = false;
    // The unit is plugged in, so only the missing driver can keep the supervisor from opening it.
    // The outcome is no mode at all: a message, no notices, no timer.
    m_discovery.Plug(ScriptedPortDiscovery::UnitPort(QStringLiteral("ttyACM0"), UnitIdentity::kDescription));
    m_supervisor->Start(PortSetting::Com(0), 0);
    QCOMPARE(m_view.messages, QStringList{SupervisionText::kUsbDriverMissing});
    QVERIFY(!m_supervisor->usbMode());
    QVERIFY(!m_hotplug.registered());
    QCOMPARE(m_view.timerPeriod, 0);
    QVERIFY(m_port.openedDevices.isEmpty() && m_port.openedPorts.isEmpty());
    QCOMPARE(m_view.status, SupervisionText::kNotConnected);
}

void TestConnectionSupervisor::usbQuestion_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("unitPlugged");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("comPortInUse");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QList<int>>("openedPorts");
    QTest::addColumn<QStringList>("openedDevices");

    // COM00,2 is USB mode with the window state 2 that usbQuestion passes to Start.
    QTest::newRow("yes, unit away") << true << false << QStringLiteral("COM00,2") << 0 << SupervisionText::kUnplugged
                                    << QList<int>{} << QStringList{};
    QTest::newRow("yes, unit plugged in opens it at once")
        << true << true << QStringLiteral("COM00,2") << 0 << SupervisionText::kOpenPushKey << QList<int>{}
        << QStringList{QStringLiteral("/dev/ttyACM0")};
    // The empty text means that no file was written; COM 3 is opened although the unit is plugged
    // in.
    QTest::newRow("no") << false << true << QString() << 3 << SupervisionText::kNotConnected << QList<int>{3}
                        << QStringList{};
}

void TestConnectionSupervisor::usbQuestion()
{
    QFETCH(bool, yes);
    QFETCH(bool, unitPlugged);
    QFETCH(QString, file);
    QFETCH(int, comPortInUse);

    const SerialPortEntry unitPort =
        ScriptedPortDiscovery::UnitPort(QStringLiteral("ttyACM0"), UnitIdentity::kDescription);
    // The registered unit is what brings the question up for a COM number;
    // noUsbQuestionWithoutRegisteredUnit is the counterpart.
    m_discovery.registered.append(unitPort);
    if (unitPlugged)
        m_discovery.present.append(unitPort);
    m_view.answerYes = yes;
    m_supervisor->Start(PortSetting::Com(3), 2);

    QCOMPARE(m_view.questions, QStringList{SupervisionText::kUsbQuestion});
    QCOMPARE(ReadConfig(), file);
    QCOMPARE(m_supervisor->portSetting().comPort, comPortInUse);
    QCOMPARE(m_supervisor->usbMode(), yes);
    QTEST(m_view.status, "status");
    QTEST(m_port.openedPorts, "openedPorts");
    QTEST(m_port.openedDevices, "openedDevices");
}

void TestConnectionSupervisor::usbQuestionWriteFailureKeepsComPort()
{
    // A folder where the configuration file should be.
    QVERIFY(QDir().mkpath(m_config->path()));
    m_discovery.registered.append(
        ScriptedPortDiscovery::UnitPort(QStringLiteral("ttyACM0"), UnitIdentity::kDescription));
    // The view answers yes by default, so the switch to USB is wanted and fails only on saving.
    // The supervisor must then go on with COM 3, not run in a mode the file does not hold.
    m_supervisor->Start(PortSetting::Com(3), 0);

    QCOMPARE(m_view.messages.size(), 1);
    QVERIFY2(m_view.messages[0].contains(m_config->path()), qPrintable(m_view.messages[0]));
    QCOMPARE(m_supervisor->portSetting().comPort, 3);
    QVERIFY(!m_supervisor->usbMode());
    QCOMPARE(m_port.openedPorts, QList<int>{3});
}

void TestConnectionSupervisor::noUsbQuestionWithoutRegisteredUnit()
{
    // A port is plugged in, but its name and description are not the unit's; the presence of some
    // serial port must not be enough for the question.
    m_discovery.Plug(ScriptedPortDiscovery::UnitPort(QStringLiteral("ttyUSB0"), QStringLiteral("Serial adapter")));
    m_supervisor->Start(PortSetting::Com(3), 0);
    QVERIFY(m_view.questions.isEmpty());
    QCOMPARE(m_port.openedPorts, QList<int>{3});
}

void TestConnectionSupervisor::namedDevice_data()
{
    QTest::addColumn<PortSetting>("configured");
    QTest::addColumn<QString>("deviceOverride");
    QTest::addColumn<QString>("opened");

    // Port 0 alone would lead to USB mode, and the given device has to win over it.
    QTest::newRow("--device over USB") << PortSetting::Com(0) << QStringLiteral("/dev/pts/7")
                                       << QStringLiteral("/dev/pts/7");
    // COM 3 with the unit registered would ask the USB question.
    QTest::newRow("device named in the file")
        << PortSetting::Device(QStringLiteral("/dev/ttyUSB1")) << QString() << QStringLiteral("/dev/ttyUSB1");
    QTest::newRow("--device over a named device") << PortSetting::Device(QStringLiteral("/dev/ttyUSB1"))
                                                  << QStringLiteral("/dev/pts/7") << QStringLiteral("/dev/pts/7");
}

// A device given by path, on the command line or in the file, is opened as it is and
// supervised as a COM port: no USB question, no hot-plug, the file left alone.
void TestConnectionSupervisor::namedDevice()
{
    QFETCH(PortSetting, configured);
    QFETCH(QString, deviceOverride);
    QFETCH(QString, opened);
    // The unit is plugged in on purpose: USB mode would have a port to open, so ignoring it means
    // something.
    m_discovery.Plug(ScriptedPortDiscovery::UnitPort(QStringLiteral("ttyACM0"), UnitIdentity::kDescription));
    m_supervisor->Start(configured, 0, deviceOverride);
    QVERIFY(m_view.questions.isEmpty());
    QCOMPARE(ReadConfig(), QString());
    // The override is used for opening only; the setting still reports what was configured.
    QCOMPARE(m_supervisor->portSetting(), configured);
    QCOMPARE(m_port.openedDevices, QStringList{opened});
    QVERIFY(m_port.openedPorts.isEmpty());
    QVERIFY(!m_supervisor->usbMode());
    QVERIFY(!m_hotplug.registered());
    QCOMPARE(m_view.timerPeriod, 50);
    Run(Script{
        {Event::TickAlive, SupervisionText::kConnected, Ready, 50, true},
        {Event::TickSilent, SupervisionText::kNotConnected, Busy, 50, true},
        {Event::DeviceTakenAway, SupervisionText::kNotConnected, Busy, 1000, false},
        {Event::DeviceBack, SupervisionText::kOpen, Ready, 50, true},
    });
    // The same path each time, never a port found by discovery.
    QVERIFY(m_port.openedPorts.isEmpty());
    // One attempt from Start and one from DeviceBack; the tick that closes the port makes none.
    // The extra parentheses keep the macro from splitting the list at its comma.
    QCOMPARE(m_port.openedDevices, (QStringList{opened, opened}));
}

// A named device that is not there at start is said so once and then waited for; one
// that refuses this user is not retried.
void TestConnectionSupervisor::namedDeviceNotThereAtStart()
{
    // The refusal left in place is the fake's ENOENT, the error for a missing node.
    m_port.openable = false;
    m_supervisor->Start(PortSetting::Device(QStringLiteral("/dev/ttyUSB0")), 0);
    QCOMPARE(m_view.messages, QStringList{QStringLiteral("Error opening /dev/ttyUSB0:\n") + m_port.refusal.text + "\n\n"
                                          + SupervisionText::kWatchingAdvice});
    // Emptied because Run ends by checking that no message came: the retries must stay quiet.
    m_view.messages.clear();
    QVERIFY(m_supervisor->waitingForLine());
    Run(Script{
        {Event::TickSilent, SupervisionText::kNotConnected, Busy, 1000, false},
        {Event::DeviceBack, SupervisionText::kOpen, Ready, 50, true},
        {Event::TickAlive, SupervisionText::kConnected, Ready, 50, true},
    });
}

void TestConnectionSupervisor::deviceOverrideThatCannotBeOpened()
{
    m_port.openable = false;
    m_port.refusal = SystemError::fromCode(EACCES);
    m_supervisor->Start(PortSetting::Com(5), 0, QStringLiteral("/dev/ttyUSB3"));
    QCOMPARE(m_view.messages, QStringList{QStringLiteral("Error opening /dev/ttyUSB3:\n") + m_port.refusal.text + "\n\n"
                                          + SupervisionText::kPermissionAdvice});
    // COM 5 from the configuration is no fallback for a refused override, and period 0 shows that
    // no retry follows.
    QVERIFY(m_port.openedPorts.isEmpty());
    QCOMPARE(m_view.timerPeriod, 0);
}

QTEST_GUILESS_MAIN(TestConnectionSupervisor)
#include "tst_connectionsupervisor.moc"
