/*
 * Runs the main window: it routes menus, dialogs, drops, the log loader and the CSV exporter to
 * the document and the view on it. Logs are read one at a time: startLoad() notes whether the log
 * replaces or joins those shown, showLoadedLog() puts it into the document or showOpenFailure()
 * reports the error, and both then start the next waiting log. Adding, aligning, shifting or
 * closing a log ends in logsChanged(), which needs the origin from before the change. The current
 * layout is written to the settings as it changes and restored at the next start.
 */
#include "logscope_ui/cmainframe.h"

#include "logscope_core/csvexport.h"
#include "logscope_core/cursorpair.h"
#include "logscope_core/filetexts.h"
#include "logscope_core/logging.h"
#include "logscope_ui/cderiveddlg.h"
#include "logscope_ui/ckeysdlg.h"
#include "logscope_ui/clineopt.h"
#include "logscope_ui/clogscopeview.h"
#include "logscope_ui/clogsdlg.h"
#include "logscope_ui/cmarkersdlg.h"
#include "logscope_ui/dialogunits.h"
#include "logscope_ui/fileprompts.h"
#include "logscope_ui/plotexport.h"
#include "logscope_ui/recentlogsmenu.h"
#include "safefile/SafeSave.h"
#include "safefile_widgets/SaveDialog.h"
#include "suite/version.h"

#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

// Resources of a static library must be registered by hand; doing it here
// ties them to the one function that uses them. Q_INIT_RESOURCE declares the
// resources' function in the namespace it stands in, so this stays outside ours.
static void registerUiResources()
{
    Q_INIT_RESOURCE(logscope_ui);
}

