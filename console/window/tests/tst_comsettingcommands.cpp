// The "Com setting" button's command and the trace switch: the USB question and the restart notice around the COM
// setting window, and the traffic trace switched from its popup menu while a simulated unit talks to the console over a
// pseudo-terminal.
#include "session/DeviceSession.h"
#include "simunit/PtyLine.h"
#include "simunit/SimulatedUnit.h"
#include "supervision/ConfigFile.h"
#include "testing/RecordingEventSink.h"
#include "testing/ScriptedDialogs.h"
#include "testing/ScriptedPortDiscovery.h"
#include "testing/ScriptedTraceFileChooser.h"
#include "widgets/kirobutton.h"
#include "window/ComSetting.h"
#include "window/ComSettingCommands.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>

using namespace orbanex;

namespace {

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The record of a status poll 'S' with flag 0 and no data starts like this; its
// reply is an 'A'.
const QByteArray kStatusRecordStart = QByteArrayLiteral("RX - 0x02,0x53,0x00 -  - 0x55,\r\n\t2,S,0,\r\nTX - 0x");

using WindowAction = std::function<void(CComSetting &)>;

} // namespace

class TestComSettingCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void comSettingCommand_data();
    void comSettingCommand();
    void traceSwitchBeforeAnyWindowDoesNothing();
    void traceSwitchKeepsAnUnsavedPortChoice();
    void traceSwitchThatOpensNoFile_data();
    void traceSwitchThatOpensNoFile();
    void traceRecordsExchangesAndRestartsEmpty();
    void traceSwitchWhileTheSessionStaysBusy_data();
    void traceSwitchWhileTheSessionStaysBusy();
    void saveDialogOffersVerboseTxt_data();
    void saveDialogOffersVerboseTxt();

private:
    // Opens the COM setting window as the "Com setting" button does and, once it
    // is on screen, does `action`; a window left open after it is ended with -1.
    void comSetting(const WindowAction &action);
    void traceSwitchFromMenu();
    std::optional<int> lastResult() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ConfigFile> m_config;
    std::unique_ptr<orbanex::DeviceSession> m_session;
    std::unique_ptr<QWidget> m_mainWindow;
    bool m_usbMode = false;
    int m_windowState = 0;
    std::unique_ptr<ComSettingCommands> m_commands;
    ScriptedPortDiscovery m_discovery;
    ScriptedDialogs m_dialogs;
    ScriptedTraceFileChooser m_chooser;
};

void TestComSettingCommands::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_config = std::make_unique<ConfigFile>(m_dir->filePath(QStringLiteral("orbanex/orbanex.cfg")));
    m_session = std::make_unique<orbanex::DeviceSession>();
    m_mainWindow = std::make_unique<QWidget>();
    m_usbMode = false;
    m_windowState = 0;
    m_dialogs = ScriptedDialogs();
    m_chooser = ScriptedTraceFileChooser();
    m_discovery = ScriptedPortDiscovery();
    m_commands = std::make_unique<ComSettingCommands>(*m_mainWindow, *m_session, *m_config, m_discovery, QString(),
                                                      m_dialogs, m_chooser);
}

void TestComSettingCommands::cleanup()
{
    m_session->ClosePort();
    m_commands.reset();
    m_mainWindow.reset();
    m_session.reset();
    m_config.reset();
    m_dir.reset();
}

void TestComSettingCommands::comSetting(const WindowAction &action)
{
    QTimer::singleShot(0, m_mainWindow.get(), [this, action] {
        CComSetting *window = m_commands->comSetting();
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(window->parentWidget(), m_mainWindow.get());
        action(*window);
        if (window->isVisible())
            window->done(-1);
    });
    m_commands->OnComSetting(m_usbMode, m_windowState);
}

void TestComSettingCommands::traceSwitchFromMenu()
{
    comSetting([](CComSetting &window) { window.traceAction()->trigger(); });
}

std::optional<int> TestComSettingCommands::lastResult() const
{
    if (!m_commands->comSetting())
        return std::nullopt;
    return m_commands->comSetting()->result();
}

