/*
 * Wraps a main frame and hands out its members directly: the document and number format by
 * reference, the widgets and actions as plain pointers. Loading and exporting are asked of the
 * loader and exporter at each call. Nothing is cached here, so the answers follow the frame's
 * present state.
 */
#pragma once

#include "logscope_ui/cmainframe.h"

namespace logscope {

// The main window's parts as tests and tools look at them, without production
// accessors that only they would call.
class MainFrameTestAccess {
public:
    // Drops const so that a frame known only by const reference can be held as m_frame.
    explicit MainFrameTestAccess(const CMainFrame &frame) : m_frame(const_cast<CMainFrame &>(frame)) {}

    const CLogscopeDoc &document() const { return m_frame.m_doc; }
    const NumberFormat &numberFormat() const { return m_frame.m_format; }
    CLogscopeView *view() const { return m_frame.m_view; }
    QLabel *timeLabel() const { return m_frame.m_timeLabel; }
    QAction *lineOptionsAction() const { return m_frame.m_lineOptionsAction; }
    QAction *timeAxisAction() const { return m_frame.m_timeAxisAction; }
    QAction *legendAction() const { return m_frame.m_legendAction; }
    QAction *lanesAction() const { return m_frame.m_lanesAction; }
    QProgressBar *openProgress() const { return m_frame.m_openProgress; }
    bool isOpening() const { return m_frame.m_loader.isLoading(); }
    QProgressBar *exportProgress() const { return m_frame.m_exportProgress; }
    bool isExporting() const { return m_frame.m_exporter.isExporting(); }
    RecentLogsMenu *recentLogs() const { return m_frame.m_recent; }
    CDerivedDlg *derivedChannels() const { return m_frame.m_derivedDlg; }
    CLogsDlg *logsWindow() const { return m_frame.m_logsDlg; }
    CMarkersDlg *markersWindow() const { return m_frame.m_markersDlg; }

private:
    // Not owned: the frame must outlive this object.
    CMainFrame &m_frame;
};

} // namespace logscope
