// The real main window, headless, keeps its status line and picture in step with the link in COM and USB mode, driven by scripted port discovery, scripted hot-plug notices and a unit that talks or falls silent on an in-memory port.
#include "window/COrbanexNewDlg.h"
#include "window/ConsoleArt.h"
#include "link/FrameCodec.h"
#include "testing/MemoryPort.h"
#include "testing/ScriptedHotplugMonitor.h"
#include "testing/ScriptedPortDiscovery.h"
#include "supervision/UnitIdentity.h"
#include "testing/ScriptedDialogs.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

enum class Event {
    UnitTalks,          // frames arrive every 20 ms from now on
    UnitFallsSilent,    // no more frames
    Plug,               // the unit's port appears and its arrival notice comes
    Pull,               // the unit's port vanishes and its removal notice comes
    ArrivalBeforePort,  // an arrival notice while the unit's port is not there yet
    OtherVendorArrival, // a notice of another USB device
    UnitRefusesOpen,    // the unit is switched off or in standby
    UnitAcceptsOpen,
};

enum class Picture { Ready, Busy };

struct Step {
    Event event;
    QString status;   // status line once the event took effect, and after
    Picture picture;
    bool portOpen;
};

using Script = QList<Step>;

// Long enough for the 1000 ms retry of a found port that would not open.
constexpr int kSettleMs = 3000;
// A status that must hold is checked again after three ticks of timer 1.
constexpr int kStableMs = 150;
constexpr int kTalkIntervalMs = 20;

} // namespace

Q_DECLARE_METATYPE(Script)

class TestMainWindowSupervision : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void comMode();
    void comPortThatCannotBeOpened();
    void usbMode_data();
    void usbMode();
    void usbQuestionAtStart();

private:
    // Writes the configuration file and starts the window; a port open fails
    // with openError until the test allows it.
    void start(const QByteArray &config, const std::string &openError = {});
    void run(const Script &script);
    Picture picture() const;
    QByteArray configContent() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedPortDiscovery m_discovery;
    ScriptedHotplugMonitor m_hotplug;
    ScriptedDialogs m_dialogs;
    orbanex::MemoryPort *m_port = nullptr;   // owned by the window's session
    std::unique_ptr<COrbanexNewDlg> m_window;
    QTimer m_unitTalk;
    SerialPortEntry m_unitPort;
};

void TestMainWindowSupervision::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_discovery = ScriptedPortDiscovery();
    m_hotplug = ScriptedHotplugMonitor();
    m_dialogs = ScriptedDialogs();
    m_unitPort = ScriptedPortDiscovery::UnitPort(QStringLiteral("ttyACM0"), UnitIdentity::kDescription);

    // A status poll of the unit: any good frame makes the link alive.
    m_unitTalk.setInterval(kTalkIntervalMs);
    m_unitTalk.callOnTimeout(this, [this] {
        const std::vector<std::uint8_t> frame = orbanex::encodeFrame('S', 0, {});
        m_port->feed(frame);
    });
}

void TestMainWindowSupervision::cleanup()
{
    m_unitTalk.stop();
    m_unitTalk.disconnect();
    m_window.reset();
    m_port = nullptr;
    m_dir.reset();
}

