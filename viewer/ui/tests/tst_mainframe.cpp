// Protects the main window's Open, Export CSV, Export plot and layouts: titles, failures named with their cause, the
// previous log kept, files replaced only whole, exports in the background, the folders and the layout remembered
// between runs.
#include "../../core/tests/logfixture.h"
#include "../../core/tests/samplefixture.h"
#include "logscope_core/csvexport.h"
#include "logscope_core/linesettings.h"
#include "logscope_core/sessionfile.h"
#include "logscope_core/viewlayout.h"
#include "logscope_ui/cderiveddlg.h"
#include "logscope_ui/ckeysdlg.h"
#include "logscope_ui/clineopt.h"
#include "logscope_ui/clogscopeview.h"
#include "logscope_ui/clogsdlg.h"
#include "logscope_ui/cmainframe.h"
#include "logscope_ui/cmarkersdlg.h"
#include "logscope_ui/coverviewstrip.h"
#include "logscope_ui/cvaluedlg.h"
#include "logscope_ui/fileprompts.h"
#include "logscope_ui/graphpainter.h"
#include "logscope_ui/plotexport.h"
#include "logscope_ui/recentlogsmenu.h"
#include "safefile_testing/FullDisk.h"
#include "safefile_testing/OpenWatch.h"
#include "suite/version.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace logscope;

namespace {

// Answers the main window's questions from queues instead of dialogs, so a test runs without a
// user. Each call takes the first entry of its queue; an empty queue gives a null string, which
// stands for Cancel. Folders and paths offered by the window are recorded for the test to compare.
// The window goes on using this object after construction, so a test declares it before the frame
// and it is destroyed after it.
class ScriptedPrompts : public FilePrompts {
public:
    QStringList openAnswers;
    QStringList saveAnswers;
    // Shared by layoutToOpen and layoutToSave: the entries must be queued in the order the test
    // saves and loads.
    QStringList layoutAnswers;
    // One queue for opening and saving, as with layouts.
    QStringList sessionAnswers;
    // Taken by markerNote. An empty queue means the note was cancelled, while an empty string in
    // the queue would be a note without text.
    QStringList noteAnswers;
    // Messages in the order shown. Most tests compare their number as well, so an extra message
    // fails them.
    QStringList errors;
    QStringList openFolders;  // the folder each open dialog was shown in
    QStringList offeredPaths; // what each save dialog offered
    // Counts the CSV questions alone; layout and session questions leave it as it is.
    int saveQuestions = 0;

