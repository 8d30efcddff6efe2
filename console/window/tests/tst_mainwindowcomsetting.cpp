// The main window passes its USB mode and window state to the COM-setting commands, which use its own session, dialogs,
// trace file chooser and configuration file; a newly chosen port waits for the next start.
#include "supervision/UnitIdentity.h"
#include "testing/ConsoleTestAccess.h"
#include "testing/MemoryPort.h"
#include "testing/MouseDrive.h"
#include "testing/ScriptedDialogs.h"
#include "testing/ScriptedHotplugMonitor.h"
#include "testing/ScriptedPortDiscovery.h"
#include "testing/ScriptedTraceFileChooser.h"
#include "window/COrbanexNewDlg.h"
#include "window/ComSetting.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace orbanex;

namespace {

using testsupport::clickButton;

void feedFrame(orbanex::MemoryPort &port, char command, quint8 flag, std::vector<std::uint8_t> data = {})
{
    port.feed(orbanex::encodeFrame(std::uint8_t(command), flag, data));
}

using WindowAction = std::function<void(CComSetting &)>;

} // namespace

class TestMainWindowComSetting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void commandsUseTheWindowsSessionDialogsAndFile();
    void newPortTakesEffectAtTheNextStartOnly();

private:
    void start(const QByteArray &config);
    // Presses "Com setting" and does `action` in the COM setting window; a
    // window left open is ended with -1.
    void comSetting(const WindowAction &action);
    QByteArray contentsOf(const QString &name) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedPortDiscovery m_discovery;
    ScriptedHotplugMonitor m_hotplug;
    ScriptedDialogs m_dialogs;
    ScriptedTraceFileChooser m_chooser;
    orbanex::MemoryPort *m_port = nullptr; // owned by the window's session
    std::unique_ptr<COrbanexNewDlg> m_window;
};

void TestMainWindowComSetting::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_discovery = ScriptedPortDiscovery();
    m_discovery.usbSerialDriverRegistered = false;
    m_hotplug = ScriptedHotplugMonitor();
    m_dialogs = ScriptedDialogs();
    m_chooser = ScriptedTraceFileChooser();
}

void TestMainWindowComSetting::cleanup()
{
    m_window.reset();
    m_port = nullptr;
    m_dir.reset();
}

