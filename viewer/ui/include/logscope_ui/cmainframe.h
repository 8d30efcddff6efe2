#pragma once

#include "logscope_core/clogscopedoc.h"
#include "logscope_core/csvexporter.h"
#include "logscope_core/logloader.h"
#include "logscope_core/numberformat.h"
#include "logscope_core/viewlayout.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QProgressBar;
class QPushButton;

namespace logscope {

class CLogscopeView;
class FilePrompts;
class RecentLogsMenu;

// The main window: menu, accelerator, the graph view and the time bar along
// the bottom. Runs Open and Export CSV for the document it owns. A log is read
// and an export written in the background, each with its progress and a
// Cancel in the status bar; the log shown stays until the new one is
// complete. A log file dropped on the window is opened the same way; File ›
// Recent reopens the last logs. Layouts (the channels' look and the lanes
// choice) are saved to and loaded from files, and the last one comes back at
// the next start. The open and save dialogs start in the folder last used.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(FilePrompts &prompts, QWidget *parent = nullptr);

    // Whether each channel is drawn in a lane of its own; kept in layouts.
    bool lanes() const { return m_lanes; }
    // The look of the curves and the lanes choice as they are now.
    ViewLayout currentLayout() const;

public slots:
    void openLog();
    void openFile(const QString &path);
    void cancelOpen();
    void cancelExport();
    void exportCsv();
    // Exports the samples between the two cursors, or those on screen while there is one.
    void exportRange();
    void showInfo();
    // File › Export plot: what the graph shows, or the whole log on the graph's size, as PNG or SVG.
    void exportPlot();
    void exportWholeLogPlot();
    // Writes the plot to `path`; a failure is shown to the user.
    void exportPlotFile(const QString &path, bool wholeLog);
    void saveLayout();
    void loadLayout();
    void applyLayout(const ViewLayout &layout);
    void setLanes(bool lanes);

signals:
    // The lanes choice changed, by a loaded layout or setLanes().
    void lanesChanged(bool lanes);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    friend class MainFrameTestAccess;

    void openRecent(const QString &path);
    QWidget *createTimeBar();
    void createOpenStatus();
    void createExportStatus();
    void showLoadedLog(const QString &path);
    void showOpenFailure(const QString &message);
    void endOpening();
    void exportSamples(qint32 first, qint32 last);
    void showExportFailure(const QString &message);
    void endExporting();
    void updateStatusBar();
    void createMenus();
    void updateTitle();
    void restoreLastLayout();
    void storeLastLayout() const;
    // The log's name with `extension` in `folder`, or the log's own folder when none is known yet.
    QString proposedPath(const QString &folder, const QString &extension) const;

    FilePrompts &m_prompts;
    CLogscopeDoc m_doc;
    NumberFormat m_format;
    CLogscopeView *m_view = nullptr;
    QLabel *m_timeLabel = nullptr;
    QAction *m_lineOptionsAction = nullptr;
    QAction *m_timeAxisAction = nullptr;
    QAction *m_legendAction = nullptr;
    QAction *m_lanesAction = nullptr;
    LogLoader m_loader;
    QWidget *m_openStatus = nullptr;
    QLabel *m_openLabel = nullptr;
    QProgressBar *m_openProgress = nullptr;
    CsvExporter m_exporter;
    QWidget *m_exportStatus = nullptr;
    QLabel *m_exportLabel = nullptr;
    QProgressBar *m_exportProgress = nullptr;
    RecentLogsMenu *m_recent = nullptr;
    QString m_logPath; // the log shown; empty before the first
    bool m_lanes = false;
};

} // namespace logscope