    // The folder is recorded before the answer is looked up, so a cancelled dialog still shows
    // where it would have started.
    QString logToOpen(QWidget *, const QString &folder) override
    {
        openFolders << folder;
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    QString csvToSave(QWidget *, const QString &proposedPath) override
    {
        ++saveQuestions;
        offeredPaths << proposedPath;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    QString layoutToOpen(QWidget *, const QString &folder) override
    {
        openFolders << folder;
        return layoutAnswers.isEmpty() ? QString() : layoutAnswers.takeFirst();
    }
    QString layoutToSave(QWidget *, const QString &proposedPath) override
    {
        offeredPaths << proposedPath;
        return layoutAnswers.isEmpty() ? QString() : layoutAnswers.takeFirst();
    }
    QString sessionToOpen(QWidget *, const QString &folder) override
    {
        openFolders << folder;
        return sessionAnswers.isEmpty() ? QString() : sessionAnswers.takeFirst();
    }
    QString sessionToSave(QWidget *, const QString &proposedPath) override
    {
        offeredPaths << proposedPath;
        return sessionAnswers.isEmpty() ? QString() : sessionAnswers.takeFirst();
    }
    // Returns an optional and not a bare string, because an empty note and a cancelled one have to
    // be told apart.
    std::optional<QString> markerNote(QWidget *, const QString &) override
    {
        return noteAnswers.isEmpty() ? std::nullopt : std::optional<QString>(noteAnswers.takeFirst());
    }
    void showError(QWidget *, const QString &message) override { errors << message; }
};

QByteArray readAll(const QString &path)
{
    // A file that cannot be opened reads as empty, just like a file of no bytes. Where the
    // difference matters a test asks QFile::exists as well.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // WriteOnly cuts an existing file to nothing first. The bytes are flushed when the QFile goes
    // out of scope, so the file is complete when the function returns.
    QFile file(path);
    // QVERIFY returns from the function it stands in. A failure here marks the test as failed but
    // does not end the calling test.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The log is read in the background; the window shows it once the read is done.
void openAndWait(CMainFrame &frame)
{
    // Takes the next entry of the prompts' openAnswers. With none queued the choice counts as
    // cancelled, no read starts and the wait below ends at once.
    frame.openLog();
    // The macro runs the event loop between its checks, so the window can take in what the
    // background read delivers; a plain loop on isOpening would not let it.
    QTRY_VERIFY_WITH_TIMEOUT(!frame.isOpening(), 20000);
}

// The window at a size of its own, on screen, with the log read: as a plot is taken of it.
void showAndOpen(CMainFrame &frame)
{
    // Sized before it is shown, so the viewport has its width and height before the log arrives
    // and a picture is compared with it.
    frame.resize(800, 600);
    frame.show();
    openAndWait(frame);
}

// The export is written in the background; the file is complete once it is done.
void exportAndWait(CMainFrame &frame)
{
    // Takes the next entry of saveAnswers. A cancelled or refused export never sets isExporting,
    // and the wait is over at once.
    frame.exportCsv();
    QTRY_VERIFY_WITH_TIMEOUT(!frame.isExporting(), 20000);
}

// Opens the logs, the first shown and the others beside it, once all are read.
void openAllAndWait(CMainFrame &frame, const QStringList &logs)
{
    frame.openFiles(logs);
    // The count is waited for as well as the end of reading. A log that fails to open therefore
    // makes this time out after 20 seconds; a test that expects such a failure has to wait by
    // itself.
    QTRY_VERIFY_WITH_TIMEOUT(!frame.isOpening() && frame.document().logCount() == logs.size(), 20000);
}

// A log of `records` records, all with road speed 0 but record `event`, which has 99.
QByteArray logWithEvent(int records, int event)
{
    // Records are a second apart, so the event lies `event` seconds into the log. An index outside
    // 0 to records - 1 gives a log without an event.
    QList<QByteArray> all;
    for (int i = 0; i < records; ++i)
        all << RecordBuilder().byte(2, quint8(i == event ? 99 : 0)).bytes();
    return logFile(all);
}

// The values panel's line of a channel, its name and " = " left out.
QByteArray panelLine(const CMainFrame &frame, const QByteArray &panelName)
{
    // A panel line starts with the name padded to 16 characters and " = ", 19 characters together.
    // For "Road speed       = 10\r" the rest is "10\r", and trimming takes off the carriage return
    // that splitting at '\n' leaves. With several logs the blanks between the columns stay in the
    // result. The first line that starts with the name wins.
    for (const QByteArray &line : frame.view()->valuePanel()->panelText().split('\n'))
        if (line.startsWith(panelName))
            return line.mid(19).trimmed();
    // A name the panel does not have gives an empty array, the same as a channel without a value
    // at the cursor.
    return {};
}

// Road speed of record i is i % 200: several read blocks long.
QByteArray longLog(int records)
{
    // The remainder stays below 200 and so fits the single byte that holds road speed. It also
    // lets a test work out the value of any record, for example 156 for record 49156.
    QList<QByteArray> all;
    for (int i = 0; i < records; ++i)
        all << RecordBuilder().byte(2, quint8(i % 200)).bytes();
    return logFile(all);
}

} // namespace

// Qt Test runs the private slots in the order declared: initTestCase once, then init before each
// test and before each row of a `_data` table. The tests share one folder and one settings file.
// Init resets only m_log and the remembered folders and layout, so a test that depends on another
// setting, such as the recent logs, has to clear it itself.
class TstMainFrame : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void menuAndTitleAtStart();
    void keysAndMouseWindowListsTheGestures();
    void openDialogStartsBesideTheShownLog();
    void derivedChannelsAreCheckedAsTypedAndExported();
    void openShowsTheLog();
    void openRunsInTheBackgroundWithProgress();
    void cancelledReadKeepsThePreviousLog();
    void failedOpenKeepsThePreviousLog();
    void markupInANameIsShownAsText();
    void cancelledOpenChangesNothing();
    void openByNameAsksNothing();
    void droppedLogOpens();
    void recentHoldsTheLastFiveLogs();
    void toolWindowsOpenOverTheMainWindowWhereLastLeft();
    void exportReplacesTheWholeFile();
    void rangeExportHoldsTheFullExportsLines_data();
    void rangeExportHoldsTheFullExportsLines();
    void exportWithoutWindowMatchesTheMenuExport();
    void exportOfEmptyLogSaysSo_data();
    void exportOfEmptyLogSaysSo();
    void failedExportIsReported_data();
    void failedExportIsReported();
    void panelShowsCommasAfterExport();
    void lanesActionFollowsTheView();
    void plotExportWritesTheGraph_data();
    void plotExportWritesTheGraph();
    void plotOnAFullDiskGivesTheSystemsReason_data();
    void plotOnAFullDiskGivesTheSystemsReason();
    void failedPlotExportIsReported();
    void exportRunsInTheBackgroundAndCancelKeepsTheOldFile();
    void dialogsOfferTheLogsNameAndTheLastFolders();
    void nameStartingWithAColonIsOfferedBesideTheLog();
    void layoutSavedAndLoaded();
    void damagedLayoutIsRefusedAndChangesNothing_data();
    void damagedLayoutIsRefusedAndChangesNothing();
    void lastLayoutComesBackAtTheNextStart();
    void quitClosesTheWindow();
    void valuesPanelShowsEveryRowWithTwoCursors();
    void errorMessageShowsANameAsPlainText();
    void addedLogsShareTheTimeAxis();
    void alignAtCursorsLinesUpTheEvents_data();
    void alignAtCursorsLinesUpTheEvents();
    void sessionRoundTripRestoresTheView();
    void refusedSessionChangesNothing_data();
    void refusedSessionChangesNothing();
    void missingLogOfASessionIsNamed();
    void markersAddedEditedAndRemoved();
    void draggingALogsLabelInTheOverviewShiftsIt();
    void aLogThatCannotBeReadLeavesTheOthersToOpen();
    void plotWithoutWindowDrawsTheChosenChannels_data();
    void plotWithoutWindowDrawsTheChosenChannels();

private:
    // One folder for the whole run, removed with the test object. Files stay from test to test: a
    // test writes what it reads, and names such as missing.fu1 must not be created by any of them.
    QTemporaryDir m_dir;
    // Path of the three-record log that init writes anew before each test and data row, so a test
    // may overwrite the file.
    QString m_log;
};

void TstMainFrame::initTestCase()
{
    // Has to come before the first QSettings is made, since the location of its file is decided
    // then.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QSettings settings(QStringLiteral("orbanex"), QStringLiteral("logscope"));
    // Stands before clear() on purpose: if the settings file were not the test one, the function
    // returns here, the user's own settings stay, and Qt Test runs none of the tests.
    QVERIFY2(settings.fileName().contains(QStringLiteral(".qttest")), qPrintable(settings.fileName()));
    settings.clear();
}

void TstMainFrame::init()
{
    // Each test starts as a first run: no folders remembered, no last layout.
    QSettings settings(QStringLiteral("orbanex"), QStringLiteral("logscope"));
    // Removing a group takes all its keys with it, so "layout" also drops "layout/last", from
    // which a new window would restore its view.
    settings.remove(QStringLiteral("folders"));
    settings.remove(QStringLiteral("layout"));
    m_log = m_dir.filePath(QStringLiteral("run1.fu1"));
    QList<QByteArray> records;
    // Road speed is 0, 10 and 20, and word 61 makes the battery voltage 12.345. Tests all over the
    // file expect these numbers.
    for (int i = 0; i < 3; ++i)
        records << RecordBuilder().byte(2, quint8(10 * i)).word(61, 12345).word(3, 2732).bytes();
    // The extra "xy" gives no further sample: openShowsTheLog still counts three.
    writeFile(m_log, logFile(records, "xy"));
}

// Pins the menus, shortcuts and start state of a window with no log. Several other tests reach a
// menu or an entry by its position, so a change in the order shows here first.
void TstMainFrame::menuAndTitleAtStart()
{
    ScriptedPrompts prompts;
    CMainFrame frame(prompts);
    QCOMPARE(frame.windowTitle(), QStringLiteral("Logscope"));
    QStringList menus;
    // Collects each menu as its title, a colon and the entries joined by commas. A separator has
    // no text and so appears as an empty entry, the ",," in the expected strings.
    for (QAction *menu : frame.menuBar()->actions()) {
        QStringList items;
        for (QAction *item : menu->menu()->actions())
            items << item->text();
        menus << menu->text() + ": " + items.join(u',');
    }
    // The whole structure is compared at once: an entry added, renamed or moved anywhere in the
    // menu bar has to be changed here too.
    QCOMPARE(menus,
             QStringList({"&File: Open…,Add log…,Recent,Export CSV…,Export range…,Export plot…,"
                          "Export plot of whole log…,,Save layout…,Load layout…,Save session…,Open session…,,Quit",
                          "&View: Time axis,Legend,,Whole log,Zoom to cursors,Align at cursors,Add marker…,Lanes",
                          "Windows: Line options,Absolute values,Derived channels…,Logs…,Markers…",
                          "?: User guide,Keys and mouse,,info…"}));
    // The information names the version --version prints, and nothing else.
    QCOMPARE(CMainFrame::infoText(), QStringLiteral("Logscope " SUITE_VERSION));
    const QList<QAction *> file = frame.menuBar()->actions()[0]->menu()->actions();
    QCOMPARE(file[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    QCOMPARE(file.last()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
    QVERIFY(!frame.windowIcon().pixmap(32, 32).isNull()); // the installed program icon
    // Even without a log the label reads second 1, matching the cursor, which openShowsTheLog
    // finds on sample 1 after a first open.
    QCOMPARE(frame.timeLabel()->text(), QStringLiteral("Time = 00:00:01"));

    for (QAction *shown : {frame.timeAxisAction(), frame.legendAction()})
        QVERIFY(shown->isCheckable() && shown->isChecked());
    // Switched off one after the other, so the check in between shows that the time axis action
    // leaves the legend alone.
    frame.timeAxisAction()->trigger();
    QVERIFY(!frame.view()->timeAxisShown() && frame.view()->legendShown());
    frame.legendAction()->trigger();
    QVERIFY(!frame.view()->legendShown());

    QVERIFY(frame.lineOptionsAction()->isCheckable());
    frame.lineOptionsAction()->trigger();
    QVERIFY(frame.lineOptionsAction()->isChecked());
    // Closed from the window's own side this time: the menu's tick has to follow the window, not
    // just the other way round.
    frame.view()->lineOptions()->close();
    QVERIFY(!frame.lineOptionsAction()->isChecked());
}

void TstMainFrame::openShowsTheLog()
{
    ScriptedPrompts prompts;
    prompts.openAnswers << m_log;
    CMainFrame frame(prompts);
    openAndWait(frame);
    QVERIFY2(prompts.errors.isEmpty(), qPrintable(prompts.errors.join(u'\n')));
    QCOMPARE(frame.document().sampleCount(), 3);
    QCOMPARE(frame.windowTitle(), QStringLiteral("Logscope - run1.fu1"));
    // Channel 0 is road speed, and record 2 was written with 10 * 2.
    QCOMPARE(frame.document().sample(2)[0], qint16(20));
    // The cursor starts on sample 1, hence the road speed of 10 in the panel below and not 0.
    QCOMPARE(frame.view()->cursorIndex(), 1);
    // With a single log and one cursor the panel has no heading line, so the first channel comes
    // first.
    QVERIFY(frame.view()->valuePanel()->panelText().startsWith("Road speed       = 10\r\n"));
}

// Follows one read from start to end: busy state and status bar at once, the old title until the
// read is complete, and a progress that climbs to 100.
void TstMainFrame::openRunsInTheBackgroundWithProgress()
{
    const QString path = m_dir.filePath(QStringLiteral("long.fu1"));
    // 49157 records: long enough for several progress steps, and with five left over past a
    // multiple of 16384, so an incomplete last stretch is read as well.
    writeFile(path, longLog(3 * 16384 + 5));
    ScriptedPrompts prompts;
    CMainFrame frame(prompts);
    // Attached before the read starts, so that no early step is missed.
    QSignalSpy progress(frame.openProgress(), &QProgressBar::valueChanged);
    frame.openFile(path);
    QVERIFY(frame.isOpening());
    // The frame is never shown in this test, so isVisible would be false for every child.
    // isVisibleTo asks whether the bar would be seen if the frame were.
    QVERIFY(frame.statusBar()->isVisibleTo(&frame));
    QCOMPARE(frame.windowTitle(), QStringLiteral("Logscope")); // nothing shown before the read is complete
    QTRY_VERIFY_WITH_TIMEOUT(!frame.isOpening(), 20000);

    QVERIFY2(prompts.errors.isEmpty(), qPrintable(prompts.errors.join(u'\n')));
    QVERIFY(!frame.statusBar()->isVisibleTo(&frame));
    QCOMPARE(frame.document().sampleCount(), 3 * 16384 + 5);
    // The last record, number 49156, has road speed 156. A lost or shifted block would give
    // another value.
    QCOMPARE(frame.document().sample(3 * 16384 + 4)[0], qint16((3 * 16384 + 4) % 200));
    QCOMPARE(frame.windowTitle(), QStringLiteral("Logscope - long.fu1"));
    QVERIFY(progress.size() >= 2);
    // Compares neighbouring steps, so a progress that ever falls back fails even when it ends at
    // 100.
    for (qsizetype i = 1; i < progress.size(); ++i)
        QVERIFY(progress[i].at(0).toInt() > progress[i - 1].at(0).toInt());
    QCOMPARE(progress.last().at(0).toInt(), 100);
}

void TstMainFrame::cancelledReadKeepsThePreviousLog()
{
    const QString big = m_dir.filePath(QStringLiteral("big.fu1"));
    // 65536 records against the three of the log already open: the sample count tells which of the
    // two is shown.
    writeFile(big, longLog(4 * 16384));
    ScriptedPrompts prompts;
    prompts.openAnswers << m_log;
    CMainFrame frame(prompts);
    openAndWait(frame);

    frame.openFile(big);
    // Clicked straight after openFile, without a turn of the event loop between them, so the read
    // cannot have been shown before the cancel.
    frame.findChild<QPushButton *>(QStringLiteral("cancelOpen"))->click();
    // No waiting here: the cancel has to take effect within the click itself.
    QVERIFY(!frame.isOpening());
    QVERIFY(!frame.statusBar()->isVisibleTo(&frame));
    QCOMPARE(frame.document().sampleCount(), 3);
    QCOMPARE(frame.windowTitle(), QStringLiteral("Logscope - run1.fu1"));

    // Another open after the cancel shows that log, never the abandoned one.
    const QString other = m_dir.filePath(QStringLiteral("other.fu1"));
    // Seven records, a count neither of the other logs has.
    writeFile(other, longLog(7));
    // The second open follows while the first read is still running, this time without Cancel. The
    // later request has to win, however the two reads end.
    frame.openFile(big);
    frame.openFile(other);
    QTRY_VERIFY_WITH_TIMEOUT(!frame.isOpening(), 20000);
    QCOMPARE(frame.document().sampleCount(), 7);
    QCOMPARE(frame.windowTitle(), QStringLiteral("Logscope - other.fu1"));
    QVERIFY(prompts.errors.isEmpty());
}

// Three ways an open can fail after a good one: a missing file, a folder and a named pipe. Each
// must give one message and leave the shown log, its values and the title alone.
void TstMainFrame::failedOpenKeepsThePreviousLog()
{
    ScriptedPrompts prompts;
    const QString missing = m_dir.filePath(QStringLiteral("missing.fu1"));
    const QString pipe = m_dir.filePath(QStringLiteral("pipe.fu1"));
    // mkfifo fails if the name exists already, so the pipe is made once, in a test without data
    // rows.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Four answers for the four openAndWait calls below, taken in this order.
    prompts.openAnswers << m_log << missing << m_dir.path() << pipe;
    CMainFrame frame(prompts);
    openAndWait(frame);
    openAndWait(frame);
    openAndWait(frame); // a folder cannot be read as a log
    openAndWait(frame); // a named pipe is refused at once instead of waiting for a writer
    QCOMPARE(prompts.errors.size(), 3);
    QVERIFY2(prompts.errors[0].contains(missing), qPrintable(prompts.errors[0]));
    // The same failing open is made here to get the system's own wording, so the expected reason
    // is not tied to one text or language.
    QFile probe(missing);
    QVERIFY(!probe.open(QIODevice::ReadOnly));
    QVERIFY2(prompts.errors[0].contains(probe.errorString()), qPrintable(prompts.errors[0]));
    QVERIFY2(prompts.errors[1].contains(m_dir.path()), qPrintable(prompts.errors[1]));
    QCOMPARE(prompts.errors[2], QStringLiteral("Cannot open \"%1\": Not a regular file.").arg(pipe));
    QCOMPARE(frame.document().sampleCount(), 3);
    // A value is checked along with the count, since the samples themselves must have survived and
    // not only their number.
    QCOMPARE(frame.document().sample(1)[0], qint16(10));
    QCOMPARE(frame.windowTitle(), QStringLiteral("Logscope - run1.fu1"));
}

// A pipe named like markup: the status bar shows the name as written and reads no
// file the markup points at, and the pipe is refused at once.
void TstMainFrame::markupInANameIsShownAsText()
{
    const QString bait = m_dir.filePath(QStringLiteral("bait.png"));
    // The bait has to exist: if the label did follow the markup, there must be a file whose
    // opening can be noticed.
    writeFile(bait, "");
    // A file name cannot contain '/', so the slashes of the bait's path are written as %2F, which
    // a reader of the URL would turn back.
    const QString name = QStringLiteral("<img src=file:%1>.fu1").arg(QString(bait).replace(u'/', QLatin1String("%2F")));
    const QString pipe = m_dir.filePath(name);
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Set up after the bait is written, so that the test's own opening of the file is not counted.
    safefile::testing::OpenWatch watch(bait);
    QVERIFY(watch.isValid());
    ScriptedPrompts prompts;
    prompts.openAnswers << pipe;
    CMainFrame frame(prompts);
    frame.show();
    openAndWait(frame);

    QLabel *opening = nullptr;
    // The label is found by the start of its text. It keeps the last text after the pipe was
    // refused, so it can still be examined now.
    for (QLabel *label : frame.statusBar()->findChildren<QLabel *>()) {
        if (label->text().startsWith(QStringLiteral("Opening")))
            opening = label;
    }
    QVERIFY(opening);
    QCOMPARE(opening->text(), QStringLiteral("Opening ") + name);
    // Asking for the size makes the label lay out its text; were it taken for rich text, the image
    // would be looked up at this point.
    opening->sizeHint(); // laid out as the status bar lays it out when shown
    QVERIFY(!watch.opened());
    QCOMPARE(prompts.errors, QStringList{QStringLiteral("Cannot open \"%1\": Not a regular file.").arg(pipe)});
}

// The command line's "logscope FILE" path: no chooser, the same reading and reporting.
void TstMainFrame::openByNameAsksNothing()
{
    ScriptedPrompts prompts;
    // Queued only as a trap: the entry must still be there at the end, which shows that openFile
    // asked no question.
    prompts.openAnswers << m_dir.filePath(QStringLiteral("never-asked.fu1"));
    CMainFrame frame(prompts);
    frame.openFile(m_log);
    // Waits for the title directly, because the title changes once the read is complete.
    QTRY_COMPARE(frame.windowTitle(), QStringLiteral("Logscope - run1.fu1"));
    QVERIFY2(prompts.errors.isEmpty(), qPrintable(prompts.errors.join(u'\n')));
    QCOMPARE(frame.document().sampleCount(), 3);
    QCOMPARE(frame.view()->cursorIndex(), 1);

    const QString missing = m_dir.filePath(QStringLiteral("missing.fue"));
    frame.openFile(missing);
    // The failure is also reported from the background, so the message is waited for. The title
    // check after it then shows that the first log stayed.
    QTRY_COMPARE(prompts.errors.size(), 1);
    QVERIFY2(prompts.errors[0].contains(missing), qPrintable(prompts.errors[0]));
    QCOMPARE(frame.windowTitle(), QStringLiteral("Logscope - run1.fu1"));
    // The trap is untouched: neither the good nor the failing open took an answer.
    QCOMPARE(prompts.openAnswers.size(), 1);
}

// No answer is queued, so the dialog counts as cancelled; nothing may be read, reported or
// retitled.
void TstMainFrame::cancelledOpenChangesNothing()
{
    ScriptedPrompts prompts;
    CMainFrame frame(prompts);
    openAndWait(frame);
    QVERIFY(prompts.errors.isEmpty());
    // The capacity of a document into which no log has been read; a started read would have been
    // free to change it.
    QCOMPARE(frame.document().sampleCapacity(), 100);
    QCOMPARE(frame.windowTitle(), QStringLiteral("Logscope"));
}

void TstMainFrame::droppedLogOpens()
{
    ScriptedPrompts prompts;
    CMainFrame frame(prompts);
    QVERIFY(frame.acceptDrops());
    // Plays a drag as Qt delivers it: the drop is sent only if the enter event was accepted. The
    // result tells whether the window took the drag. The mime data lives on the stack, which is
    // enough because sendEvent returns after the event is handled.
    auto drag = [&frame](const QList<QUrl> &urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&frame, &drop);
        return true;
    };
    // A web address alone has no local file to open, so the drag is refused before any drop.
    QVERIFY(!drag({QUrl(QStringLiteral("https://example.org/run1.fu1"))}));
    // One local file among the addresses is enough, even when it is not the first.
    QVERIFY(drag({QUrl(QStringLiteral("https://example.org/x")), QUrl::fromLocalFile(m_log)}));
    QVERIFY(frame.isOpening()); // read in the background like any other open
    QTRY_VERIFY_WITH_TIMEOUT(!frame.isOpening(), 20000);
    QVERIFY(prompts.errors.isEmpty());
    QCOMPARE(frame.document().sampleCount(), 3);
    QCOMPARE(frame.windowTitle(), QStringLiteral("Logscope - run1.fu1"));
}

// Covers the list's length, its order, the lack of duplicates and its life beyond one window, then
// the menu built from it and a log that has been deleted.
void TstMainFrame::recentHoldsTheLastFiveLogs()
{
    // Init leaves this key alone, and nearly every other test opens logs, so the list is emptied
    // here.
    QSettings(QStringLiteral("orbanex"), QStringLiteral("logscope")).remove(QStringLiteral("recentLogs"));
    QStringList paths;
    for (int i = 0; i < 6; ++i) {
        paths << m_dir.filePath(QStringLiteral("recent%1.fu1").arg(i));
        // Log i has i + 1 records, so the sample count says later which one was opened.
        writeFile(paths.last(), longLog(i + 1));
    }
    ScriptedPrompts prompts;
    {
        // The inner block ends this window's life before the next one is built, as between two
        // runs of the program.
        CMainFrame frame(prompts);
        for (const QString &path : paths) {
            frame.openFile(path);
            QTRY_VERIFY_WITH_TIMEOUT(!frame.isOpening(), 20000);
        }
        frame.openFile(m_dir.filePath(QStringLiteral("missing.fu1"))); // a failed open is no recent log
        QTRY_VERIFY_WITH_TIMEOUT(!frame.isOpening(), 20000);
        frame.openFile(paths[2]); // reopened: back on top, listed once
        QTRY_VERIFY_WITH_TIMEOUT(!frame.isOpening(), 20000);
    }
    QCOMPARE(prompts.errors.size(), 1);

    // The next run offers them, most recent first.
    CMainFrame frame(prompts);
    // Opening 0 to 5 leaves 5, 4, 3, 2, 1, as only five are kept and 0 drops out. The missing file
    // adds nothing. Opening 2 again moves it to the front: 2, 5, 4, 3, 1.
    const QStringList expected{paths[2], paths[5], paths[4], paths[3], paths[1]};
    QCOMPARE(frame.recentLogs()->logs(), expected);
    QMenu *recent = frame.menuBar()->actions()[0]->menu()->actions()[2]->menu(); // after Open and Add log
    QVERIFY(recent);
    QCOMPARE(recent->actions().size(), 5);
    // The entry carries its place as a keyboard mnemonic, counted from 1, so index 1 is "&2".
    QCOMPARE(recent->actions()[1]->text(), QStringLiteral("&2 ") + paths[5]);
    // Chooses paths[5], which has six records. It moves to the top and the order becomes 5, 2, 4,
    // 3, 1.
    recent->actions()[1]->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!frame.isOpening(), 20000);
    QCOMPARE(frame.document().sampleCount(), 6);
    QCOMPARE(frame.recentLogs()->logs().first(), paths[5]);

    // A log deleted since is dropped from the list with a message when chosen; the log shown stays.
    QVERIFY(QFile::remove(paths[4]));
    // The menu is asked for its actions again because the order has changed: index 2 is now
    // paths[4], the file just deleted.
    recent->actions()[2]->trigger();
    // The missing file is noticed before a read begins, so there is nothing to wait for.
    QVERIFY(!frame.isOpening());
    QCOMPARE(prompts.errors.size(), 2);
    QVERIFY2(prompts.errors.last().contains(paths[4]), qPrintable(prompts.errors.last()));
    // Only the deleted log is gone; the rest keep their order.
    QCOMPARE(frame.recentLogs()->logs(), QStringList({paths[5], paths[2], paths[3], paths[1]}));
    QCOMPARE(recent->actions().size(), 4);
    QCOMPARE(frame.document().sampleCount(), 6);
}

void TstMainFrame::toolWindowsOpenOverTheMainWindowWhereLastLeft()
{
    ScriptedPrompts prompts;
    // Left of and above the main window, which is placed at (100, 50), so this cannot be mistaken
    // for a first position chosen over that window.
    const QPoint moved(30, 40);
    {
        CMainFrame frame(prompts);
        frame.setGeometry(100, 50, 640, 480);
        frame.show();
        // Frame geometries include the window's border and title, which are settled only once the
        // window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.lineOptionsAction()->trigger();
        frame.view()->showValues();
        QWidget *options = frame.view()->lineOptions();
        QWidget *values = frame.view()->valuePanel();
        QTRY_VERIFY(options->isVisible() && values->isVisible());
        QVERIFY(frame.frameGeometry().intersects(options->frameGeometry()));
        QVERIFY(frame.frameGeometry().intersects(values->frameGeometry()));
        // Both are opened without a remembered position of this test's choosing, and neither may
        // cover the other.
        QVERIFY(!options->frameGeometry().intersects(values->frameGeometry()));
        QVERIFY(options->frameGeometry().top() > frame.frameGeometry().top()); // below the menu bar
        // The legend is drawn in the graph's top-right corner; Line options opens clear of it, on the left.
        QVERIFY(options->frameGeometry().right() < frame.frameGeometry().center().x());
        options->move(moved);
    }
    // A second window with the same geometry, so that only the remembered position can account for
    // where the options appear.
    CMainFrame again(prompts);
    again.setGeometry(100, 50, 640, 480);
    again.show();
    again.lineOptionsAction()->trigger();
    // The windowing system may place the window a little after show, hence the repeated
    // comparison.
    QTRY_COMPARE(again.view()->lineOptions()->pos(), moved);
}

void TstMainFrame::exportReplacesTheWholeFile()
{
    ScriptedPrompts prompts;
    const QString csv = m_dir.filePath(QStringLiteral("out.csv"));
    // Far longer than the export of three records. If the new bytes were written over the old ones
    // without replacing the file, a tail of 'z' would remain.
    writeFile(csv, QByteArray(100000, 'z'));
    prompts.openAnswers << m_log;
    prompts.saveAnswers << csv;
    CMainFrame frame(prompts);
    openAndWait(frame);
    exportAndWait(frame);
    QVERIFY2(prompts.errors.isEmpty(), qPrintable(prompts.errors.join(u'\n')));
    const QByteArray written = readAll(csv);
    QVERIFY(written.startsWith("t;road_speed;rpm;"));
    // One heading line and three records, each ended by a line feed.
    QCOMPARE(written.count('\n'), 4);
    QVERIFY(!written.contains('z'));
    QVERIFY(written.endsWith(";0;0;0;0;0;\n"));
}

// Each row gives the two click positions and the first and last record expected in the file. At 5
// pixels a sample the clicks at 50 and 300 lie 250 pixels, and so 50 samples, apart: 110 and 160.
void TstMainFrame::rangeExportHoldsTheFullExportsLines_data()
{
    // The cursors are clicked at viewport x; -1 leaves the second cursor unset, and the range is the samples drawn
    // wholly on screen (first -1: computed from the viewport's width).
    QTest::addColumn<int>("mainX");
    QTest::addColumn<int>("secondX");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // The graph is scrolled by 503 pixels. Sample 100 begins at pixel 500 and is cut, so 101 is
    // the first one that counts.
    QTest::newRow("one cursor: the samples on screen") << 50 << -1 << 101 << -1;
    QTest::newRow("two cursors: between them, both included") << 50 << 300 << 110 << 160;
    // The same range as above with the clicks exchanged: the order of the cursors must not matter.
    QTest::newRow("second cursor before the main one") << 300 << 50 << 110 << 160;
    // Two pixels apart is still one sample, and a range of one sample gives one line, not none.
    QTest::newRow("both cursors on one sample") << 52 << 50 << 110 << 110;
}

void TstMainFrame::rangeExportHoldsTheFullExportsLines()
{
    QFETCH(int, mainX);
    QFETCH(int, secondX);
    QFETCH(int, first);
    QFETCH(int, last);
    const QString path = m_dir.filePath(QStringLiteral("varied.fu1"));
    QList<QByteArray> records;
    // Every record differs from its neighbours, so a range shifted by one line cannot pass. The
    // product for word 61 outgrows 16 bits from record 198 on, where 65538 wraps to 2; that is
    // harmless here, as both exports read the same file.
    for (int i = 0; i < 400; ++i)
        records << RecordBuilder()
                       .word(0, quint16(i * 97))
                       .word(3, quint16(2600 + i)) // coolant from -13.2 °C up through zero
                       .word(61, quint16(i * 331))
                       .bytes();
    writeFile(path, logFile(records));
    ScriptedPrompts prompts;
    prompts.openAnswers << path;
    const QString full = m_dir.filePath(QStringLiteral("full.csv"));
    const QString range = m_dir.filePath(QStringLiteral("range.csv"));
    // Queued in the order used: the full export first, the range second.
    prompts.saveAnswers << full << range;
    CMainFrame frame(prompts);
    frame.resize(700, 500);
    frame.show();
    openAndWait(frame);
    CLogscopeView *view = frame.view();
    // Needs the log open and the window shown, since only then is there a graph wide enough to
    // scroll: 400 samples of 5 pixels.
    view->horizontalScrollBar()->setValue(503); // sample 100 partly off screen on the left
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(mainX, 20));
    // A click with Shift sets the second cursor; without it the main cursor would move instead.
    if (secondX >= 0)
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(secondX, 20));
    // Worked out here because the viewport's width depends on the style's scroll bars and margins.
    // The rightmost visible pixel of the graph is 503 + width - 1; with a width of 680 that is
    // 1182, and 1182 / 5 gives sample 236.
    if (last < 0)
        last = (503 + view->viewport()->width() - 1) / 5;
    exportAndWait(frame);
    frame.exportRange();
    QTRY_VERIFY_WITH_TIMEOUT(!frame.isExporting(), 20000);
    QVERIFY2(prompts.errors.isEmpty(), qPrintable(prompts.errors.join(u'\n')));

