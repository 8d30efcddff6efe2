#include "logscope_ui/cmainframe.h"

#include "logscope_core/csvexport.h"
#include "logscope_core/cursorpair.h"
#include "logscope_ui/clineopt.h"
#include "logscope_ui/clogscopeview.h"
#include "logscope_ui/dialogunits.h"
#include "logscope_ui/fileprompts.h"
#include "logscope_ui/plotexport.h"
#include "logscope_ui/recentlogsmenu.h"
#include "safefile/SafeSave.h"
#include "safefile_widgets/SaveDialog.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

QString quotedPath(const QString &path)
{
    return QStringLiteral("\"%1\"").arg(QFileInfo(path).absoluteFilePath());
}

// The first local file of a drag; empty when it carries none.
QString droppedFile(const QMimeData *data)
{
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
    m_view = new CLogscopeView(m_doc, m_format);
    auto *body = new QWidget;
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(createTimeBar());
    setCentralWidget(body);
    createMenus();
    createOpenStatus();
    connect(m_view, &CLogscopeView::timeTextChanged, m_timeLabel, &QLabel::setText);
    updateTitle();
    setAcceptDrops(true);
    m_view->setFocus();
}

QWidget *CMainFrame::createTimeBar()
{
    auto *bar = new QWidget;
    bar->setFont(dialogFont());
    bar->setFixedHeight(dialogY(14));
    bar->setMinimumWidth(dialogX(306));

    auto *zoomOut = new QPushButton(QStringLiteral("TIME ZOOM -"), bar);
    zoomOut->setGeometry(dialogRect(7, 0, 54, 14));
    auto *zoomIn = new QPushButton(QStringLiteral("TIME ZOOM +"), bar);
    zoomIn->setGeometry(dialogRect(63, 0, 55, 14));
    for (QPushButton *button : {zoomOut, zoomIn})
        button->setFocusPolicy(Qt::NoFocus); // the arrow keys stay with the graph
    connect(zoomOut, &QPushButton::clicked, m_view, &CLogscopeView::zoomOut);
    connect(zoomIn, &QPushButton::clicked, m_view, &CLogscopeView::zoomIn);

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
    m_openProgress->setRange(0, 100);
    m_openProgress->setMaximumWidth(300);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancelOpen"));
    cancel->setFocusPolicy(Qt::NoFocus);
    statusBar()->addWidget(m_openLabel);
    statusBar()->addWidget(m_openProgress);
    statusBar()->addWidget(cancel);
    statusBar()->hide(); // the bar is there only while a log is read
    connect(cancel, &QPushButton::clicked, this, &CMainFrame::cancelOpen);
    connect(&m_loader, &LogLoader::progressed, m_openProgress, &QProgressBar::setValue);
    connect(&m_loader, &LogLoader::loaded, this, &CMainFrame::showLoadedLog);
    connect(&m_loader, &LogLoader::failed, this, &CMainFrame::showOpenFailure);
}

void CMainFrame::createMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction *open = file->addAction(QStringLiteral("Open"), this, &CMainFrame::openLog);
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_recent = new RecentLogsMenu(file->addMenu(QStringLiteral("Recent")));
    connect(m_recent, &RecentLogsMenu::chosen, this, &CMainFrame::openRecent);
    file->addAction(QStringLiteral("Export CSV"), this, &CMainFrame::exportCsv);
    file->addAction(QStringLiteral("Export range"), this, &CMainFrame::exportRange);
    file->addAction(QStringLiteral("Export plot"), this, &CMainFrame::exportPlot);
    file->addAction(QStringLiteral("Export plot of whole log"), this, &CMainFrame::exportWholeLogPlot);

    QMenu *viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    m_timeAxisAction = viewMenu->addAction(QStringLiteral("Time axis"));
    m_legendAction = viewMenu->addAction(QStringLiteral("Legend"));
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
    m_lanesAction = viewMenu->addAction(QStringLiteral("Lanes"));
    m_lanesAction->setCheckable(true);
    connect(m_lanesAction, &QAction::toggled, m_view, &CLogscopeView::setLanes);
    connect(m_view, &CLogscopeView::lanesChanged, m_lanesAction, &QAction::setChecked);

    QMenu *windows = menuBar()->addMenu(QStringLiteral("Windows"));
    m_lineOptionsAction = windows->addAction(QStringLiteral("Line options"), m_view, &CLogscopeView::toggleLineOptions);
    m_lineOptionsAction->setCheckable(true);
    connect(m_view, &CLogscopeView::optionsShownChanged, m_lineOptionsAction, &QAction::setChecked);
    windows->addAction(QStringLiteral("Absolute values"), m_view, &CLogscopeView::showValues);

    QMenu *help = menuBar()->addMenu(QStringLiteral("?"));
    help->addAction(QStringLiteral("info"), this, &CMainFrame::showInfo);
}

void CMainFrame::updateTitle()
{
    setWindowTitle(kProgramName + m_doc.titleSuffix());
}

void CMainFrame::openLog()
{
    const QString path = m_prompts.logToOpen(this);
    if (path.isEmpty())
        m_view->documentLoaded(); // the view refreshes after every chooser, loaded or not
    else
        openFile(path);
}

void CMainFrame::openFile(const QString &path)
{
    m_loader.start(path);
    m_openLabel->setText(QStringLiteral("Opening %1").arg(QFileInfo(path).fileName()));
    m_openProgress->setValue(0);
    statusBar()->show();
    setCursor(Qt::BusyCursor);
}

void CMainFrame::openRecent(const QString &path)
{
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
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent *event)
{
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    openFile(path);
}

void CMainFrame::cancelOpen()
{
    m_loader.cancel();
    endOpening();
}

void CMainFrame::showLoadedLog(const QString &path)
{
    endOpening();
    m_doc.adopt(m_loader.takeLog(), path);
    m_recent->add(path);
    updateTitle();
    m_view->documentLoaded();
}

void CMainFrame::showOpenFailure(const QString &message)
{
    endOpening();
    m_prompts.showError(this, message);
}

void CMainFrame::endOpening()
{
    statusBar()->hide();
    unsetCursor();
}

void CMainFrame::exportCsv()
{
    exportSamples(0, m_doc.sampleCount() - 1);
}

void CMainFrame::exportRange()
{
    const auto [first, last] = exportedRange(m_view->cursors(), m_view->visibleSamples());
    exportSamples(first, last);
}

void CMainFrame::exportSamples(qint32 first, qint32 last)
{
    if (m_doc.sampleCount() == 0)
        return;
    const QString path = m_prompts.csvToSave(this);
    if (path.isEmpty())
        return;
    // A failed export never leaves a half-written file in place of an old one.
    safefile::SafeSave save(path);
    if (save.open()) {
        writeCsvRange(save.device(), m_doc, first, last, m_format, nullptr);
        save.commit();
    }
    if (const auto &failed = save.failure())
        m_prompts.showError(
            this, QStringLiteral("Cannot %1 %2: %3.").arg(failed->action(), quotedPath(path), failed->reason));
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
    if (wholeLog)
        frame = wholeLogFrame(frame, m_doc.sampleCount(), size.width());
    const QString failure = writePlot(path, size, m_doc, m_view->lineOptions()->settings(), m_format, frame);
    if (!failure.isEmpty())
        m_prompts.showError(this, failure);
}

void CMainFrame::showInfo()
{
    QMessageBox::information(this, kProgramName, QStringLiteral("Logscope rev 1.02"));
}
