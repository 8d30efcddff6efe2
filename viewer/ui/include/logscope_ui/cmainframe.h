#pragma once

#include "logscope_core/clogscopedoc.h"
#include "logscope_core/csvexporter.h"
#include "logscope_core/logloader.h"
#include "logscope_core/numberformat.h"
#include "logscope_core/sessionfile.h"
#include "logscope_core/viewlayout.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QProgressBar;
class QPushButton;

namespace logscope {

class CDerivedDlg;
class CKeysDlg;
class CLogsDlg;
class CMarkersDlg;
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
// Add log puts a log beside those shown, on one time axis (also a drop with
// Ctrl held); the Logs window labels, shifts, aligns and closes them. A
// session keeps the whole view: logs, look, markers, cursors and zoom.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(FilePrompts &prompts, QWidget *parent = nullptr);

    const CLogscopeDoc &document() const { return m_doc; }
    const NumberFormat &numberFormat() const { return m_format; }
    CLogscopeView *view() const { return m_view; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QAction *lineOptionsAction() const { return m_lineOptionsAction; }
    QAction *timeAxisAction() const { return m_timeAxisAction; }
    QAction *legendAction() const { return m_legendAction; }
    QAction *lanesAction() const { return m_lanesAction; }
    QProgressBar *openProgress() const { return m_openProgress; }
    bool isOpening() const { return m_loader.isLoading(); }
    QProgressBar *exportProgress() const { return m_exportProgress; }
    bool isExporting() const { return m_exporter.isExporting(); }
    RecentLogsMenu *recentLogs() const { return m_recent; }
    CDerivedDlg *derivedChannels() const { return m_derivedDlg; }
    CLogsDlg *logsWindow() const { return m_logsDlg; }
    CMarkersDlg *markersWindow() const { return m_markersDlg; }
    // Everything the view is made of now, as a session keeps it.
    Session currentSession() const;
    // Whether each channel is drawn in a lane of its own; kept in layouts.
    bool lanes() const { return m_lanes; }
    // The look of the curves and the lanes choice as they are now.
    ViewLayout currentLayout() const;

public slots:
    void openLog();
    void openFile(const QString &path);
    // Opens the first log and adds the others beside it, one after another.
    void openFiles(const QStringList &paths);
    void addLog();
    void addFile(const QString &path);
    void showLogsWindow();
    // Shifts log `index` so its moment at the second cursor lies at the main cursor.
    void alignAtCursors(int index);
    void closeLog(int index);
    void setLogLabel(int index, const QString &label);
    void setLogOffset(int index, qint64 offset);
    // Puts a marker at the cursor with a note asked for.
    void addMarker();
    void showMarkersWindow();
    void goToMarker(int index);
    void editMarker(int index);
    void removeMarker(int index);
    void saveSession();
    void openSession();
    // Shows the session of the file; a file that is refused changes nothing,
    // a log that cannot be read is named and the rest is shown.
    void openSessionFile(const QString &path);
    void cancelOpen();
    void cancelExport();
    void exportCsv();
    // Exports the samples between the two cursors, or those on screen while there is one.
    void exportRange();
    void showInfo();
    // What "? › info" says: the program's name and the version --version prints.
    static QString infoText();
    // ? › User guide: the installed guide's page on Logscope in the desktop's browser.
    void showUserGuide();
    static QString userGuidePage();
    // ? › Keys and mouse: every key and gesture of the graph.
    void showKeysAndMouse();
    CKeysDlg *keysWindow() const { return m_keysWindow; }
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
    enum class LoadMode { Replace, Add };

    void openRecent(const QString &path);
    void startLoad(const QString &path, LoadMode mode);
    // Reads the next log waiting to be added, if any.
    void startNextAdd();
    // The logs changed on the time axis: the view follows, keeping its cursors on their moments.
    void logsChanged(qint64 originBefore);
    void setMarkers(std::vector<Marker> markers);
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
    CDerivedDlg *m_derivedDlg = nullptr;
    CKeysDlg *m_keysWindow = nullptr;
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
    CLogsDlg *m_logsDlg = nullptr;
    CMarkersDlg *m_markersDlg = nullptr;
    LoadMode m_loadMode = LoadMode::Replace;
    QStringList m_pendingAdds; // logs to add once the current read ends
    QString m_logPath;         // the log shown; empty before the first
    bool m_lanes = false;
};

} // namespace logscope