    const QList<QByteArray> fullLines = readAll(full).split('\n');
    // The expected file is built from the full export's own lines: the range export must repeat
    // its heading and its rows byte for byte, times included.
    QByteArray expected = fullLines[0] + '\n';
    for (qint32 i = first; i <= last; ++i)
        expected += fullLines[1 + i] + '\n';
    QCOMPARE(readAll(range), expected);
}

// Checks exportLogFile, which needs no window, against the menu's export, and then its two kinds
// of failure.
void TstMainFrame::exportWithoutWindowMatchesTheMenuExport()
{
    ScriptedPrompts prompts;
    const QString fromMenu = m_dir.filePath(QStringLiteral("menu.csv"));
    prompts.openAnswers << m_log;
    prompts.saveAnswers << fromMenu;
    CMainFrame frame(prompts);
    openAndWait(frame);
    exportAndWait(frame);
    const QString withoutWindow = m_dir.filePath(QStringLiteral("script.csv"));
    // An empty string means success; a failure comes back as the message to show.
    QCOMPARE(exportLogFile(m_log, withoutWindow), QString());
    QCOMPARE(readAll(withoutWindow), readAll(fromMenu));

    const QString missing = m_dir.filePath(QStringLiteral("missing.fu1"));
    const QString untouched = m_dir.filePath(QStringLiteral("untouched.csv"));
    const QString failure = exportLogFile(missing, untouched);
    QVERIFY2(failure.startsWith(QStringLiteral("Cannot open \"%1\": ").arg(missing)), qPrintable(failure));
    // The log is opened before the target is touched, so a log that cannot be read leaves no empty
    // CSV behind.
    QVERIFY(!QFile::exists(untouched));
    const QString noFolder = m_dir.filePath(QStringLiteral("no such folder/out.csv"));
    QCOMPARE(exportLogFile(m_log, noFolder),
             QStringLiteral("Cannot create \"%1\": No such file or directory.").arg(noFolder));
}

// A null array means that no log is opened at all, while QByteArray("") is an empty but not null
// array and gives a file of no bytes.
void TstMainFrame::exportOfEmptyLogSaysSo_data()
{
    QTest::addColumn<QByteArray>("log"); // the log opened first; none when null
    QTest::addColumn<QString>("message");
    QTest::newRow("no log open") << QByteArray() << "No log is open; nothing was exported.";
    QTest::newRow("a log of no byte") << QByteArray("") << "holds no whole record; nothing was exported.";
    // A single byte is too short for a record. The file opens without complaint and holds no
    // samples.
    QTest::newRow("a log of one byte") << QByteArray("\x5A", 1) << "holds no whole record; nothing was exported.";
}

void TstMainFrame::exportOfEmptyLogSaysSo()
{
    QFETCH(QByteArray, log);
    QFETCH(QString, message);
    ScriptedPrompts prompts;
    CMainFrame frame(prompts);
    // The name looks like markup, and the message is expected to carry the path exactly as
    // written.
    const QString path = m_dir.filePath(QStringLiteral("<b>empty.fu1"));
    if (!log.isNull()) {
        writeFile(path, log);
        frame.openFile(path);
        QTRY_VERIFY_WITH_TIMEOUT(!frame.isOpening(), 20000);
        // An empty log is not an error on opening. The two messages counted further down thus come
        // from the two exports.
        QCOMPARE(frame.document().sampleCount(), 0);
    }
    frame.exportCsv();
    frame.exportRange();
    // The refusal comes before the dialog: the user is not asked for a file name only to be told
    // there is nothing to write.
    QCOMPARE(prompts.saveQuestions, 0);
    QCOMPARE(prompts.errors.size(), 2);
    QVERIFY2(prompts.errors[0].endsWith(message), qPrintable(prompts.errors[0]));
    if (!log.isNull())
        QVERIFY2(prompts.errors[0].contains(path), qPrintable(prompts.errors[0]));
    QVERIFY(!frame.isExporting());
    // The window's number format switches to the user's locale with an export. A refused one must
    // not do so.
    QVERIFY(!frame.numberFormat().switchedToUserLocale());
}

void TstMainFrame::failedExportIsReported_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("folder that does not exist") << false;
    QTest::newRow("small file over an old one on a full disk") << true;
}

