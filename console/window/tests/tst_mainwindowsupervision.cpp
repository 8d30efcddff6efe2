// The real main window wires its connection supervisor to its dialogs, configuration file, status line and picture,
// timer, hot-plug notices and session port: one USB scenario from the start-up question to a replug in standby.
#include "link/FrameCodec.h"
#include "supervision/UnitIdentity.h"
#include "testing/ConsoleTestAccess.h"
#include "testing/MemoryPort.h"
#include "testing/ScriptedDialogs.h"
#include "testing/ScriptedHotplugMonitor.h"
#include "testing/ScriptedPortDiscovery.h"
#include "window/COrbanexNewDlg.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace orbanex;

namespace {

enum class Event {
    UnitTalks,       // frames arrive every 20 ms from now on
    UnitFallsSilent, // no more frames
    Plug,            // the unit's port appears and its arrival notice comes
    Pull,            // the unit's port vanishes and its removal notice comes
    UnitRefusesOpen, // the unit is switched off or in standby
    UnitAcceptsOpen,
};

enum class Picture { Ready, Busy };

struct Step {
    Event event;
    QString status; // status line once the event took effect, and after
    Picture picture;
    bool portOpen;
};

using Script = QList<Step>;

// Generous, as a busy machine delays the 1000 ms retry of a found port that would
// not open and the empty reads after which the link counts as lost.
constexpr int kSettleMs = 10000;
// A status that must hold is checked again after three ticks of timer 1.
constexpr int kStableMs = 150;
constexpr int kTalkIntervalMs = 20;

} // namespace

class TestMainWindowSupervision : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void supervisorDrivesTheWindow();

private:
    void start(const QByteArray &config);
    void run(const Script &script);
    Picture picture() const;
    QByteArray configContent() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedPortDiscovery m_discovery;
    ScriptedHotplugMonitor m_hotplug;
    ScriptedDialogs m_dialogs;
    orbanex::MemoryPort *m_port = nullptr; // owned by the window's session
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

void TestMainWindowSupervision::start(const QByteArray &config)
{
    const QString path = m_dir->filePath(QStringLiteral("orbanex.cfg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(config) == config.size());
    file.close();

    auto port = std::make_unique<orbanex::MemoryPort>();
    // The link counts as lost after about 100 empty reads, half a second here.
    port->setReadTimeout(std::chrono::milliseconds(5));
    m_port = port.get();
    m_window = std::make_unique<COrbanexNewDlg>(
        ConsoleContext{std::move(port), m_discovery, m_hotplug, m_dialogs, ConfigFile(path), {}});
    m_window->Initialise();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

Picture TestMainWindowSupervision::picture() const
{
    return ConsoleTestAccess(*m_window).statusPicture().picture() == orbanex::StatusPicture::Ready ? Picture::Ready
                                                                                                   : Picture::Busy;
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
        case Event::UnitRefusesOpen:
            m_port->setOpenError(EIO);
            break;
        case Event::UnitAcceptsOpen:
            m_port->setOpenError(0);
            break;
        }
        const QByteArray where = "step " + QByteArray::number(i) + ": ";
        QTRY_COMPARE_WITH_TIMEOUT(ConsoleTestAccess(*m_window).statusLine().text(), step.status, kSettleMs);
        QTest::qWait(kStableMs);
        QVERIFY2(ConsoleTestAccess(*m_window).statusLine().text() == step.status,
                 where + "status changed to " + ConsoleTestAccess(*m_window).statusLine().text().toUtf8());
        QVERIFY2(picture() == step.picture, where + "picture");
        QVERIFY2(ConsoleTestAccess(*m_window).IsPortOpen() == step.portOpen, where + "port");
    }
    QVERIFY2(m_dialogs.told.isEmpty(), qPrintable(m_dialogs.toldTexts().join(QLatin1Char('|'))));
}

void TestMainWindowSupervision::supervisorDrivesTheWindow()
{
    // Configured for COM 3, but the unit was seen on USB and is plugged in: the
    // window asks, and Yes switches to USB at once.
    m_discovery.registered.append(m_unitPort);
    m_discovery.present.append(m_unitPort);
    m_dialogs.answers = {true};
    start("COM03,2");
    QCOMPARE(m_dialogs.questionTexts(), QStringList{SupervisionText::kUsbQuestion});
    QCOMPARE(m_dialogs.questions.constFirst().parent, m_window.get());
    QCOMPARE(configContent(), QByteArray("COM00,2"));
    QVERIFY(ConsoleTestAccess(*m_window).supervisor().usbMode());
    QVERIFY(m_hotplug.registered());
    QCOMPARE(ConsoleTestAccess(*m_window).statusLine().text(), SupervisionText::kOpenPushKey);
    QCOMPARE(picture(), Picture::Ready);
    QCOMPARE(QString::fromStdString(m_port->openedPath()), m_unitPort.systemLocation);

    // The link's life comes from the session's reader, the notices from the hot-plug
    // monitor, and the standby retry from the timer at its one-second period.
    const QString connected = SupervisionText::kConnected;
    run(Script{
        {Event::UnitTalks, connected, Picture::Ready, true},
        {Event::UnitFallsSilent, SupervisionText::kCommunicationError, Picture::Busy, true},
        {Event::Pull, SupervisionText::kUnplugged, Picture::Busy, false},
        {Event::UnitRefusesOpen, SupervisionText::kUnplugged, Picture::Busy, false},
        {Event::Plug, SupervisionText::kStandby, Picture::Busy, false},
        {Event::UnitAcceptsOpen, SupervisionText::kOpen, Picture::Ready, true},
        {Event::UnitTalks, connected, Picture::Ready, true},
    });
    QCOMPARE(QString::fromStdString(m_port->openedPath()), m_unitPort.systemLocation);
}

QTEST_MAIN(TestMainWindowSupervision)
#include "tst_mainwindowsupervision.moc"