void TestComSettingCommands::comSettingCommand_data()
{
    QTest::addColumn<bool>("usbMode");
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<int>("pick"); // -1: the window is closed without OK
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("restartNotice");
    QTest::addColumn<QByteArray>("fileAfter");

    QTest::newRow("COM mode, new port") << false << true << 0 << true << true << QByteArray("COM00,1");
    QTest::newRow("COM mode, same port") << false << true << 1 << true << false << QByteArray("COM01,0");
    // Opening on a fresh system writes the default file; closing adds nothing.
    QTest::newRow("USB mode, Yes, closed without OK") << true << true << -1 << true << false << QByteArray("COM01,0");
    QTest::newRow("USB mode, Yes") << true << true << 3 << true << true << QByteArray("COM03,1");
    QTest::newRow("USB mode, No") << true << false << 3 << false << false << QByteArray("<missing>");
}

void TestComSettingCommands::comSettingCommand()
{
    QFETCH(bool, usbMode);
    QFETCH(bool, answerYes);
    QFETCH(int, pick);
    QFETCH(bool, opened);
    QFETCH(bool, restartNotice);
    QFETCH(QByteArray, fileAfter);

    m_usbMode = usbMode;
    m_windowState = 1;
    m_dialogs.answers = {answerYes};
    if (opened) {
        comSetting([pick](CComSetting &window) {
            if (pick < 0)
                return;
            window.portList()->setCurrentIndex(pick);
            window.okButton()->click();
        });
    } else {
        m_commands->OnComSetting(m_usbMode, m_windowState);
    }

    QCOMPARE(m_dialogs.questionTexts(), usbMode ? QStringList{ComSettingText::kUsbPortQuestion} : QStringList{});
    QCOMPARE(bool(m_commands->comSetting()), opened);
    if (opened)
        QCOMPARE(lastResult(), std::optional<int>(pick < 0 ? -1 : kiro::IDOK));
    QCOMPARE(m_dialogs.toldTexts(), restartNotice ? QStringList{ComSettingText::kRestartNotice} : QStringList{});
    // Both boxes are shown over the main window, not over the COM setting window.
    const QList<ScriptedDialogs::Box> shown = m_dialogs.questions + m_dialogs.told;
    for (const ScriptedDialogs::Box &box : shown)
        QCOMPARE(box.parent, m_mainWindow.get());
    if (restartNotice)
        QCOMPARE(m_dialogs.told.constFirst().icon, ConsoleDialogs::Icon::Information);
    QCOMPARE(contentsOf(m_config->path()), fileAfter);
}

void TestComSettingCommands::traceSwitchBeforeAnyWindowDoesNothing()
{
    m_chooser.answer = m_dir->filePath(QStringLiteral("Verbose.txt"));
    m_commands->OnTraceSwitch();
    QVERIFY(m_chooser.owners.isEmpty());
    QVERIFY(!m_commands->traceOn());
    QVERIFY(!m_session->isTracing());
    QVERIFY(!QFileInfo::exists(*m_chooser.answer));
}

// A port picked and then the trace switched, before OK: the window ends as the switch
// ends it, and the next one opens with that port picked, still unsaved, for OK.
void TestComSettingCommands::traceSwitchKeepsAnUnsavedPortChoice()
{
    m_windowState = 2;
    QVERIFY(!m_config->Write(PortSetting::Com(3), 1));
    traceSwitchFromMenu(); // a switch with nothing picked keeps nothing
    comSetting([](CComSetting &window) {
        QCOMPARE(window.portList()->currentText(), QStringLiteral("03"));
        window.portList()->setCurrentIndex(12);
        window.traceAction()->trigger();
    });
    QCOMPARE(lastResult(), std::optional<int>(kiro::IDCANCEL));
    QCOMPARE(contentsOf(m_config->path()), QByteArray("COM03,1"));

    QString shown;
    comSetting([&shown](CComSetting &window) {
        shown = window.portList()->currentText();
        window.okButton()->click();
    });
    QCOMPARE(shown, QStringLiteral("12"));
    QCOMPARE(lastResult(), std::optional<int>(kiro::IDOK));
    QCOMPARE(contentsOf(m_config->path()), QByteArray("COM12,2"));
    QCOMPARE(m_dialogs.toldTexts(), QStringList{ComSettingText::kRestartNotice});
    QCOMPARE(m_chooser.owners.size(), 2);
}