// Both rows end in exactly one message and no damage: the missing folder gets no file, and the
// full disk keeps the old one.
void TstMainFrame::failedExportIsReported()
{
    QFETCH(bool, fullDisk);
    // Made for both rows, although just the second writes to it; without it the test cannot run
    // and fails here.
    safefile::testing::FullDisk disk;
    QVERIFY(disk.isValid());
    const QString target =
        fullDisk ? disk.filePath(QStringLiteral("old.csv")) : m_dir.filePath(QStringLiteral("no such folder/out.csv"));
    if (fullDisk) {
        // Written while there is still room; the disk is filled only afterwards. The old content
        // is small, so a loss of even a few bytes shows.
        writeFile(target, "16 bytes of old\n");
        disk.fill();
    }
    ScriptedPrompts prompts;
    prompts.openAnswers << m_log;
    prompts.saveAnswers << target;
    CMainFrame frame(prompts);
    openAndWait(frame);
    exportAndWait(frame);
    disk.empty();

    // The verb tells the step that failed: the file could not be created in a missing folder, or
    // its bytes could not be written on a full disk. The reason for the latter is taken from the
    // fixture, in the system's words.
    const QString expected = fullDisk ? QStringLiteral("Cannot write \"%1\": %2.").arg(target, disk.reason())
                                      : QStringLiteral("Cannot create \"%1\": No such file or directory.").arg(target);
    QCOMPARE(prompts.errors, QStringList{expected});
    if (fullDisk) {
        // The old file must be intact to the last byte, neither cut nor half replaced.
        QCOMPARE(readAll(target), QByteArray("16 bytes of old\n"));
    } else {
        QVERIFY(!QFile::exists(target));
        QVERIFY(!frame.numberFormat().switchedToUserLocale()); // nothing was exported
    }
}

// The panel starts with decimal points and changes to the user's decimal sign after an export, as
// the CSV has it.
void TstMainFrame::panelShowsCommasAfterExport()
{
    if (!localeInstalled(QStringLiteral("de_DE.utf8")))
        QSKIP("the de_DE.UTF-8 locale is not installed (./dev installs it)");
    // A named object, so the German environment lasts to the end of the test, and made before the
    // frame so that the window starts in it.
    const LocaleEnvironment german("de_DE.UTF-8");
    ScriptedPrompts prompts;
    const QString csv = m_dir.filePath(QStringLiteral("comma.csv"));
    prompts.openAnswers << m_log;
    prompts.saveAnswers << csv;
    CMainFrame frame(prompts);
    openAndWait(frame);
    frame.view()->showValues();
    // Still a point before the export, although the environment is German already.
    QVERIFY(frame.view()->valuePanel()->panelText().contains("Battery voltage  = 12.345000\r\n"));
    exportAndWait(frame);
    QVERIFY(readAll(csv).contains("; 12,345000;"));
    // A key press in the view comes before the second look at the panel. Whether the text would
    // change without it is not checked here.
    QTest::keyClick(frame.view(), Qt::Key_Space);
    QVERIFY(frame.view()->valuePanel()->panelText().contains("Battery voltage  = 12,345000\r\n"));
}

// The menu's tick and the view have to agree whichever of the two is changed, so each direction is
// tried once.
void TstMainFrame::lanesActionFollowsTheView()
{
    ScriptedPrompts prompts;
    CMainFrame frame(prompts);
    QVERIFY(frame.lanesAction()->isCheckable() && !frame.lanesAction()->isChecked());
    frame.lanesAction()->trigger();
    QVERIFY(frame.view()->lanes());
    frame.view()->setLanes(false); // as a loaded layout would
    QVERIFY(!frame.lanesAction()->isChecked());
}

void TstMainFrame::plotExportWritesTheGraph_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("wholeLog");
    QTest::newRow("on screen, PNG") << "screen.png" << false;
    QTest::newRow("whole log, PNG") << "whole.png" << true;
    QTest::newRow("whole log, SVG") << "whole.svg" << true;
}