void TestMainWindowComSetting::start(const QByteArray &config)
{
    QFile file(m_dir->filePath(QStringLiteral("orbanex.cfg")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(config) == config.size());
    file.close();
    auto port = std::make_unique<orbanex::MemoryPort>();
    port->setReadTimeout(std::chrono::milliseconds(5));
    m_port = port.get();
    ConsoleContext context{std::move(port), m_discovery, m_hotplug, m_dialogs, ConfigFile(file.fileName()), {}};
    context.traceChooser = &m_chooser;
    m_window = std::make_unique<COrbanexNewDlg>(std::move(context));
    m_window->Initialise();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestMainWindowComSetting::comSetting(const WindowAction &action)
{
    QTimer::singleShot(0, m_window.get(), [this, action] {
        CComSetting *window = ConsoleTestAccess(*m_window).comSettingCommands().comSetting();
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(window->parentWidget(), m_window.get());
        action(*window);
        if (window->isVisible())
            window->done(-1);
    });
    clickButton(&ConsoleTestAccess(*m_window).comButton());
}

QByteArray TestMainWindowComSetting::contentsOf(const QString &name) const
{
    QFile file(m_dir->filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void TestMainWindowComSetting::commandsUseTheWindowsSessionDialogsAndFile()
{
    // The unit is on USB, so the window runs in USB mode and the question comes first.
    m_discovery.usbSerialDriverRegistered = true;
    const SerialPortEntry unitPort =
        ScriptedPortDiscovery::UnitPort(QStringLiteral("ttyACM0"), UnitIdentity::kDescription);
    m_discovery.registered.append(unitPort);
    m_discovery.present.append(unitPort);
    start("COM00,1");
    QVERIFY(ConsoleTestAccess(*m_window).supervisor().usbMode());
    const QString status = ConsoleTestAccess(*m_window).statusLine().text();

    // No: nothing opens and the connection is left alone. A window that opens all
    // the same is ended at once, so the test fails instead of waiting on it.
    bool looked = false;
    QTimer::singleShot(0, m_window.get(), [this, &looked] {
        if (CComSetting *window = ConsoleTestAccess(*m_window).comSettingCommands().comSetting())
            window->done(-1);
        looked = true;
    });
    clickButton(&ConsoleTestAccess(*m_window).comButton());
    QTRY_VERIFY(looked);
    QCOMPARE(m_dialogs.questionTexts(), QStringList{ComSettingText::kUsbPortQuestion});
    QCOMPARE(m_dialogs.questions.constFirst().parent, m_window.get());
    QVERIFY(!ConsoleTestAccess(*m_window).comSettingCommands().comSetting());
    QCOMPARE(ConsoleTestAccess(*m_window).statusLine().text(), status);

    // Yes, then the trace switched on from the popup menu: the window's own session
    // records the unit into the chosen file.
    m_dialogs.answers = {true};
    m_chooser.answer = m_dir->filePath(QStringLiteral("Verbose.txt"));
    comSetting([](CComSetting &window) { window.traceAction()->trigger(); });
    QCOMPARE(m_chooser.owners, QList<QWidget *>{ConsoleTestAccess(*m_window).comSettingCommands().comSetting()});
    QVERIFY(ConsoleTestAccess(*m_window).comSettingCommands().traceOn());
    QVERIFY(ConsoleTestAccess(*m_window).session().isTracing());
    feedFrame(*m_port, 'H', 1, {64});
    feedFrame(*m_port, 'S', 0);
    QTRY_VERIFY_WITH_TIMEOUT(contentsOf(QStringLiteral("Verbose.txt")).startsWith("RX - 0x02,0x53,0x00 -  - 0x55,"),
                             10000);

    // Yes, then a new port: the notice over the main window, and the port written
    // with the window's state.
    m_dialogs.answers = {true};
    comSetting([](CComSetting &window) {
        window.portList()->setCurrentIndex(3);
        clickButton(window.okButton());
    });
    QCOMPARE(m_dialogs.questions.size(), 3);
    QCOMPARE(m_dialogs.toldTexts(), QStringList{ComSettingText::kRestartNotice});
    QCOMPARE(m_dialogs.told.constFirst().parent, m_window.get());
    QCOMPARE(contentsOf(QStringLiteral("orbanex.cfg")), QByteArray("COM03,1"));
}

void TestMainWindowComSetting::newPortTakesEffectAtTheNextStartOnly()
{
    start("COM03,2");
    comSetting([](CComSetting &window) {
        window.portList()->setCurrentIndex(0);
        clickButton(window.okButton());
    });
    QCOMPARE(m_dialogs.toldTexts(), QStringList{ComSettingText::kRestartNotice});
    QCOMPARE(contentsOf(QStringLiteral("orbanex.cfg")), QByteArray("COM00,2"));
    QVERIFY(ConsoleTestAccess(*m_window).IsPortOpen());
    QCOMPARE(QString::fromStdString(m_port->openedPath()), QStringLiteral("/dev/ttyS2"));
    QCOMPARE(ConsoleTestAccess(*m_window).supervisor().portSetting(), PortSetting::Com(3));

    // The next window state is saved with the port still in use, replacing the choice.
    clickButton(&ConsoleTestAccess(*m_window).maximiseButton());
    QCOMPARE(contentsOf(QStringLiteral("orbanex.cfg")),
             QByteArray("COM03,") + QByteArray::number(ConsoleTestAccess(*m_window).windowStateValue()));
}

QTEST_MAIN(TestMainWindowComSetting)
#include "tst_mainwindowcomsetting.moc"