void TestMainWindowSupervision::start(const QByteArray &config, const std::string &openError)
{
    const QString path = m_dir->filePath(QStringLiteral("orbanex.cfg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(config) == config.size());
    file.close();

    auto port = std::make_unique<orbanex::MemoryPort>();
    // The link counts as lost after about 100 empty reads, half a second here.
    port->setReadTimeout(std::chrono::milliseconds(5));
    port->setOpenError(openError);
    m_port = port.get();
    m_window = std::make_unique<COrbanexNewDlg>(
        ConsoleContext{std::move(port), m_discovery, m_hotplug, m_dialogs, ConfigFile(path), {}});
    m_window->Initialise();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

Picture TestMainWindowSupervision::picture() const
{
    const QImage shown = m_window->statusPicture().pixmap().toImage();
    if (shown == ConsoleArt::ReadyPicture().toImage())
        return Picture::Ready;
    if (shown != ConsoleArt::BusyPicture().toImage())
        qWarning("the status picture is neither the ready nor the busy picture");
    return Picture::Busy;
}

QByteArray TestMainWindowSupervision::configContent() const
{
    QFile file(m_dir->filePath(QStringLiteral("orbanex.cfg")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestMainWindowSupervision::run(const Script &script)
{
    for (qsizetype i = 0; i < script.size(); ++i) {
        const Step &step = script[i];
        switch (step.event) {
        case Event::UnitTalks:
            m_unitTalk.start();
            break;
        case Event::UnitFallsSilent:
            m_unitTalk.stop();
            break;
        case Event::Plug:
            m_discovery.Plug(m_unitPort);
            m_hotplug.Send(UsbDeviceNotice::Kind::Arrival, UnitIdentity::kVendorId, UnitIdentity::kProductId);
            break;
        case Event::Pull:
            // An unplugged unit says nothing.
            m_unitTalk.stop();
            m_discovery.Unplug();
            m_hotplug.Send(UsbDeviceNotice::Kind::Removal, UnitIdentity::kVendorId, UnitIdentity::kProductId);
            break;
        case Event::ArrivalBeforePort:
            m_hotplug.Send(UsbDeviceNotice::Kind::Arrival, UnitIdentity::kVendorId, UnitIdentity::kProductId);
            break;
        case Event::OtherVendorArrival:
            m_hotplug.Send(UsbDeviceNotice::Kind::Arrival, UnitIdentity::kVendorId ^ 0x0100, UnitIdentity::kProductId);
            break;
        case Event::UnitRefusesOpen:
            m_port->setOpenError("Input/output error");
            break;
        case Event::UnitAcceptsOpen:
            m_port->setOpenError({});
            break;
        }
        const QByteArray where = "step " + QByteArray::number(i) + ": ";
        QTRY_COMPARE_WITH_TIMEOUT(m_window->statusLine().text(), step.status, kSettleMs);
        QTest::qWait(kStableMs);
        QVERIFY2(m_window->statusLine().text() == step.status,
                 where + "status changed to " + m_window->statusLine().text().toUtf8());
        QVERIFY2(picture() == step.picture, where + "picture");
        QVERIFY2(m_window->IsPortOpen() == step.portOpen, where + "port");
    }
    QVERIFY2(m_dialogs.told.isEmpty(), qPrintable(m_dialogs.toldTexts().join(QLatin1Char('|'))));
}

void TestMainWindowSupervision::comMode()
{
    // No USB driver, so no question: COM port 3 opens and waits for the unit.
    m_discovery.usbSerialDriverRegistered = false;
    start("COM03,2");
    QCOMPARE(m_window->statusLine().text(), SupervisionText::kNotConnected);
    QCOMPARE(picture(), Picture::Busy);
    QCOMPARE(QString::fromStdString(m_port->openedPath()), QStringLiteral("/dev/ttyS2"));

    const QString notConnected = SupervisionText::kNotConnected;
    const QString connected = SupervisionText::kConnected;
    run(Script{
        {Event::UnitTalks, connected, Picture::Ready, true},
        {Event::UnitFallsSilent, notConnected, Picture::Busy, true},
        {Event::UnitTalks, connected, Picture::Ready, true},
        // Hot-plug notices mean nothing in COM mode.
        {Event::Pull, notConnected, Picture::Busy, true},
        {Event::Plug, notConnected, Picture::Busy, true},
    });
}

void TestMainWindowSupervision::comPortThatCannotBeOpened()
{
    m_discovery.usbSerialDriverRegistered = false;
    start("COM07,1", "No such file or directory");

    QCOMPARE(m_dialogs.toldTexts(), QStringList{QStringLiteral("Error opening COM7:\nNo such file or directory")});
    QCOMPARE(m_window->statusLine().text(), SupervisionText::kNotConnected);
    QCOMPARE(picture(), Picture::Busy);
    // Not retried: the unit's frames reach no open port.
    m_port->setOpenError({});
    m_unitTalk.start();
    QTest::qWait(300);
    QVERIFY(!m_window->IsPortOpen());
    QCOMPARE(m_window->statusLine().text(), SupervisionText::kNotConnected);
}

void TestMainWindowSupervision::usbMode_data()
{
    QTest::addColumn<bool>("pluggedAtStart");
    QTest::addColumn<bool>("opensAtStart");
    QTest::addColumn<QString>("startStatus");
    QTest::addColumn<bool>("startReady");
    QTest::addColumn<Script>("script");

    const QString unplugged = SupervisionText::kUnplugged;
    const QString open = SupervisionText::kOpen;
    const QString connected = SupervisionText::kConnected;
    const QString lost = SupervisionText::kCommunicationError;
    const QString standby = SupervisionText::kStandby;

    QTest::newRow("absent at start, plugged, alive, lost, pulled, replugged")
        << false << true << unplugged << false
        << Script{
               {Event::OtherVendorArrival, unplugged, Picture::Busy, false},
               {Event::Plug, open, Picture::Ready, true},
               {Event::UnitTalks, connected, Picture::Ready, true},
               {Event::UnitFallsSilent, lost, Picture::Busy, true},
               {Event::UnitTalks, connected, Picture::Ready, true},
               {Event::Pull, unplugged, Picture::Busy, false},
               {Event::Plug, open, Picture::Ready, true},
               {Event::UnitTalks, connected, Picture::Ready, true},
           };
    QTest::newRow("present at start, pulled while alive")
        << true << true << SupervisionText::kOpenPushKey << true
        << Script{
               {Event::UnitTalks, connected, Picture::Ready, true},
               {Event::Pull, unplugged, Picture::Busy, false},
           };
    QTest::newRow("present at start in standby, retried every second until it opens")
        << true << false << SupervisionText::kStandbyTurnOn << false
        << Script{
               {Event::UnitAcceptsOpen, open, Picture::Ready, true},
               {Event::UnitTalks, connected, Picture::Ready, true},
           };
    QTest::newRow("arrival before the port exists waits for the next arrival")
        << false << true << unplugged << false
        << Script{
               {Event::ArrivalBeforePort, standby, Picture::Busy, false},
               {Event::Plug, open, Picture::Ready, true},
           };
    QTest::newRow("plugged in standby, opened by the timer")
        << false << true << unplugged << false
        << Script{
               {Event::UnitRefusesOpen, unplugged, Picture::Busy, false},
               {Event::Plug, standby, Picture::Busy, false},
               {Event::UnitAcceptsOpen, open, Picture::Ready, true},
           };
}

void TestMainWindowSupervision::usbMode()
{
    QFETCH(bool, pluggedAtStart);
    QFETCH(bool, opensAtStart);
    QFETCH(QString, startStatus);
    QFETCH(bool, startReady);
    QFETCH(Script, script);

    // The unit was seen before, so its port is registered.
    m_discovery.registered.append(m_unitPort);
    if (pluggedAtStart)
        m_discovery.present.append(m_unitPort);
    start("COM00,2", opensAtStart ? std::string() : std::string("Input/output error"));
    QVERIFY(m_window->supervisor().usbMode());
    QVERIFY(m_hotplug.registered());
    QVERIFY(m_dialogs.questions.isEmpty());
    QCOMPARE(m_window->statusLine().text(), startStatus);
    QCOMPARE(picture(), startReady ? Picture::Ready : Picture::Busy);
    run(script);
    if (m_window->IsPortOpen())
        QCOMPARE(QString::fromStdString(m_port->openedPath()), m_unitPort.systemLocation);
}

void TestMainWindowSupervision::usbQuestionAtStart()
{
    // Configured for COM 3, but the unit was seen on USB: Yes switches to USB at once.
    m_discovery.registered.append(m_unitPort);
    m_discovery.present.append(m_unitPort);
    m_dialogs.answers = {true};
    start("COM03,2");
    QCOMPARE(m_dialogs.questionTexts(), QStringList{SupervisionText::kUsbQuestion});
    QCOMPARE(configContent(), QByteArray("COM00,2"));
    QVERIFY(m_window->supervisor().usbMode());
    QCOMPARE(m_window->statusLine().text(), SupervisionText::kOpenPushKey);
    QCOMPARE(picture(), Picture::Ready);
    QCOMPARE(QString::fromStdString(m_port->openedPath()), m_unitPort.systemLocation);
}

QTEST_MAIN(TestMainWindowSupervision)
#include "tst_mainwindowsupervision.moc"