void TestComSettingCommands::traceSwitchThatOpensNoFile_data()
{
    QTest::addColumn<QString>("chosen"); // empty: the file dialog was cancelled
    QTest::addColumn<bool>("reported");
    QTest::newRow("file dialog cancelled") << QString() << false;
    QTest::newRow("file cannot be created") << QStringLiteral("missing/folder/Verbose.txt") << true;
}

void TestComSettingCommands::traceSwitchThatOpensNoFile()
{
    QFETCH(QString, chosen);
    QFETCH(bool, reported);
    if (!chosen.isEmpty())
        m_chooser.answer = m_dir->filePath(chosen);

    traceSwitchFromMenu();
    // The file dialog and the message are both shown over the COM setting window.
    CComSetting *const shownOver = m_commands->comSetting();
    QCOMPARE(m_chooser.owners, QList<QWidget *>{shownOver});
    QCOMPARE(lastResult(), std::optional<int>(kiro::IDCANCEL));
    QVERIFY(!m_commands->traceOn());
    QVERIFY(!m_session->isTracing());
    // The message names the file and the system's reason.
    QCOMPARE(m_dialogs.toldTexts(),
             reported ? QStringList{QStringLiteral("The trace file %1 could not be created: No such file or directory")
                                        .arg(*m_chooser.answer)}
                      : QStringList{});
    if (reported)
        QCOMPARE(m_dialogs.told.constFirst().parent, shownOver);

    // The next window shows the trace off, and the next switch asks for a file again.
    bool checked = true;
    comSetting([&checked](CComSetting &window) {
        checked = window.traceAction()->isChecked();
        window.traceAction()->trigger();
    });
    QVERIFY(!checked);
    QCOMPARE(m_chooser.owners.size(), 2);
}

void TestComSettingCommands::traceRecordsExchangesAndRestartsEmpty()
{
    simunit::PtyLine line;
    if (!line.open())
        QSKIP(qPrintable(QStringLiteral("no pseudo-terminal for the simulated unit: ") + line.errorText()));
    orbanex::RecordingEventSink events;
    QVERIFY2(m_session->OpenDevice(line.slavePath().toStdString()), qPrintable(m_session->openError().text));
    m_session->setNotifyWindow(&events);
    m_session->StartReader();
    QVERIFY(line.waitForConsole(2000));
    simunit::SimulatedUnit unit(line);
    QCOMPARE(unit.hello(64), simunit::SimulatedUnit::HelloResult::Answered);

    const QString path = m_dir->filePath(QStringLiteral("Verbose.txt"));
    m_chooser.answer = path;

    // On: the file is created and every exchange from now on lands in it.
    traceSwitchFromMenu();
    QPointer<CComSetting> firstWindow = m_commands->comSetting();
    QCOMPARE(lastResult(), std::optional<int>(kiro::IDCANCEL));
    QVERIFY(m_commands->traceOn());
    QCOMPARE(contentsOf(path), QByteArray());
    QVERIFY(unit.status());
    QTRY_VERIFY(contentsOf(path).startsWith(kStatusRecordStart));
    QCOMPARE(contentsOf(path).count("RX - "), 1);

    // Off: the next window shows the check mark; the switch asks for no file.
    bool checked = false;
    comSetting([&checked](CComSetting &window) {
        checked = window.traceAction()->isChecked();
        window.traceAction()->trigger();
    });
    QVERIFY(checked);
    QVERIFY(!firstWindow); // the main window keeps only the last COM setting window
    QCOMPARE(lastResult(), std::optional<int>(kiro::IDCANCEL));
    QVERIFY(!m_commands->traceOn());
    QCOMPARE(m_chooser.owners.size(), 1);
    const QByteArray traced = contentsOf(path);
    QVERIFY(unit.status());
    QTest::qWait(100);
    QCOMPARE(contentsOf(path), traced);

    // On again with the same name: a new, empty file.
    traceSwitchFromMenu();
    QVERIFY(m_commands->traceOn());
    QCOMPARE(m_chooser.owners.size(), 2);
    QCOMPARE(contentsOf(path), QByteArray());
    QVERIFY(unit.status());
    QTRY_VERIFY(contentsOf(path).startsWith(kStatusRecordStart));
    QCOMPARE(contentsOf(path).count("RX - "), 1);
    QVERIFY(m_dialogs.told.isEmpty());

    m_session->ClosePort();
    m_session->setNotifyWindow(nullptr);
}