// Compares an exported picture with what the window itself paints, and checks that exporting the
// whole log does not zoom the window.
void TstMainFrame::plotExportWritesTheGraph()
{
    QFETCH(QString, name);
    QFETCH(bool, wholeLog);
    // Takes the place of init's short log; init writes that one again before the next row.
    writeFile(m_log, longLog(20000));
    ScriptedPrompts prompts;
    prompts.openAnswers << m_log;
    CMainFrame frame(prompts);
    showAndOpen(frame);
    // Left out of the picture and of the window alike, so the comparison is about the graph.
    frame.view()->setLegendShown(false);
    const QString path = m_dir.filePath(name);
    writeFile(path, "an older plot");
    frame.exportPlotFile(path, wholeLog);
    QVERIFY2(prompts.errors.isEmpty(), qPrintable(prompts.errors.join(u'\n')));
    const QSize size = frame.view()->viewport()->size();
    // An SVG has no pixels to compare without drawing it, so here only the root element is looked
    // for.
    if (name.endsWith(QStringLiteral(".svg"))) {
        QVERIFY(readAll(path).contains("<svg"));
        return;
    }
    const QImage plot(path);
    QCOMPARE(plot.size(), size);
    // What the graph shows, pixel for pixel: as it is, or once View › Whole log has run.
    if (wholeLog)
        frame.view()->showWholeLog();
    // Both images are brought to one pixel format first, because images that differ in format
    // would not compare as equal.
    QCOMPARE(plot.convertToFormat(QImage::Format_RGB32),
             frame.view()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32));
    QCOMPARE(frame.view()->timeScale().isCompressed(), wholeLog); // 20 000 samples do not fit unless zoomed out
}

// Two failures that need no log: a folder that does not exist and an ending for which there is no
// picture format.
void TstMainFrame::failedPlotExportIsReported()
{
    ScriptedPrompts prompts;
    CMainFrame frame(prompts);
    const QString path = m_dir.filePath(QStringLiteral("missing/plot.png"));
    frame.exportPlotFile(path, false);
    QCOMPARE(prompts.errors.size(), 1);
    QVERIFY2(prompts.errors[0].startsWith(QStringLiteral("Cannot create \"%1\"").arg(path)),
             qPrintable(prompts.errors[0]));
    frame.exportPlotFile(m_dir.filePath(QStringLiteral("plot.gif")), false);
    // value(1) gives an empty string when there is no second message, so the check fails cleanly
    // instead of reading past the list's end.
    QVERIFY2(prompts.errors.value(1).contains(QStringLiteral(".png or .svg")), qPrintable(prompts.errors.value(1)));
}

void TstMainFrame::plotOnAFullDiskGivesTheSystemsReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("PNG") << "plot.png";
    QTest::newRow("SVG") << "plot.svg";
}

// The encoder gives up when the disk is full; the user learns why from the system.
void TstMainFrame::plotOnAFullDiskGivesTheSystemsReason()
{
    QFETCH(QString, name);
    writeFile(m_log, longLog(2000));
    safefile::testing::FullDisk disk;
    QVERIFY(disk.isValid());
    const QString path = disk.filePath(name);
    // The older plot has to be in place before the disk is filled; it is what must survive.
    writeFile(path, "an older plot");
    ScriptedPrompts prompts;
    prompts.openAnswers << m_log;
    CMainFrame frame(prompts);
    // Opened before the disk is full. The log itself lies in the ordinary test folder and is not
    // affected.
    showAndOpen(frame);
    disk.fill();
    frame.exportPlotFile(path, true);
    disk.empty();
    QCOMPARE(prompts.errors, QStringList{QStringLiteral("Cannot write \"%1\": %2.").arg(path, disk.reason())});
    // A picture that could not be finished must not replace the older file.
    QCOMPARE(readAll(path), QByteArray("an older plot"));
}

void TstMainFrame::exportRunsInTheBackgroundAndCancelKeepsTheOldFile()
{
    const QString path = m_dir.filePath(QStringLiteral("long.fu1"));
    writeFile(path, longLog(60000)); // about 11 MB of CSV, several blocks
    const QString csv = m_dir.filePath(QStringLiteral("background.csv"));
    writeFile(csv, "old\n");
    ScriptedPrompts prompts;
    // One answer for each of the two exports, both aimed at the same file.
    prompts.saveAnswers << csv << csv;
    CMainFrame frame(prompts);
    frame.openFile(path);
    QTRY_VERIFY_WITH_TIMEOUT(!frame.isOpening(), 20000);

    // Cancelled at once: the old file stays and nothing is reported.
    frame.exportCsv();
    // Checked without waiting: the call has returned while the export is still under way.
    QVERIFY(frame.isExporting());
    QVERIFY(frame.statusBar()->isVisibleTo(&frame));
    // Cancel has to clear the busy state and hide the status bar within the click, as the two
    // checks after it do not wait.
    frame.findChild<QPushButton *>(QStringLiteral("cancelExport"))->click();
    QVERIFY(!frame.isExporting());
    QVERIFY(!frame.statusBar()->isVisibleTo(&frame));
    QTest::qWait(200); // a worker that ignored the cancel would commit in this time
    // The old content shows that the file is replaced only at the end of an export and not while
    // it is being written.
    QCOMPARE(readAll(csv), QByteArray("old\n"));

    // Run to its end: the window's events go on meanwhile, the progress only grows, and the bytes are the export's.
    QSignalSpy progress(frame.exportProgress(), &QProgressBar::valueChanged);
    frame.exportCsv();
    QVERIFY(frame.isExporting());
    QVERIFY(frame.findChild<QPushButton *>(QStringLiteral("cancelExport"))->isVisibleTo(&frame));
    QTRY_VERIFY_WITH_TIMEOUT(!frame.isExporting(), 20000);
    QVERIFY(!frame.statusBar()->isVisibleTo(&frame));
    QVERIFY2(prompts.errors.isEmpty(), qPrintable(prompts.errors.join(u'\n')));
    // Each reported step has to be greater than the one before, which also covers the restart
    // after the cancelled run.
    for (qsizetype i = 1; i < progress.size(); ++i)
        QVERIFY(progress[i].at(0).toInt() > progress[i - 1].at(0).toInt());
    const QString reference = m_dir.filePath(QStringLiteral("reference.csv"));
    // The export without a window serves as the reference, so the background export is compared
    // byte for byte with one made in a single call.
    QCOMPARE(exportLogFile(path, reference), QString());
    QCOMPARE(readAll(csv), readAll(reference));
}

void TstMainFrame::keysAndMouseWindowListsTheGestures()
{
    ScriptedPrompts prompts;
    CMainFrame frame(prompts);
    QMenu *help = frame.menuBar()->actions().last()->menu();
    // The second entry, Keys and mouse; the first is the user guide.
    help->actions()[1]->trigger();
    QVERIFY(frame.keysWindow() && frame.keysWindow()->isVisible());
    QStringList inputs;
    for (const CKeysDlg::Binding &binding : CKeysDlg::bindings())
        inputs << QString::fromUtf8(binding.input);
    // A sample of the gestures, not the full table: the window may list more, but these must be
    // there as spelled.
    for (const char *gesture : {"Ctrl+wheel", "Ctrl+drag", "Shift+click", "Escape", "Click on a legend entry"})
        QVERIFY2(inputs.contains(QString::fromUtf8(gesture)), gesture);
    // Compared with Qt's standard help key, so the test holds on a platform where that key
    // differs.
    QCOMPARE(help->actions()[0]->shortcut(), QKeySequence(QKeySequence::HelpContents));
    QVERIFY(CMainFrame::userGuidePage().endsWith(QStringLiteral("/doc/orbanex/logscope.html")));
}

// Opens one log, then changes the stored folder behind the window's back. The next dialog must
// still start beside the log on show.
void TstMainFrame::openDialogStartsBesideTheShownLog()
{
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    ScriptedPrompts prompts;
    prompts.openAnswers << m_log;
    CMainFrame frame(prompts);
    openAndWait(frame);
    // A layout loaded from elsewhere leaves the open dialog beside the log shown.
    QSettings(QStringLiteral("orbanex"), QStringLiteral("logscope"))
        .setValue(QStringLiteral("folders/logs"), elsewhere.path());
    // No answer is left, so this second dialog is cancelled; only the folder it was offered is of
    // interest.
    frame.openLog();
    QCOMPARE(prompts.openFolders.last(), m_dir.path());
}

// Takes a derived channel through its life: typed, checked, added, refused as a duplicate,
// exported, hidden and removed.
void TstMainFrame::derivedChannelsAreCheckedAsTypedAndExported()
{
    ScriptedPrompts prompts;
    const QString csv = m_dir.filePath(QStringLiteral("derived.csv"));
    prompts.openAnswers << m_log;
    prompts.saveAnswers << csv;
    CMainFrame frame(prompts);
    openAndWait(frame);
    // Index 2 is the Windows menu. The entry itself is looked up by its text, so its place within
    // the menu does not matter here.
    for (QAction *item : frame.menuBar()->actions()[2]->menu()->actions())
        if (item->text() == QStringLiteral("Derived channels…"))
            item->trigger();
    CDerivedDlg *window = frame.derivedChannels();
    QVERIFY(window->isVisible());

    window->nameField()->setText(QStringLiteral("twice battery"));
    // Typed key by key, as a user would, because the expression is checked while it is being
    // entered.
    QTest::keyClicks(window->expressionField(), QStringLiteral("{battery voltage} * "));
    QVERIFY(!window->addButton()->isEnabled());
    // The text typed so far has 20 characters, 17 for the name in braces and 3 for " * ". The
    // missing operand is therefore reported at character 21, just past the end.
    QVERIFY2(window->problemLabel()->text().contains(QLatin1String("at character 21")),
             qPrintable(window->problemLabel()->text()));
    QTest::keyClicks(window->expressionField(), QStringLiteral("2"));
    QVERIFY(window->addButton()->isEnabled());
    QCOMPARE(window->problemLabel()->text(), QString());
    window->addButton()->click();
    QCOMPARE(frame.document().derived().size(), 1);
    QCOMPARE(window->list()->count(), 1);
    // Twice the battery voltage of 12.345 written by init. The derived channel comes after the
    // built-in ones, at the end of the panel.
    QVERIFY(frame.view()->valuePanel()->panelText().endsWith("twice battery    = 24.690\r\n"));

    // A second channel of the same name is refused with the reason, and nothing changes.
    window->addButton()->click();
    QVERIFY2(window->problemLabel()->text().contains(QLatin1String("another derived channel")),
             qPrintable(window->problemLabel()->text()));
    QCOMPARE(frame.document().derived().size(), 1);

    exportAndWait(frame);
    const QList<QByteArray> lines = readAll(csv).split('\n');
    // The new column follows the last built-in one, and like the others it is ended by a
    // semicolon.
    QVERIFY(lines[0].endsWith(";PWR balance 5;twice battery;"));
    QVERIFY2(lines[1].endsWith(";0; 24.690000;"), lines[1].constData());
    // The command line's export with the same definition writes the same bytes.
    const QString script = m_dir.filePath(QStringLiteral("derived-script.csv"));
    // The window's own definitions are handed over, so a difference between the files could only
    // come from the two ways of exporting.
    QCOMPARE(exportLogFile(m_log, script, frame.document().derived().columns()), QString());
    QCOMPARE(readAll(script), readAll(csv));

    // Unticked, it leaves the legend; removed, the export is as before.
    window->list()->item(0)->setCheckState(Qt::Unchecked);
    QVERIFY(!frame.document().derived().at(0).visible);
    // Remove works on the selected row, so a row has to be current before the click.
    window->list()->setCurrentRow(0);
    window->removeButton()->click();
    QCOMPARE(frame.document().derived().size(), 0);
    QVERIFY(!frame.view()->valuePanel()->panelText().contains("twice battery"));
}

