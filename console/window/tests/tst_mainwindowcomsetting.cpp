// The main window passes its USB mode and window state to the COM-setting commands, which use its own session, dialogs,
// trace file chooser and configuration file; a newly chosen port waits for the next start; a named device, from the
// file or the command line, is opened, shown and kept; a running trace shows on the window.
#include "link/SystemError.h"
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

#include <cerrno>
#include <sys/stat.h>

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
    void namedDeviceIsOpenedShownAndKept_data();
    void namedDeviceIsOpenedShownAndKept();
    void runningTraceShowsOnTheWindow();
    void fileNamingAPipeIsRefusedAtOnce();

private:
    // Starts the window on the configuration `config`; the port is the in-memory
    // one unless `systemPort` asks for the system's serial port.
    void start(const QByteArray &config, const QString &deviceOverride = {}, bool systemPort = false);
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

void TestMainWindowComSetting::start(const QByteArray &config, const QString &deviceOverride, bool systemPort)
{
    QFile file(m_dir->filePath(QStringLiteral("orbanex.cfg")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(config) == config.size());
    file.close();
    std::unique_ptr<orbanex::SerialPort> port;
    if (systemPort) {
        port = orbanex::makeTermiosPort();
    } else {
        auto memory = std::make_unique<orbanex::MemoryPort>();
        memory->setReadTimeout(std::chrono::milliseconds(5));
        m_port = memory.get();
        port = std::move(memory);
    }
    ConsoleContext context{std::move(port), m_discovery, m_hotplug, m_dialogs, ConfigFile(file.fileName()),
                           deviceOverride};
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

void TestMainWindowComSetting::namedDeviceIsOpenedShownAndKept_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("deviceOverride");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("shown");       // the COM setting window's choice
    QTest::addColumn<QByteArray>("portKept"); // what the file keeps when the window state is saved

    QTest::newRow("named device in the file")
        << QByteArray("/dev/ttyUSB1,2") << QString() << "/dev/ttyUSB1"
        << QStringLiteral("/dev/ttyUSB1 \u2014 CP2102 USB to UART") << QByteArray("/dev/ttyUSB1,");
    QTest::newRow("--device over a number") << QByteArray("COM01,2") << QStringLiteral("/dev/pts/9") << "/dev/pts/9"
                                            << "/dev/pts/9" << QByteArray("COM01,");
    QTest::newRow("--device over a named device")
        << QByteArray("/dev/ttyUSB1,2") << QStringLiteral("/dev/pts/9") << "/dev/pts/9"
        << "/dev/pts/9" << QByteArray("/dev/ttyUSB1,");
}

void TestMainWindowComSetting::namedDeviceIsOpenedShownAndKept()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, deviceOverride);
    QFETCH(QString, opened);
    QFETCH(QString, shown);
    QFETCH(QByteArray, portKept);

    SerialPortEntry adapter;
    adapter.portName = QStringLiteral("ttyUSB1");
    adapter.systemLocation = QStringLiteral("/dev/ttyUSB1");
    adapter.description = QStringLiteral("CP2102 USB to UART");
    m_discovery.present.append(adapter);
    start(config, deviceOverride);
    QVERIFY(ConsoleTestAccess(*m_window).IsPortOpen());
    QCOMPARE(QString::fromStdString(m_port->openedPath()), opened);

    // The window opens on the device in use; OK without a change writes nothing.
    QString choice;
    comSetting([&choice](CComSetting &window) {
        choice = window.portList()->currentText();
        clickButton(window.okButton());
    });
    QCOMPARE(choice, shown);
    QCOMPARE(contentsOf(QStringLiteral("orbanex.cfg")), config);
    QVERIFY(m_dialogs.told.isEmpty());

    clickButton(&ConsoleTestAccess(*m_window).maximiseButton());
    QCOMPARE(contentsOf(QStringLiteral("orbanex.cfg")),
             portKept + QByteArray::number(ConsoleTestAccess(*m_window).windowStateValue()));
}

// While the trace runs, the title and the top band's stripe name its file.
void TestMainWindowComSetting::runningTraceShowsOnTheWindow()
{
    start("COM01,2");
    const auto stripeHasText = [this] {
        const QImage band = m_window->grab(QRect(330, 6, 200, 17)).toImage();
        for (int y = 0; y < band.height(); ++y) {
            for (int x = 0; x < band.width(); ++x) {
                if (band.pixelColor(x, y) != QColor(255, 128, 64))
                    return true;
            }
        }
        return false;
    };
    QCOMPARE(m_window->windowTitle(), COrbanexNewDlg::kWindowText);
    QVERIFY(!stripeHasText());

    m_chooser.answer = m_dir->filePath(QStringLiteral("Verbose.txt"));
    comSetting([](CComSetting &window) { window.traceAction()->trigger(); });
    QVERIFY(ConsoleTestAccess(*m_window).comSettingCommands().traceOn());
    QCOMPARE(m_window->windowTitle(), QStringLiteral("ORBANEX \u2013 Verbose debug output to Verbose.txt"));
    QVERIFY(stripeHasText());

    comSetting([](CComSetting &window) { window.traceAction()->trigger(); });
    QVERIFY(!ConsoleTestAccess(*m_window).comSettingCommands().traceOn());
    QCOMPARE(m_window->windowTitle(), COrbanexNewDlg::kWindowText);
    QVERIFY(!stripeHasText());
}

// A file naming something that is no serial device (here a named pipe, which
// opening could block on) gets the error at once, and nothing stays open.
void TestMainWindowComSetting::fileNamingAPipeIsRefusedAtOnce()
{
    const QString pipe = m_dir->filePath(QStringLiteral("not-a-port"));
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    start(pipe.toUtf8() + ",2", {}, true);
    QCOMPARE(
        m_dialogs.toldTexts(),
        QStringList{QStringLiteral("Error opening %1:\n%2").arg(pipe, orbanex::SystemError::fromCode(ENOTTY).text)});
    QVERIFY(!ConsoleTestAccess(*m_window).IsPortOpen());
}

QTEST_MAIN(TestMainWindowComSetting)
#include "tst_mainwindowcomsetting.moc"