void TestComSettingCommands::traceSwitchWhileTheSessionStaysBusy_data()
{
    QTest::addColumn<bool>("tracingBefore");
    QTest::newRow("switching on") << false;
    QTest::newRow("switching off") << true;
}

void TestComSettingCommands::traceSwitchWhileTheSessionStaysBusy()
{
    QFETCH(bool, tracingBefore);
    const QString path = m_dir->filePath(QStringLiteral("Verbose.txt"));
    m_chooser.answer = path;
    if (tracingBefore) {
        traceSwitchFromMenu();
        QVERIFY(m_commands->traceOn());
    }
    QFile::remove(path);

    // Another thread holds the session, as a reader stuck in a step would.
    std::promise<void> held;
    std::promise<void> release;
    std::thread holder([this, &held, &release] {
        const auto lock = m_session->lockSession(std::chrono::milliseconds(5000));
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    QLoggingCategory::setFilterRules(QStringLiteral("orbanex.window.warning=true"));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(tracingBefore ? QStringLiteral("^The trace file was not closed")
                                                          : QStringLiteral("^The trace file .* was not opened")));
    traceSwitchFromMenu();
    release.set_value();
    holder.join();
    QLoggingCategory::setFilterRules(QString());

    // The trace stays as it was, the window still ends, and the user is told.
    QCOMPARE(lastResult(), std::optional<int>(kiro::IDCANCEL));
    QCOMPARE(m_commands->traceOn(), tracingBefore);
    QCOMPARE(m_session->isTracing(), tracingBefore);
    QCOMPARE(m_dialogs.toldTexts(),
             QStringList{tracingBefore ? ComSettingText::kTraceNotStopped : ComSettingText::kTraceNotStarted});
    QCOMPARE(m_dialogs.told.constFirst().parent, m_commands->comSetting());
    if (!tracingBefore)
        QVERIFY(!QFileInfo::exists(path));
    m_session->CloseTrace();
}

void TestComSettingCommands::saveDialogOffersVerboseTxt_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("typed");
    QTest::newRow("confirmed") << true << QStringLiteral("Verbose.txt");
    QTest::newRow("bare name gets .txt") << true << QStringLiteral("Verbose");
    QTest::newRow("cancelled") << false << QStringLiteral("Verbose.txt");
}

void TestComSettingCommands::saveDialogOffersVerboseTxt()
{
    QFETCH(bool, confirmed);
    QFETCH(QString, typed);
    QString offered;
    QStringList filters;
    bool dialogAsksItself = true;
    QTimer::singleShot(0, this, [&] {
        QFileDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())));
        offered = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        filters = dialog->nameFilters();
        dialogAsksItself = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        dialog->setDirectory(m_dir->path());
        dialog->selectFile(typed);
        // QFileDialog hides accept(); through QDialog it checks and takes the name.
        QDialog *asDialog = dialog;
        if (confirmed)
            asDialog->accept();
        else
            asDialog->reject();
    });
    SaveDialogTraceFileChooser chooser;
    const std::optional<QString> chosen = chooser.ChooseTraceFile(m_mainWindow.get());

    QCOMPARE(offered, QStringLiteral("Verbose.txt"));
    QCOMPARE(filters, (QStringList{QStringLiteral("(*.txt)"), QStringLiteral("(*.*)")}));
    // The question before replacing is put in plain text after the dialog, never by the dialog.
    QVERIFY(!dialogAsksItself);
    if (confirmed)
        QCOMPARE(chosen, std::optional<QString>(m_dir->filePath(QStringLiteral("Verbose.txt"))));
    else
        QVERIFY(!chosen);
}

QTEST_MAIN(TestComSettingCommands)
#include "tst_comsettingcommands.moc"