// The first window starts without remembered folders and teaches the program two: the log's and
// the one saved to. The second window must then offer these.
void TstMainFrame::dialogsOfferTheLogsNameAndTheLastFolders()
{
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString chosen = elsewhere.filePath(QStringLiteral("mine.csv"));
    const QString layout = elsewhere.filePath(QStringLiteral("drive.layout"));
    {
        ScriptedPrompts prompts;
        prompts.openAnswers << m_log;
        prompts.saveAnswers << chosen;
        prompts.layoutAnswers << layout;
        CMainFrame frame(prompts);
        openAndWait(frame);
        exportAndWait(frame);
        frame.saveLayout();
        QVERIFY2(prompts.errors.isEmpty(), qPrintable(prompts.errors.join(u'\n')));
        QCOMPARE(prompts.openFolders, QStringList{QString()}); // the first run knows no folder
        // The log's name with .csv, beside the log; a layout, never saved before, also beside it.
        QCOMPARE(prompts.offeredPaths, QStringList({m_dir.filePath(QStringLiteral("run1.csv")),
                                                    m_dir.filePath(QStringLiteral("run1.layout"))}));
    }
    // The next run opens where the last log came from and saves where the last export and layout went.
    ScriptedPrompts prompts;
    prompts.openAnswers << m_log;
    CMainFrame frame(prompts);
    openAndWait(frame);
    // This and the next two calls have no answers queued and are cancelled. They serve to record
    // what each dialog offered.
    frame.exportCsv();
    frame.saveLayout();
    frame.loadLayout();
    // Logs and layouts remember their folders separately: the log's dialog starts in the test
    // folder, the layout's in the other one.
    QCOMPARE(prompts.openFolders, QStringList({m_dir.path(), elsewhere.path()}));
    // Only the folder is carried over. The name again comes from the log, not from the mine.csv
    // and drive.layout chosen last time.
    QCOMPARE(prompts.offeredPaths, QStringList({elsewhere.filePath(QStringLiteral("run1.csv")),
                                                elsewhere.filePath(QStringLiteral("run1.layout"))}));
}

// QDir::filePath reads a name that starts with ':' as a resource of the program and
// drops the folder; the proposal must still lie beside the log.
void TstMainFrame::nameStartingWithAColonIsOfferedBesideTheLog()
{
    // Joined by hand, because filePath would treat the name as a program resource and lose the
    // folder.
    const QString log = m_dir.path() + QStringLiteral("/:run.fu1");
    QVERIFY(QFile::copy(m_log, log));
    ScriptedPrompts prompts;
    prompts.openAnswers << log;
    CMainFrame frame(prompts);
    openAndWait(frame);
    // Both dialogs are cancelled for want of an answer; the proposals are what the test looks at.
    frame.exportCsv();
    frame.saveLayout();
    QCOMPARE(prompts.offeredPaths,
             QStringList({m_dir.path() + QStringLiteral("/:run.csv"), m_dir.path() + QStringLiteral("/:run.layout")}));
}

// Changes one channel in every respect, saves the layout, and loads it into a second window that
// starts from the defaults.
void TstMainFrame::layoutSavedAndLoaded()
{
    const QString file = m_dir.filePath(QStringLiteral("saved.layout"));
    ViewLayout saved;
    {
        ScriptedPrompts prompts;
        prompts.layoutAnswers << file;
        CMainFrame frame(prompts);
        CLineOpt *options = frame.view()->lineOptions();
        // Channel 3 gets new bounds, visibility and colour, so that each part of a channel's
        // layout has something to bring back.
        options->highField(3)->setText(QStringLiteral("20"));
        QTest::keyClicks(options->lowField(3), QStringLiteral("-")); // "0-" reads as 0
        options->visibleBox(3)->click();
        // Replaces the colour chooser, which would otherwise wait for a user. The 26 it returns
        // appears as colour 25 in the layout compared below.
        options->setColourPicker([](QWidget *, int) { return 26; });
        // The options window paints its swatches itself, so the click goes to the window at the
        // swatch's centre and not to a child widget.
        QTest::mouseClick(options, Qt::LeftButton, {}, CLineOpt::swatchRect(3).center());
        frame.setLanes(true);
        saved = frame.currentLayout();
        frame.saveLayout();
        QVERIFY2(prompts.errors.isEmpty(), qPrintable(prompts.errors.join(u'\n')));
    }
    QCOMPARE(saved.channels[3], (ChannelLayout{true, 0, 20, 25}));
    QVERIFY(saved.lanes);

    // The first window left its layout in the settings. Without this the second would start with
    // it, and loading the file would change nothing.
    QSettings(QStringLiteral("orbanex"), QStringLiteral("logscope")).remove(QStringLiteral("layout"));
    ScriptedPrompts prompts;
    prompts.layoutAnswers << file;
    CMainFrame frame(prompts);
    QVERIFY(!frame.lanes());
    QSignalSpy lanes(&frame, &CMainFrame::lanesChanged);
    QSignalSpy redraws(frame.view()->lineOptions(), &CLineOpt::boundsChanged);
    frame.loadLayout();
    QVERIFY2(prompts.errors.isEmpty(), qPrintable(prompts.errors.join(u'\n')));
    QCOMPARE(frame.currentLayout(), saved);
    // One change of the lanes gives one signal; a repeated one would set off needless work in
    // whatever listens.
    QCOMPARE(lanes.size(), 1);
    QCOMPARE(lanes[0].at(0).toBool(), true);
    QVERIFY(redraws.size() >= 1);
    CLineOpt *options = frame.view()->lineOptions();
    QCOMPARE(options->highField(3)->text(), QStringLiteral("20"));
    QVERIFY(options->visibleBox(3)->isChecked());
    // The fields show whole units while the settings keep thousandths: 20 becomes 20000.
    QCOMPARE(options->settings().highBound(3), 20000);
}

void TstMainFrame::damagedLayoutIsRefusedAndChangesNothing_data()
{
    QTest::addColumn<QByteArray>("contents"); // null: no file at all
    QTest::addColumn<QString>("reason");
    // Lanes are on in the file and off in a new window, so a layout applied only in part would
    // show up as a change.
    const QByteArray good = layoutText(layoutOf(LineSettings(), true));
    QTest::newRow("missing file") << QByteArray() << "No such file or directory";
    QTest::newRow("empty file") << QByteArray("") << "it is empty";
    // The edits are made on a copy, as replace changes the array it is called on and the other
    // rows need the good text.
    QTest::newRow("a later version") << QByteArray(good).replace("logscope-layout 1", "logscope-layout 7")
                                     << "version 7 layout";
    QTest::newRow("cut short") << good.left(good.size() / 2) << "is missing";
    QTest::newRow("a colour past the palette")
        << QByteArray(good).replace("colour 5\n", "colour 50\n") << "colour 50 is not a palette entry";
}

void TstMainFrame::damagedLayoutIsRefusedAndChangesNothing()
{
    QFETCH(QByteArray, contents);
    QFETCH(QString, reason);
    // A name that would be markup if shown as rich text.
    const QString file = m_dir.filePath(QStringLiteral("<i>bad.layout"));
    // Rows share the file name, so what an earlier row wrote is cleared away; the row without a
    // file depends on it.
    QFile::remove(file);
    if (!contents.isNull())
        writeFile(file, contents);
    ScriptedPrompts prompts;
    prompts.layoutAnswers << file;
    CMainFrame frame(prompts);
    // Moves the window away from its start layout. A refusal that reset everything to the defaults
    // would otherwise look like no change.
    frame.view()->lineOptions()->visibleBox(7)->click();
    const ViewLayout before = frame.currentLayout();
    QSignalSpy lanes(&frame, &CMainFrame::lanesChanged);
    frame.loadLayout();
    QCOMPARE(prompts.errors.size(), 1);
    // The message has to name the file and the reason, the name exactly as it is spelled.
    QVERIFY2(prompts.errors[0].contains(file) && prompts.errors[0].contains(reason), qPrintable(prompts.errors[0]));
    QCOMPARE(frame.currentLayout(), before);
    QCOMPARE(lanes.size(), 0);
}

// Three windows one after the other stand for three runs: the first changes the layout, the second
// finds it again, the third meets a damaged copy.
void TstMainFrame::lastLayoutComesBackAtTheNextStart()
{
    ScriptedPrompts prompts;
    ViewLayout last;
    {
        CMainFrame frame(prompts);
        CLineOpt *options = frame.view()->lineOptions();
        options->visibleBox(0)->click();
        options->highField(1)->setFocus();
        // Selected first, so the typed digits replace the old bound instead of being added to it.
        options->highField(1)->selectAll();
        QTest::keyClicks(options->highField(1), QStringLiteral("4500"));
        frame.setLanes(true);
        last = frame.currentLayout();
    }
    // Channel 0 is visible at the start, so one click hides it. These two checks make sure that
    // the layout compared below really differs from the default.
    QVERIFY(!last.channels[0].visible);
    QCOMPARE(last.channels[1].high, 4500);
    {
        CMainFrame frame(prompts);
        QCOMPARE(frame.currentLayout(), last);
        QVERIFY(frame.lanes());
        QCOMPARE(frame.view()->lineOptions()->highField(1)->text(), QStringLiteral("4500"));
    }
    // A stored layout damaged outside the program is passed over: the start layout shows, and no message.
    QSettings(QStringLiteral("orbanex"), QStringLiteral("logscope"))
        .setValue(QStringLiteral("layout/last"), QByteArray(layoutText(last)).replace("colour 2\n", "colour 1\n"));
    CMainFrame frame(prompts);
    // The start layout in full, lanes off: nothing of the damaged text may be used, not even the
    // parts that would still read well.
    QCOMPARE(frame.currentLayout(), layoutOf(LineSettings(), false));
    QVERIFY(prompts.errors.isEmpty());
}

void TstMainFrame::quitClosesTheWindow()
{
    ScriptedPrompts prompts;
    CMainFrame frame(prompts);
    frame.show();
    // Shortcuts go to the active window, so the key must wait until the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(&frame, Qt::Key_Q, Qt::ControlModifier);
    QTRY_VERIFY(!frame.isVisible());
}