namespace logscope {

namespace {

// Logs, exports, layouts and sessions each remember their own folder, so saving a CSV elsewhere
// does not move the place where the log chooser starts.
const QString kLogFolderKey = QStringLiteral("folders/logs");
const QString kExportFolderKey = QStringLiteral("folders/exports");
const QString kLayoutFolderKey = QStringLiteral("folders/layouts");
const QString kSessionFolderKey = QStringLiteral("folders/sessions");
const QString kLastLayoutKey = QStringLiteral("layout/last");

// QSettings cannot be copied; returning it by value works because the temporary is built directly
// in the caller. Each call makes a new object on the same stored settings.
QSettings viewerSettings()
{
    return QSettings(QStringLiteral("orbanex"), QStringLiteral("logscope"));
}

// Gives an empty string for a key that was never stored, which proposedPath() takes as "no
// folder".
QString rememberedFolder(const QString &key)
{
    return viewerSettings().value(key).toString();
}

// Takes the path of a file, not of a folder: for /data/run.log it stores /data.
void rememberFolderOf(const QString &key, const QString &path)
{
    viewerSettings().setValue(key, QFileInfo(path).absolutePath());
}

QIcon programIcon()
{
    // The initialiser of a static local runs once, on the first call. It must come before the
    // QIcon, whose ":/" path is found only after the resources are registered.
    static const bool registered = (registerUiResources(), true);
    Q_UNUSED(registered);
    return QIcon(QStringLiteral(":/logscope/logscope.svg"));
}

// A task's line in the status bar: what runs, how far it got, and its Cancel.
QWidget *taskStatus(QLabel *label, QProgressBar *progress, const QString &cancelName)
{
    // Has no parent yet: the caller adds it to the status bar, which takes ownership, and the
    // layout puts the label, the progress bar and the button under it.
    auto *status = new QWidget;
    auto *layout = new QHBoxLayout(status);
    layout->setContentsMargins(0, 0, 0, 0);
    label->setTextFormat(Qt::PlainText); // it names a file
    progress->setRange(0, 100);
    progress->setMaximumWidth(300);
    // This has to stay the only QPushButton inside the row: createOpenStatus() and
    // createExportStatus() find it by type, not by its object name.
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(cancelName);
    cancel->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(label);
    layout->addWidget(progress);
    layout->addWidget(cancel);
    // Hidden until updateStatusBar() finds the row's task running.
    status->hide();
    return status;
}

// The first local file of a drag; empty when it carries none.
QString droppedFile(const QMimeData *data)
{
    // When several files are dragged together, only the first local one counts; links to other
    // places before it are passed over.
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

// The file a plot goes to, .png added to a bare name; empty when cancelled.
QString choosePlotFile(QWidget *parent)
{
    return safefile::chooseFileToSave(parent, kProgramName, QStringLiteral("PNG image (*.png);;SVG drawing (*.svg)"),
                                      QStringLiteral("png"), QString())
        .path;
}

} // namespace

CMainFrame::CMainFrame(FilePrompts &prompts, QWidget *parent) : QMainWindow(parent), m_prompts(prompts)
{
    // The view comes first, because the time bar, the menus and the connections below all use it.
    m_view = new CLogscopeView(m_doc, m_format);
    m_derivedDlg = new CDerivedDlg(m_doc, this);
    connect(m_derivedDlg, &CDerivedDlg::channelsChanged, m_view, &CLogscopeView::derivedChanged);
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(createTimeBar());
    setCentralWidget(body);
    createMenus();
    createOpenStatus();
    createExportStatus();
    // m_timeLabel is made by createTimeBar(), so this connection cannot come earlier.
    connect(m_view, &CLogscopeView::timeTextChanged, m_timeLabel, &QLabel::setText);
    updateTitle();
    setWindowIcon(programIcon());
    setAcceptDrops(true);
    m_view->setFocus();
    // The lanes choice lives in the view (View › Lanes) and in the layout; each follows the other.
    connect(this, &CMainFrame::lanesChanged, m_view, &CLogscopeView::setLanes);
    connect(m_view, &CLogscopeView::lanesChanged, this, &CMainFrame::setLanes);
    // Runs after the lanes connections, so that a restored lanes choice reaches the view through
    // lanesChanged.
    restoreLastLayout();
    // Every change is kept at once, so the next start shows the last layout even after a crash.
    connect(m_view->lineOptions(), &CLineOpt::boundsChanged, this, &CMainFrame::storeLastLayout);
    connect(m_view->lineOptions(), &CLineOpt::appearanceChanged, this, &CMainFrame::storeLastLayout);

    // Adds the shift to the log's present offset, so an offset of 10 shifted by -3 becomes 7. The
    // sum is clamped to the same limits the Logs window accepts; at a limit, a further shift
    // outwards changes nothing.
    connect(m_view, &CLogscopeView::logShiftRequested, this, [this](int log, qint64 seconds) {
        if (log >= 0 && log < m_doc.logCount())
            setLogOffset(log, std::clamp(m_doc.log(log).offset() + seconds, -kMaxLogOffset, kMaxLogOffset));
    });
    // The Logs and Markers windows can be made this late because the menu entries built in
    // createMenus() use the pointers only when they are triggered.
    m_logsDlg = new CLogsDlg(m_doc, this);
    connect(m_logsDlg, &CLogsDlg::labelEdited, this, &CMainFrame::setLogLabel);
    connect(m_logsDlg, &CLogsDlg::offsetEdited, this, &CMainFrame::setLogOffset);
    connect(m_logsDlg, &CLogsDlg::alignRequested, this, &CMainFrame::alignAtCursors);
    connect(m_logsDlg, &CLogsDlg::closeRequested, this, &CMainFrame::closeLog);
    m_markersDlg = new CMarkersDlg(this);
    connect(m_markersDlg, &CMarkersDlg::goToRequested, this, &CMainFrame::goToMarker);
    connect(m_markersDlg, &CMarkersDlg::editRequested, this, &CMainFrame::editMarker);
    connect(m_markersDlg, &CMarkersDlg::removeRequested, this, &CMainFrame::removeMarker);
}

QWidget *CMainFrame::createTimeBar()
{
    auto *bar = new QWidget;
    bar->setFont(dialogFont());
    bar->setFixedHeight(dialogY(14));
    // The children sit at fixed rectangles instead of in a layout, so the bar must not get too
    // narrow for them: the time label ends at 123 + 88 = 211, well inside 306.
    bar->setMinimumWidth(dialogX(306));

    auto *zoomOut = new QPushButton(QStringLiteral("TIME ZOOM -"), bar);
    zoomOut->setGeometry(dialogRect(7, 0, 54, 14));
    auto *zoomIn = new QPushButton(QStringLiteral("TIME ZOOM +"), bar);
    zoomIn->setGeometry(dialogRect(63, 0, 55, 14));
    for (QPushButton *button : {zoomOut, zoomIn})
        button->setFocusPolicy(Qt::NoFocus); // the arrow keys stay with the graph
    connect(zoomOut, &QPushButton::clicked, m_view, &CLogscopeView::zoomOut);
    connect(zoomIn, &QPushButton::clicked, m_view, &CLogscopeView::zoomIn);

    // Starts with the view's present text; later changes arrive through timeTextChanged, connected
    // in the constructor.
    m_timeLabel = new QLabel(m_view->timeText(), bar);
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    m_timeLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_timeLabel->setGeometry(dialogRect(123, 1, 88, 11));
    return bar;
}

void CMainFrame::createOpenStatus()
{
    m_openLabel = new QLabel;
    m_openLabel->setTextFormat(Qt::PlainText); // it shows a file name
    m_openProgress = new QProgressBar;
    m_openStatus = taskStatus(m_openLabel, m_openProgress, QStringLiteral("cancelOpen"));
    statusBar()->addWidget(m_openStatus);
    statusBar()->hide(); // the bar is there only while a log is read or exported
    // cancelOpen() clears the row itself through endOpening(), as the slots for loaded and failed
    // do, so it does not wait for a signal from the loader.
    connect(m_openStatus->findChild<QPushButton *>(), &QPushButton::clicked, this, &CMainFrame::cancelOpen);
    connect(&m_loader, &LogLoader::progressed, m_openProgress, &QProgressBar::setValue);
    connect(&m_loader, &LogLoader::loaded, this, &CMainFrame::showLoadedLog);
    connect(&m_loader, &LogLoader::failed, this, &CMainFrame::showOpenFailure);
}

// The export gets its own row, progress and Cancel, since a log can be read while a CSV is being
// written.
void CMainFrame::createExportStatus()
{
    m_exportLabel = new QLabel;
    m_exportProgress = new QProgressBar;
    m_exportStatus = taskStatus(m_exportLabel, m_exportProgress, QStringLiteral("cancelExport"));
    statusBar()->addWidget(m_exportStatus);
    connect(m_exportStatus->findChild<QPushButton *>(), &QPushButton::clicked, this, &CMainFrame::cancelExport);
    connect(&m_exporter, &CsvExporter::progressed, m_exportProgress, &QProgressBar::setValue);
    connect(&m_exporter, &CsvExporter::exported, this, &CMainFrame::endExporting);
    connect(&m_exporter, &CsvExporter::failed, this, &CMainFrame::showExportFailure);
}

// Works everything out from whether the loader and the exporter are running, so it can be called
// after any start, end or cancel. If a read ends during an export, only the read's row goes; the
// bar and the busy cursor stay. This needs both objects to count as idle by the time they report
// their end.
void CMainFrame::updateStatusBar()
{
    m_openStatus->setVisible(m_loader.isLoading());
    m_exportStatus->setVisible(m_exporter.isExporting());
    statusBar()->setVisible(m_loader.isLoading() || m_exporter.isExporting());
    if (m_loader.isLoading() || m_exporter.isExporting())
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void CMainFrame::createMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction *open = file->addAction(QStringLiteral("Open…"), this, &CMainFrame::openLog);
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    QAction *add = file->addAction(QStringLiteral("Add log…"), this, &CMainFrame::addLog);
    add->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    m_recent = new RecentLogsMenu(file->addMenu(QStringLiteral("Recent")));
    connect(m_recent, &RecentLogsMenu::chosen, this, &CMainFrame::openRecent);
    file->addAction(QStringLiteral("Export CSV…"), this, &CMainFrame::exportCsv);
    file->addAction(QStringLiteral("Export range…"), this, &CMainFrame::exportRange);
    file->addAction(QStringLiteral("Export plot…"), this, &CMainFrame::exportPlot);
    file->addAction(QStringLiteral("Export plot of whole log…"), this, &CMainFrame::exportWholeLogPlot);
    file->addSeparator();
    file->addAction(QStringLiteral("Save layout…"), this, &CMainFrame::saveLayout);
    file->addAction(QStringLiteral("Load layout…"), this, &CMainFrame::loadLayout);
    file->addAction(QStringLiteral("Save session…"), this, &CMainFrame::saveSession);
    file->addAction(QStringLiteral("Open session…"), this, &CMainFrame::openSession);
    file->addSeparator();
    QAction *quit = file->addAction(QStringLiteral("Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu *viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    m_timeAxisAction = viewMenu->addAction(QStringLiteral("Time axis"));
    m_legendAction = viewMenu->addAction(QStringLiteral("Legend"));
    // The check marks are set before the connections below exist, so the initial state sends
    // nothing to the view.
    for (QAction *action : {m_timeAxisAction, m_legendAction}) {
        action->setCheckable(true);
        action->setChecked(true);
    }
    connect(m_timeAxisAction, &QAction::toggled, m_view, &CLogscopeView::setTimeAxisShown);
    connect(m_legendAction, &QAction::toggled, m_view, &CLogscopeView::setLegendShown);
    viewMenu->addSeparator();
    QAction *whole = viewMenu->addAction(QStringLiteral("Whole log"), m_view, &CLogscopeView::showWholeLog);
    whole->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    QAction *between = viewMenu->addAction(QStringLiteral("Zoom to cursors"), m_view, &CLogscopeView::zoomToCursors);
    between->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // Acts on the row chosen in the Logs window, or on the last log when none is chosen there,
    // even if that window was never shown.
    viewMenu->addAction(QStringLiteral("Align at cursors"), this, [this] { alignAtCursors(m_logsDlg->chosenLog()); });
    QAction *marker = viewMenu->addAction(QStringLiteral("Add marker…"), this, &CMainFrame::addMarker);
    marker->setShortcut(QKeySequence(Qt::Key_M));
    m_lanesAction = viewMenu->addAction(QStringLiteral("Lanes"));
    m_lanesAction->setCheckable(true);
    connect(m_lanesAction, &QAction::toggled, m_view, &CLogscopeView::setLanes);
    // The connections run both ways without circling, because an action emits toggled only when
    // its check mark really changes.
    connect(m_view, &CLogscopeView::lanesChanged, m_lanesAction, &QAction::setChecked);

    QMenu *windows = menuBar()->addMenu(QStringLiteral("Windows"));
    m_lineOptionsAction = windows->addAction(QStringLiteral("Line options"), m_view, &CLogscopeView::toggleLineOptions);
    m_lineOptionsAction->setCheckable(true);
    // The check mark follows the view, also when the options are shown or hidden by other means
    // than this entry. setChecked() does not emit triggered, so it cannot toggle the options a
    // second time.
    connect(m_view, &CLogscopeView::optionsShownChanged, m_lineOptionsAction, &QAction::setChecked);
    windows->addAction(QStringLiteral("Absolute values"), m_view, &CLogscopeView::showValues);
    windows->addAction(QStringLiteral("Derived channels…"), this, [this] {
        m_derivedDlg->show();
        m_derivedDlg->raise();
    });
    windows->addAction(QStringLiteral("Logs…"), this, &CMainFrame::showLogsWindow);
    windows->addAction(QStringLiteral("Markers…"), this, &CMainFrame::showMarkersWindow);

    QMenu *help = menuBar()->addMenu(QStringLiteral("?"));
    QAction *guide = help->addAction(QStringLiteral("User guide"), this, &CMainFrame::showUserGuide);
    guide->setShortcut(QKeySequence::HelpContents);
    help->addAction(QStringLiteral("Keys and mouse"), this, &CMainFrame::showKeysAndMouse);
    help->addSeparator();
    help->addAction(QStringLiteral("info…"), this, &CMainFrame::showInfo);
}

void CMainFrame::updateTitle()
{
    setWindowTitle(kProgramName + m_doc.titleSuffix());
}

void CMainFrame::openLog()
{
    // The chooser starts beside the log shown, where its sibling logs usually are.
    const QString folder = m_logPath.isEmpty() ? rememberedFolder(kLogFolderKey) : QFileInfo(m_logPath).absolutePath();
    const QString path = m_prompts.logToOpen(this, folder);
    if (path.isEmpty()) {
        m_view->documentLoaded(); // the view refreshes after every chooser, loaded or not
        return;
    }
    rememberFolderOf(kLogFolderKey, path);
    openFile(path);
}

void CMainFrame::openFile(const QString &path)
{
    // Logs still waiting were meant to join the set that is now being replaced.
    m_pendingAdds.clear();
    startLoad(path, LoadMode::Replace);
}

void CMainFrame::openFiles(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    openFile(paths.first());
    // Set after openFile(), which empties the list. For the paths a, b and c, a replaces the logs
    // shown, then b and c are added one after the other as each read ends.
    m_pendingAdds = paths.mid(1);
}

void CMainFrame::addLog()
{
    const QString path = m_prompts.logToOpen(this, rememberedFolder(kLogFolderKey));
    if (path.isEmpty())
        return;
    rememberFolderOf(kLogFolderKey, path);
    addFile(path);
}

void CMainFrame::addFile(const QString &path)
{
    // A read under way ends first; this one follows it.
    if (m_loader.isLoading())
        m_pendingAdds += path;
    else
        startLoad(path, LoadMode::Add);
}

void CMainFrame::startLoad(const QString &path, LoadMode mode)
{
    // showLoadedLog() looks at the mode when the log arrives, so it has to describe the read
    // started last.
    m_loadMode = mode;
    m_loader.start(path);
    // The text and the progress are reset before the row appears, so nothing of the previous read
    // shows.
    m_openLabel->setText(QStringLiteral("Opening %1").arg(QFileInfo(path).fileName()));
    m_openProgress->setValue(0);
    updateStatusBar();
}

void CMainFrame::openRecent(const QString &path)
{
    // Checked before openFile(), so a missing file costs only its entry in the menu: the logs
    // shown, a read under way and the waiting logs stay as they are.
    if (!QFileInfo::exists(path)) {
        m_recent->remove(path);
        m_prompts.showError(
            this, QStringLiteral("%1 no longer exists; it is taken off the recent logs.").arg(quotedPath(path)));
        return;
    }
    openFile(path);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt delivers a drop only after the drag was accepted here, so a drag without a local file
    // never gets as far as dropEvent().
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent *event)
{
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // The modifiers are those at the moment of the drop, so Ctrl can still be pressed or let go
    // while dragging.
    if (event->modifiers() & Qt::ControlModifier)
        addFile(path);
    else
        openFile(path);
}

void CMainFrame::cancelOpen()
{
    // Cancel gives up the whole queue: with b being read and c waiting, neither is added, while
    // logs already in the document stay.
    m_pendingAdds.clear();
    m_loader.cancel();
    endOpening();
}

void CMainFrame::showLoadedLog(const QString &path)
{
    endOpening();
    // Read before the document changes, since an added log may move the origin and logsChanged()
    // needs the difference.
    const qint64 originBefore = m_doc.origin();
    // An add while no log is open is adopted like a first log, so that m_logPath gets set as well.
    if (m_loadMode == LoadMode::Add && m_doc.logCount() > 0) {
        m_doc.add(m_loader.takeLog(), path);
    } else {
        m_doc.adopt(m_loader.takeLog(), path);
        m_logPath = path;
        setMarkers({}); // they marked moments of the logs shown before
    }
    m_derivedDlg->refresh();
    m_recent->add(path);
    if (m_loadMode == LoadMode::Add)
        logsChanged(originBefore);
    else
        m_view->documentLoaded();
    m_logsDlg->refresh();
    updateTitle();
    // Has to come last: it may call startLoad(), which overwrites the m_loadMode tested above.
    startNextAdd();
}

// Expects the origin as it was before the document changed. If it was 1000 and is now 940, the
// view is told to shift by 1000 - 940 = 60; the value is positive when the origin moved to an
// earlier time and 0 when it stayed.
void CMainFrame::logsChanged(qint64 originBefore)
{
    m_derivedDlg->refresh(); // closing the first log brings the next one's derived channels
    m_view->timelineShifted(originBefore - m_doc.origin());
    // Read back from the view after the shift, so that the Markers window lists the positions the
    // view now holds.
    m_markersDlg->setMarkers(m_view->markers());
    m_logsDlg->refresh();
    updateTitle();
}

void CMainFrame::showLogsWindow()
{
    m_logsDlg->refresh();
    m_logsDlg->show();
    m_logsDlg->raise();
}

void CMainFrame::alignAtCursors(int index)
{
    const CursorPair &cursors = m_view->cursors();
    // Also catches the -1 that chosenLog() gives when no log is open. Without a second cursor
    // there is no moment to align, so nothing happens.
    if (index <= 0 || index >= m_doc.logCount() || !cursors.second)
        return; // the first log is the one the others are aligned to
    const qint64 originBefore = m_doc.origin();
    m_doc.alignAtCursors(index, cursors.main, *cursors.second);
    logsChanged(originBefore);
}

void CMainFrame::closeLog(int index)
{
    if (index < 0 || index >= m_doc.logCount())
        return;
    const qint64 originBefore = m_doc.origin();
    m_doc.close(index);
    // m_logPath follows the first log. Closing log 0 of three makes the next one the base for
    // proposed file names and for the folder the log chooser starts in; closing the last one
    // empties it.
    m_logPath = m_doc.logCount() > 0 ? m_doc.log(0).path() : QString();
    logsChanged(originBefore);
}

void CMainFrame::setLogLabel(int index, const QString &label)
{
    if (index < 0 || index >= m_doc.logCount())
        return;
    m_doc.setLabel(index, label);
    // A label does not move the timeline, so the values and the graph are refreshed here and
    // logsChanged() is not needed.
    m_view->refreshValues();
    m_view->viewport()->update();
}

// Checks the index but not the offset: the Logs window and the shift handler in the constructor
// both keep it within kMaxLogOffset before calling.
void CMainFrame::setLogOffset(int index, qint64 offset)
{
    if (index < 0 || index >= m_doc.logCount())
        return;
    const qint64 originBefore = m_doc.origin();
    m_doc.setOffset(index, offset);
    logsChanged(originBefore);
}

// Adding, editing and removing markers, as well as opening a session, pass through here. That
// keeps the list sorted by position and gives the view and the Markers window the same order, so a
// row's index fits both. Markers at the same position keep their order: a at 50, b at 20 and c at
// 50 become b, a, c.
void CMainFrame::setMarkers(std::vector<Marker> markers)
{
    std::stable_sort(markers.begin(), markers.end(),
                     [](const Marker &a, const Marker &b) { return a.position < b.position; });
    m_view->setMarkers(markers);
    m_markersDlg->setMarkers(m_view->markers());
}

void CMainFrame::addMarker()
{
    // Without a timeline there is no position to mark, so the user is not asked for a note.
    if (m_doc.timelineLength() == 0)
        return;
    const auto note = m_prompts.markerNote(this, QString());
    // Only a missing value stops here; a note that is present but empty would still make a marker.
    if (!note)
        return;
    std::vector<Marker> markers = m_view->markers();
    markers.push_back({m_view->cursorIndex(), *note});
    setMarkers(std::move(markers));
}

void CMainFrame::showMarkersWindow()
{
    m_markersDlg->setMarkers(m_view->markers());
    m_markersDlg->show();
    m_markersDlg->raise();
}

void CMainFrame::goToMarker(int index)
{
    // The test for a negative index must come first, because size_t(index) would turn -1 into a
    // huge number.
    if (index < 0 || size_t(index) >= m_view->markers().size())
        return;
    const qint64 position = m_view->markers()[size_t(index)].position;
    // Moves the main cursor only; the second one is passed back unchanged.
    m_view->setCursors({qint32(position), m_view->cursors().second});
    m_view->centreOn(position);
}

void CMainFrame::editMarker(int index)
{
    if (index < 0 || size_t(index) >= m_view->markers().size())
        return;
    std::vector<Marker> markers = m_view->markers();
    const auto note = m_prompts.markerNote(this, markers[size_t(index)].note);
    if (!note)
        return;
    markers[size_t(index)].note = *note;
    setMarkers(std::move(markers));
}

void CMainFrame::removeMarker(int index)
{
    if (index < 0 || size_t(index) >= m_view->markers().size())
        return;
    // Works on a copy and hands it to setMarkers(), so the view and the Markers window are updated
    // together.
    std::vector<Marker> markers = m_view->markers();
    markers.erase(markers.begin() + index);
    setMarkers(std::move(markers));
}

Session CMainFrame::currentSession() const
{
    Session session;
    session.logs = sessionLogsOf(m_doc);
    session.layout = currentLayout();
    session.markers = m_view->markers();
    session.cursors = m_view->cursors();
    const TimeScale &scale = m_view->timeScale();
    // The scroll position is turned into the number of the sample there, which openSessionFile()
    // later passes to setZoom() as the first one shown.
    session.zoom = {scale.pixels(), scale.samples(), scale.sampleAt(m_view->scrollPosition())};
    return session;
}

void CMainFrame::saveSession()
{
    const QString path =
        m_prompts.sessionToSave(this, proposedPath(rememberedFolder(kSessionFolderKey), QStringLiteral("session")));
    if (path.isEmpty())
        return;
    // Remembered before the file is written, so after a failure the next chooser starts in the
    // same folder.
    rememberFolderOf(kSessionFolderKey, path);
    // The result holds a message only when saving failed; no value means success.
    if (const auto failure = saveSessionFile(path, currentSession())) {
        qCWarning(logscopeLog) << "session not saved:" << *failure;
        m_prompts.showError(this, *failure);
    }
}

void CMainFrame::openSession()
{
    const QString path = m_prompts.sessionToOpen(this, rememberedFolder(kSessionFolderKey));
    if (path.isEmpty())
        return;
    rememberFolderOf(kSessionFolderKey, path);
    openSessionFile(path);
}

void CMainFrame::openSessionFile(const QString &path)
{
    // The session file is read before anything is touched, so one that cannot be read leaves the
    // logs, the layout and a running read alone.
    const SessionReadResult read = readSessionFile(path);
    if (!read.session) {
        qCWarning(logscopeLog) << "session not opened:" << read.error;
        m_prompts.showError(this, read.error);
        return;
    }
    // A read under way would put its log in place of the session's.
    if (m_loader.isLoading())
        cancelOpen();
    const Session &session = *read.session;
    // A log that cannot be opened does not stop the session: its failure is collected here and
    // reported at the end.
    const QStringList failures = openSessionLogs(session, m_doc);
    m_derivedDlg->refresh();
    m_logPath = m_doc.logCount() > 0 ? m_doc.log(0).path() : QString();
    applyLayout(session.layout);
    m_view->documentLoaded();
    // Markers, zoom and cursors are positions on the new timeline, so they are set only after
    // documentLoaded() has brought the view to the new logs.
    setMarkers(session.markers);
    // The zoom is either several samples to a pixel or several pixels to a sample, and a
    // samplesPerPixel above 1 selects the first kind. A stored 8 samples to 1 pixel gives
    // samplesPerPixel(8), 4 pixels to 1 sample gives pixelsPerSample(4), and one to one takes the
    // second branch.
    m_view->setZoom(session.zoom.samplesPerPixel > 1 ? TimeScale::samplesPerPixel(session.zoom.samplesPerPixel)
                                                     : TimeScale::pixelsPerSample(session.zoom.pixelsPerSample),
                    session.zoom.firstShown);
    m_view->setCursors(session.cursors);
    m_logsDlg->refresh();
    updateTitle();
    // Shown last, so the session is already set up when the message appears.
    if (!failures.isEmpty())
        m_prompts.showError(this, QStringLiteral("The session is shown without these logs:\n") + failures.join(u'\n'));
}

void CMainFrame::showOpenFailure(const QString &message)
{
    qCWarning(logscopeLog) << "log not opened:" << message;
    // Comes before the message, so the progress row and the busy cursor do not stay on while the
    // user reads it.
    endOpening();
    m_prompts.showError(this, message);
    // One log that fails does not hold up the others: if b cannot be read, c is still added.
    startNextAdd();
}

// Starts at most one waiting log; the end of that read calls this again, so logs join in the order
// they were asked for.
void CMainFrame::startNextAdd()
{
    if (!m_pendingAdds.isEmpty())
        startLoad(m_pendingAdds.takeFirst(), LoadMode::Add);
}

void CMainFrame::endOpening()
{
    updateStatusBar();
}

void CMainFrame::exportCsv()
{
    // Both ends belong to the range, so the last sample is the count minus one. An empty document
    // gives 0 to -1, which exportSamples() turns away because it checks the count itself.
    exportSamples(0, m_doc.sampleCount() - 1);
}

void CMainFrame::exportRange()
{
    const auto [first, last] = exportedRange(m_view->cursors(), m_view->visibleSamples());
    exportSamples(first, last);
}

void CMainFrame::exportSamples(qint32 first, qint32 last)
{
    if (m_exporter.isExporting())
        return; // its progress and Cancel are in the status bar
    // Checked before the chooser, so nobody picks a file for an export that cannot take place. The
    // message tells an open log without samples from no log at all.
    if (m_doc.sampleCount() == 0) {
        m_prompts.showError(this, m_logPath.isEmpty() ? QStringLiteral("No log is open; nothing was exported.")
                                                      : emptyLogExportMessage(m_logPath));
        return;
    }
    const QString path =
        m_prompts.csvToSave(this, proposedPath(rememberedFolder(kExportFolderKey), QStringLiteral("csv")));
    if (path.isEmpty())
        return;
    rememberFolderOf(kExportFolderKey, path);
    // A failed or cancelled export never leaves a half-written file in place of an old one.
    if (const auto failure =
            m_exporter.start(path, m_doc.sharedSamples(), first, last, m_format, m_doc.derived().columns())) {
        // start() hands back a failure it meets at once; one that comes up later arrives through
        // showExportFailure().
        m_prompts.showError(this, *failure);
        return;
    }
    m_exportLabel->setText(QStringLiteral("Exporting %1").arg(QFileInfo(path).fileName()));
    m_exportProgress->setValue(0);
    updateStatusBar();
}

void CMainFrame::cancelExport()
{
    m_exporter.cancel();
    endExporting();
}

void CMainFrame::showExportFailure(const QString &message)
{
    endExporting();
    m_prompts.showError(this, message);
}

void CMainFrame::endExporting()
{
    updateStatusBar();
}

QString CMainFrame::proposedPath(const QString &folder, const QString &extension) const
{
    const QFileInfo log(m_logPath);
    // completeBaseName() drops only the last suffix. For the log /data/run.1.log and "csv", no
    // folder gives /data/run.1.csv and the folder /out gives /out/run.1.csv; with neither a log
    // nor a folder the result is just logscope.csv.
    QString name = (m_logPath.isEmpty() ? QStringLiteral("logscope") : log.completeBaseName()) + u'.' + extension;
    const QString in = !folder.isEmpty() ? folder : m_logPath.isEmpty() ? QString() : log.absolutePath();
    // Not QDir::filePath: it takes a name that starts with ':' for a resource.
    if (in.isEmpty())
        return name;
    // A root folder already ends in a slash and must not get a second one.
    return in.endsWith(u'/') ? in + name : in + u'/' + name;
}

ViewLayout CMainFrame::currentLayout() const
{
    return layoutOf(m_view->lineOptions()->settings(), m_lanes);
}

void CMainFrame::saveLayout()
{
    const QString path =
        m_prompts.layoutToSave(this, proposedPath(rememberedFolder(kLayoutFolderKey), QStringLiteral("layout")));
    if (path.isEmpty())
        return;
    rememberFolderOf(kLayoutFolderKey, path);
    if (const auto failure = saveLayoutFile(path, currentLayout())) {
        qCWarning(logscopeLog) << "layout not saved:" << *failure;
        m_prompts.showError(this, *failure);
    }
}

void CMainFrame::loadLayout()
{
    const QString path = m_prompts.layoutToOpen(this, rememberedFolder(kLayoutFolderKey));
    if (path.isEmpty())
        return;
    rememberFolderOf(kLayoutFolderKey, path);
    const LayoutReadResult read = readLayoutFile(path);
    // A layout file that cannot be read leaves the present layout in place.
    if (!read.layout) {
        qCWarning(logscopeLog) << "layout not loaded:" << read.error;
        m_prompts.showError(this, read.error);
        return;
    }
    applyLayout(*read.layout);
}

void CMainFrame::applyLayout(const ViewLayout &layout)
{
    m_view->lineOptions()->applyLayout(layout);
    setLanes(layout.lanes);
    // setLanes() stores only when the lanes choice changes, so this call covers a layout that
    // differs in the line options alone.
    storeLastLayout();
}

void CMainFrame::setLanes(bool lanes)
{
    // Ends the round trip with the view: lanesChanged goes out to it, and when its own
    // lanesChanged comes back the value already matches.
    if (lanes == m_lanes)
        return;
    // Must be set before the two calls below: currentLayout() reads it for storing, and the view's
    // answer to the signal is compared with it.
    m_lanes = lanes;
    storeLastLayout();
    emit lanesChanged(lanes);
}

void CMainFrame::restoreLastLayout()
{
    const QSettings settings = viewerSettings();
    // On a first start nothing is stored, and the built-in layout stays.
    if (!settings.contains(kLastLayoutKey))
        return;
    const LayoutReadResult read = parseLayout(settings.value(kLastLayoutKey).toByteArray());
    // Only logged, since this runs from the constructor, before the window is on screen; the
    // built-in layout stays here too.
    if (!read.layout) {
        qCWarning(logscopeLog) << "last layout not restored:" << read.error;
        return;
    }
    applyLayout(*read.layout);
}

void CMainFrame::storeLastLayout() const
{
    // layoutText() produces the text that parseLayout() takes apart again in restoreLastLayout().
    viewerSettings().setValue(kLastLayoutKey, layoutText(currentLayout()));
}

void CMainFrame::exportPlot()
{
    const QString path = choosePlotFile(this);
    if (!path.isEmpty())
        exportPlotFile(path, false);
}

void CMainFrame::exportWholeLogPlot()
{
    const QString path = choosePlotFile(this);
    if (!path.isEmpty())
        exportPlotFile(path, true);
}

void CMainFrame::exportPlotFile(const QString &path, bool wholeLog)
{
    const QSize size = m_view->viewport()->size();
    GraphFrame frame = m_view->frame();
    // Both kinds of plot have the size of the graph on screen; for the whole log only the frame
    // changes, worked out from the timeline's length and that same width.
    if (wholeLog)
        frame = wholeLogFrame(frame, m_doc.timelineLength(), size.width());
    // An empty string means success here, unlike the optional message that saveLayoutFile() and
    // saveSessionFile() return.
    const QString failure = writePlot(path, size, m_doc, m_view->lineOptions()->settings(), m_format, frame);
    if (!failure.isEmpty())
        m_prompts.showError(this, failure);
}

void CMainFrame::showUserGuide()
{
    const QString page = userGuidePage();
    // The page is looked for first, so openUrl() is never asked for a file that does not exist.
    if (!QFileInfo::exists(page) || !QDesktopServices::openUrl(QUrl::fromLocalFile(page)))
        m_prompts.showError(this, QStringLiteral("The user guide is not installed at %1.").arg(quotedPath(page)));
}

QString CMainFrame::userGuidePage()
{
    // LOGSCOPE_GUIDE_PAGE has to be a macro that expands to a string literal, as QStringLiteral
    // accepts nothing else; the path is therefore fixed when the program is built.
    return QStringLiteral(LOGSCOPE_GUIDE_PAGE);
}

void CMainFrame::showKeysAndMouse()
{
    // Made on first use and then kept; the main window is its parent and deletes it.
    if (!m_keysWindow)
        m_keysWindow = new CKeysDlg(this);
    m_keysWindow->show();
    // show() does nothing for a window that is already visible, so raise() is what brings it back
    // to the front.
    m_keysWindow->raise();
}

QString CMainFrame::infoText()
{
    return QStringLiteral("Logscope %1").arg(QStringLiteral(SUITE_VERSION));
}

void CMainFrame::showInfo()
{
    QMessageBox::information(this, kProgramName, infoText());
}

} // namespace logscope