void TstMainFrame::valuesPanelShowsEveryRowWithTwoCursors()
{
    ScriptedPrompts prompts;
    prompts.openAnswers << m_log;
    CMainFrame frame(prompts);
    showAndOpen(frame);
    frame.view()->showValues();
    // A click with Shift adds the second cursor, which gives the panel more columns and a heading
    // line.
    QTest::mouseClick(frame.view()->viewport(), Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
    CValueDlg *panel = frame.view()->valuePanel();
    // The heading is indented by the 19 characters that the name and " = " take in the rows below
    // it.
    QVERIFY(panel->panelText().startsWith(QByteArray(19, ' ') + "      Cursor 1"));
    QVERIFY(panel->panelText().contains("Power balance 5  = "));
    auto *field = panel->findChild<QPlainTextEdit *>();
    // The scroll bars' ranges depend on the final size of the panel, which is known only once it
    // is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    // Every row and every column is in sight: nothing to scroll either way.
    QTRY_COMPARE(field->verticalScrollBar()->maximum(), 0);
    QCOMPARE(field->horizontalScrollBar()->maximum(), 0);
}

void TstMainFrame::errorMessageShowsANameAsPlainText()
{
    // A name from a file is never read as markup: "<img src=...>" would make the box load that file.
    const QString message =
        QStringLiteral("Cannot open \"/tmp/<img src=file:%2Fdev%2Fzero>.fu1\": Not a regular file.");
    DialogFilePrompts prompts;
    QWidget parent;
    std::optional<Qt::TextFormat> format;
    QString shown;
    // showError returns only after the box is closed, so the box has to be examined from inside
    // its event loop. The timer is started first and fires there.
    QTimer::singleShot(0, [&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible()) {
                format = box->textFormat();
                shown = box->text();
                // Closes the box, without which showError would not come back and the test would
                // hang.
                box->accept();
            }
        }
    });
    prompts.showError(&parent, message);
    // The optional stays empty if no box was seen, so a message that never appeared is not taken
    // for plain text.
    QCOMPARE(format, std::optional<Qt::TextFormat>(Qt::PlainText));
    QCOMPARE(shown, message);
}

// Two logs side by side: a shared axis, one panel column for each, offsets and labels edited in
// the Logs window, and then the logs closed one by one.
void TstMainFrame::addedLogsShareTheTimeAxis()
{
    const QString second = m_dir.filePath(QStringLiteral("second.fu1"));
    writeFile(second, longLog(5)); // road speed 0, 1, 2, 3, 4
    ScriptedPrompts prompts;
    CMainFrame frame(prompts);
    openAllAndWait(frame, {m_log, second});
    QCOMPARE(frame.windowTitle(), QStringLiteral("Logscope - run1.fu1, second.fu1"));
    // The axis is as long as the log that ends last: three records against five, both starting at
    // 0.
    QCOMPARE(frame.document().timelineLength(), 5);
    // One column per log, headed by its label: road speed 10 and 1 at the cursor (1 s).
    const QByteArray panel = frame.view()->valuePanel()->panelText();
    QVERIFY2(panel.startsWith(QByteArray(19, ' ') + "      run1.fu1    second.fu1\r\n"), panel.constData());
    // Columns are right-aligned in 14 characters, hence the 13 blanks before the 1.
    QCOMPARE(panelLine(frame, "Road speed"), QByteArray("10             1"));

    // The second log 2 s later: at the cursor it has no sample yet, and the axis reaches its end at 7 s.
    QTableWidget *logs = frame.logsWindow()->table();
    // Column 2 of the table is the offset and column 1 the label. Setting the item's text goes the
    // same way as an edit by the user.
    logs->item(1, 2)->setText(QStringLiteral("2"));
    QCOMPARE(frame.document().log(1).offset(), qint64(2));
    // The second log covers seconds 2 to 6 now, so the axis has 2 + 5 = 7 seconds.
    QCOMPARE(frame.document().timelineLength(), 7);
    QCOMPARE(panelLine(frame, "Road speed"), QByteArray("10"));
    logs->item(1, 1)->setText(QStringLiteral("after"));
    QCOMPARE(frame.document().log(1).label(), QStringLiteral("after"));
    QVERIFY(frame.view()->valuePanel()->panelText().contains("      after\r\n"));
    // An offset that is no number of seconds is not taken.
    logs->item(1, 2)->setText(QStringLiteral("soon"));
    QCOMPARE(frame.document().log(1).offset(), qint64(2));

    // Closing the first log leaves the second, now alone, starting the axis.
    frame.closeLog(0);
    QCOMPARE(frame.document().logCount(), 1);
    QCOMPARE(frame.windowTitle(), QStringLiteral("Logscope - second.fu1"));
    // The offset of 2 is gone with the first log: were it kept, the axis would still have 7
    // seconds.
    QCOMPARE(frame.document().timelineLength(), 5);
    QVERIFY(frame.view()->valuePanel()->panelText().startsWith("Road speed       = 0\r\n"));
    // With the last log closed the window is as at the start.
    frame.closeLog(0);
    QCOMPARE(frame.windowTitle(), QStringLiteral("Logscope"));
    QCOMPARE(frame.document().timelineLength(), 0);
    QCOMPARE(frame.logsWindow()->table()->rowCount(), 0);
    // Forces a paint right away, so that drawing a window with no log left is exercised too.
    frame.view()->viewport()->repaint();
}

// The last column follows from the offset. With events at 4 and 7 the second log moves by -3 and
// becomes the start of the axis; the first log then lies 3 seconds in, and its event at 4 + 3 = 7.
// With events at 7 and 4 the second log moves by +3, the first still starts the axis, and the
// cursor stays at 7.
void TstMainFrame::alignAtCursorsLinesUpTheEvents_data()
{
    QTest::addColumn<int>("firstEvent"); // the record of the event in each log
    QTest::addColumn<int>("secondEvent");
    QTest::addColumn<qint64>("offset");      // of the second log once aligned
    QTest::addColumn<qint32>("cursorAfter"); // the main cursor, still on the first log's event

    QTest::newRow("second log's event later") << 4 << 7 << qint64(-3) << 7;
    QTest::newRow("second log's event earlier") << 7 << 4 << qint64(3) << 7;
    QTest::newRow("already together") << 5 << 5 << qint64(0) << 5;
}

void TstMainFrame::alignAtCursorsLinesUpTheEvents()
{
    QFETCH(int, firstEvent);
    QFETCH(int, secondEvent);
    QFETCH(qint64, offset);
    QFETCH(qint32, cursorAfter);
    const QString first = m_dir.filePath(QStringLiteral("pull1.fu1"));
    const QString second = m_dir.filePath(QStringLiteral("pull2.fu1"));
    writeFile(first, logWithEvent(10, firstEvent));
    writeFile(second, logWithEvent(10, secondEvent));
    ScriptedPrompts prompts;
    CMainFrame frame(prompts);
    openAllAndWait(frame, {first, second});
    // Both logs start at 0 here, so a record's number is also its position on the axis: the main
    // cursor goes on the first log's event and the second cursor on the other's.
    frame.view()->setCursors({firstEvent, secondEvent});

    // View › Align at cursors moves the last log.
    QAction *align = nullptr;
    for (QAction *item : frame.menuBar()->actions()[1]->menu()->actions())
        if (item->text() == u"Align at cursors")
            align = item;
    QVERIFY(align);
    align->trigger();
    QCOMPARE(frame.document().log(1).offset(), offset);
    QCOMPARE(frame.view()->cursorIndex(), cursorAfter);
    // One digit is enough in the pattern, as the table's cursors stay below 10.
    QCOMPARE(frame.timeLabel()->text(), QStringLiteral("Time = 00:00:0%1").arg(cursorAfter));
    // Checked for both logs by position, independent of the cursor: the two events now lie on the
    // same second.
    QCOMPARE(frame.document().positionOf(0, firstEvent), qint64(cursorAfter));
    QCOMPARE(frame.document().positionOf(1, secondEvent), qint64(cursorAfter));
    // Both logs read their event at the main cursor.
    frame.view()->setCursors({cursorAfter, std::nullopt});
    QCOMPARE(panelLine(frame, "Road speed"), QByteArray("99            99"));
}

// Sets everything a session keeps to something other than its default, saves it, and expects a new
// window to give back an equal session.
void TstMainFrame::sessionRoundTripRestoresTheView()
{
    const QString second = m_dir.filePath(QStringLiteral("kept/second.fu1"));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("kept")));
    writeFile(second, longLog(400));
    const QString sessionPath = m_dir.filePath(QStringLiteral("compare.session"));
    Session saved;
    {
        ScriptedPrompts prompts;
        CMainFrame frame(prompts);
        frame.resize(800, 600);
        openAllAndWait(frame, {m_log, second});
        frame.setLogLabel(1, QStringLiteral("after repair"));
        // A negative offset puts this log's start before the first log, so the axis begins with
        // it.
        frame.setLogOffset(1, -30);
        frame.lanesAction()->trigger();
        frame.view()->lineOptions()->visibleBox(9)->click();
        // Ten pixels a sample with sample 20 at the left edge, which is the scroll position of 200
        // found again at the end.
        frame.view()->setZoom(TimeScale::pixelsPerSample(10), 20);
        frame.view()->setCursors({40, 55});
        // The quotation marks in the note are there because the session file puts texts in
        // quotation marks itself and has to bring these back unharmed.
        prompts.noteAnswers << QStringLiteral("misfire \"here\"");
        // The marker goes to the main cursor, position 40, with the note queued just before.
        frame.addMarker();
        prompts.sessionAnswers << sessionPath;
        frame.saveSession();
        QVERIFY2(prompts.errors.isEmpty(), qPrintable(prompts.errors.join(u'\n')));
        // Taken before the window goes away, as what the second window is compared with.
        saved = frame.currentSession();
    }
    QCOMPARE(saved.logs.size(), size_t(2));
    QCOMPARE(saved.markers, (std::vector<Marker>{{40, QStringLiteral("misfire \"here\"")}}));
    // Logs below the session's folder are kept by relative paths.
    const QByteArray text = readAll(sessionPath);
    QVERIFY2(text.contains("log \"run1.fu1\" label \"run1.fu1\" offset 0\n"), text.constData());
    QVERIFY(text.contains("log \"kept/second.fu1\" label \"after repair\" offset -30\n"));

    ScriptedPrompts prompts;
    prompts.sessionAnswers << sessionPath;
    CMainFrame frame(prompts);
    // The same size as before: how far a view can be scrolled depends on its width.
    frame.resize(800, 600);
    frame.openSession();
    // No waiting after openSession: the logs are read and the view is restored when the call
    // returns.
    QVERIFY2(prompts.errors.isEmpty(), qPrintable(prompts.errors.join(u'\n')));
    QVERIFY(frame.currentSession() == saved);
    QVERIFY(frame.lanesAction()->isChecked());
    QCOMPARE(frame.view()->scrollPosition(), 200);
    QCOMPARE(frame.markersWindow()->list()->count(), 1);
}

// Four texts that must be refused, each with its own reason: a foreign file, a later version, a
// file that ends before its channels, and a line that cannot be read.
void TstMainFrame::refusedSessionChangesNothing_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("reason");
    QTest::newRow("foreign") << QByteArray("<html>") << QStringLiteral("does not start with");
    QTest::newRow("later version") << QByteArray("logscope-session 7\n") << QStringLiteral("version 7");
    // Every line present is valid, log and lanes included. It is refused for what is absent, so
    // the file must be checked in full before anything is opened.
    QTest::newRow("truncated") << QByteArray("logscope-session 1\nlog \"run1.fu1\" label \"x\" offset 0\nlanes no\n")
                               << QStringLiteral("channel 0 is missing");
    QTest::newRow("damaged line") << QByteArray("logscope-session 1\nlog \"run1.fu1\" label \"x\" offset soon\n")
                                  << QStringLiteral("line 2: soon is not an offset");
}

void TstMainFrame::refusedSessionChangesNothing()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, reason);
    const QString sessionPath = m_dir.filePath(QStringLiteral("bad.session"));
    writeFile(sessionPath, text);
    ScriptedPrompts prompts;
    prompts.openAnswers << m_log;
    CMainFrame frame(prompts);
    openAndWait(frame);
    // Cursors unlike those of a fresh open, so that a session applied in part or a view that was
    // reset would be noticed.
    frame.view()->setCursors({2, 0});
    const Session before = frame.currentSession();
    frame.openSessionFile(sessionPath);
    QCOMPARE(prompts.errors.size(), 1);
    QVERIFY2(prompts.errors.first().contains(reason), qPrintable(prompts.errors.first()));
    QVERIFY2(prompts.errors.first().contains(QStringLiteral("bad.session")), qPrintable(prompts.errors.first()));
    // Compares logs, view and markers in one go, after the message was found to name both the
    // reason and the file.
    QVERIFY(frame.currentSession() == before);
}

void TstMainFrame::missingLogOfASessionIsNamed()
{
    const QString sessionPath = m_dir.filePath(QStringLiteral("gone.session"));
    Session session;
    // The lost log comes first in the list, so the test also shows that a failure does not stop
    // the logs after it.
    session.logs = {{m_dir.filePath(QStringLiteral("gone.fu1")), QStringLiteral("gone"), 0, {}},
                    {m_log, QStringLiteral("here"), 5, {}}};
    session.layout = layoutOf(LineSettings(), false);
    // Success is an empty optional; a failure would hold its reason.
    QCOMPARE(saveSessionFile(sessionPath, session), std::nullopt);
    ScriptedPrompts prompts;
    CMainFrame frame(prompts);
    frame.openSessionFile(sessionPath);
    QCOMPARE(prompts.errors.size(), 1);
    QVERIFY2(prompts.errors.first().contains(QStringLiteral("gone.fu1")), qPrintable(prompts.errors.first()));
    QCOMPARE(frame.document().logCount(), 1);
    QCOMPARE(frame.document().log(0).label(), QStringLiteral("here"));
    // The log that was found is opened with the label it had in the session, but the title still
    // uses the file's name.
    QCOMPARE(frame.windowTitle(), QStringLiteral("Logscope - run1.fu1"));
}

void TstMainFrame::markersAddedEditedAndRemoved()
{
    ScriptedPrompts prompts;
    prompts.openAnswers << m_log;
    CMainFrame frame(prompts);
    frame.resize(800, 600);
    frame.show();
    openAndWait(frame);
    // With 50 pixels a sample from sample 0 on, the marker at second 1 lies at pixel 50, where the
    // picture is searched later.
    frame.view()->setZoom(TimeScale::pixelsPerSample(50), 0);
    QAction *add = nullptr;
    for (QAction *item : frame.menuBar()->actions()[1]->menu()->actions())
        if (item->text() == u"Add marker…")
            add = item;
    QVERIFY(add);
    QCOMPARE(add->shortcut(), QKeySequence(Qt::Key_M));
    prompts.noteAnswers << QStringLiteral("misfire here");
    // The cursor is still on sample 1, where it was after the open, so that is where the marker
    // goes.
    add->trigger();
    QCOMPARE(frame.view()->markers(), (std::vector<Marker>{{1, QStringLiteral("misfire here")}}));
    // A cancelled note puts no marker.
    add->trigger();
    QCOMPARE(frame.view()->markers().size(), size_t(1));

    // The exported picture shows the marker's line at its time, 50 pixels in.
    const QString png = m_dir.filePath(QStringLiteral("marked.png"));
    frame.exportPlotFile(png, false);
    const QImage picture(png);
    bool lineSeen = false;
    // Looks down the one column where the line must be and stops at the first pixel of the exact
    // marker colour. Other things may be drawn over parts of the line.
    for (int y = 0; y < picture.height() && !lineSeen; ++y)
        lineSeen = picture.pixelColor(50, y) == kMarkerColour;
    QVERIFY(lineSeen);

    frame.showMarkersWindow();
    QListWidget *list = frame.markersWindow()->list();
    QCOMPARE(list->item(0)->text(), QStringLiteral("00:00:01  misfire here"));
    list->setCurrentRow(0);
    prompts.noteAnswers << QStringLiteral("injector 3");
    frame.editMarker(0);
    QCOMPARE(list->item(0)->text(), QStringLiteral("00:00:01  injector 3"));
    // Moves the cursor off the marker first; otherwise going to it would prove nothing.
    frame.view()->setCursors({2, std::nullopt});
    frame.goToMarker(0);
    QCOMPARE(frame.view()->cursorIndex(), 1);
    frame.removeMarker(0);
    QVERIFY(frame.view()->markers().empty());
    // The list in the window has to follow the view's markers without being opened again.
    QCOMPARE(list->count(), 0);
}

void TstMainFrame::draggingALogsLabelInTheOverviewShiftsIt()
{
    const QString first = m_dir.filePath(QStringLiteral("hundred1.fu1"));
    const QString second = m_dir.filePath(QStringLiteral("hundred2.fu1"));
    writeFile(first, longLog(100));
    writeFile(second, longLog(100));
    ScriptedPrompts prompts;
    CMainFrame frame(prompts);
    frame.resize(900, 600);
    frame.show();
    openAllAndWait(frame, {first, second});
    COverviewStrip *overview = frame.view()->overview();
    // A copy, fixed for the whole first drag, since moving a log changes the length of the axis
    // and may change the strip's scale.
    const TimeScale strip = overview->scale();
    // The distances below are counted in whole pixels a second. On a compressed strip that would
    // not work, so the test stops here in that case.
    QVERIFY(!strip.isCompressed()); // 100 s on the strip: whole pixels a second
    // Five seconds' worth of pixels to the right, then back three.
    const QPoint label = overview->labelRect(1).center();
    // Press, move and release: the full course of a drag, with the release at the same place as
    // the last move.
    QTest::mousePress(overview, Qt::LeftButton, {}, label);
    QTest::mouseMove(overview, label + QPoint(5 * strip.pixels(), 0));
    QTest::mouseRelease(overview, Qt::LeftButton, {}, label + QPoint(5 * strip.pixels(), 0));
    QCOMPARE(frame.document().log(1).offset(), qint64(5));
    QCOMPARE(frame.document().log(0).offset(), qint64(0));
    // The label has moved with its log, so its place is asked for again.
    const QPoint moved = overview->labelRect(1).center();
    QTest::mousePress(overview, Qt::LeftButton, {}, moved);
    // No move event this time: the release alone has to carry the distance. Three seconds back
    // from 5 leaves 2, and the scale is read anew because the axis has grown.
    QTest::mouseRelease(overview, Qt::LeftButton, {}, moved - QPoint(3 * overview->scale().pixels(), 0));
    QCOMPARE(frame.document().log(1).offset(), qint64(2));
    // The Logs window shows the offset the drag gave.
    QCOMPARE(frame.logsWindow()->table()->item(1, 2)->text(), QStringLiteral("2"));
}

void TstMainFrame::aLogThatCannotBeReadLeavesTheOthersToOpen()
{
    const QString second = m_dir.filePath(QStringLiteral("second.fu1"));
    writeFile(second, longLog(5));
    ScriptedPrompts prompts;
    CMainFrame frame(prompts);
    // The missing file stands first, so the next one has to take its place as the first log shown.
    frame.openFiles({m_dir.filePath(QStringLiteral("missing.fu1")), m_log, second});
    // Waits for two logs out of three. openAllAndWait would wait for all of them and time out.
    QTRY_VERIFY_WITH_TIMEOUT(!frame.isOpening() && frame.document().logCount() == 2, 20000);
    QCOMPARE(prompts.errors.size(), 1);
    QVERIFY2(prompts.errors.first().contains(QStringLiteral("missing.fu1")), qPrintable(prompts.errors.first()));
    QCOMPARE(frame.windowTitle(), QStringLiteral("Logscope - run1.fu1, second.fu1"));
}

// Channels can be given by name, by index or as a list, in any case; a null string leaves the
// choice to the look's own visible channels.
void TstMainFrame::plotWithoutWindowDrawsTheChosenChannels_data()
{
    QTest::addColumn<QString>("channels");
    QTest::addColumn<bool>("roadSpeedSeen");
    QTest::addColumn<bool>("engineSpeedSeen");
    QTest::newRow("as the look has them") << QString() << true << true;
    QTest::newRow("rpm by name") << QStringLiteral("rpm") << false << true;
    QTest::newRow("road speed by index") << QStringLiteral("0") << true << false;
    QTest::newRow("both, names in capitals") << QStringLiteral("RPM, road_speed") << true << true;
}

// Draws two logs into a PNG through plotLogFiles, with no main window, and looks for each
// channel's colour in the picture.
void TstMainFrame::plotWithoutWindowDrawsTheChosenChannels()
{
    QFETCH(QString, channels);
    QFETCH(bool, roadSpeedSeen);
    QFETCH(bool, engineSpeedSeen);
    const QString second = m_dir.filePath(QStringLiteral("second.fu1"));
    writeFile(second, longLog(300));
    PlotRequest request;
    request.logs = {m_log, second};
    request.plotPath = m_dir.filePath(QStringLiteral("chosen.png"));
    request.size = QSize(400, 200);
    request.channels = channels;
    const PlotResult result = plotLogFiles(request);
    QVERIFY2(result.failure.isEmpty(), qPrintable(result.failure));
    // A channel shows by its colour, in its curve and its legend swatch.
    const QImage picture(request.plotPath);
    // True as soon as one pixel has exactly this colour. A blended pixel at a line's edge does not
    // count.
    auto seen = [&picture](const QColor &colour) {
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixelColor(x, y) == colour)
                    return true;
        return false;
    };
    // Each colour is looked for in every row, so a channel that was not chosen must be absent from
    // the curves and the legend alike.
    QCOMPARE(seen(QColor(64, 128, 255)), roadSpeedSeen);
    QCOMPARE(seen(QColor(128, 0, 255)), engineSpeedSeen);
}

// Supplies main with a QApplication, which the widgets need. The moc file is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstMainFrame)
#include "tst_mainframe.moc"
