#pragma once

#include "logscope_core/cursorpair.h"
#include "logscope_core/marker.h"
#include "logscope_core/plotpoints.h"
#include "logscope_core/timescale.h"
#include "logscope_ui/graphpainter.h"

#include <QAbstractScrollArea>
#include <QImage>

namespace logscope {

class CLineOpt;
class CLogscopeDoc;
class COverviewStrip;
class CValueDlg;
class NumberFormat;

// The scrolling graph: every visible channel against the sample index on
// black, a bright cursor line on one sample, and the time of that sample,
// under a time axis with grid lines and a legend of the values at the cursor
// (each can be switched off). Shift with a click or the arrow keys sets a
// second, dimmer cursor line; Escape removes it.
//
// The scale runs from 50 pixels a sample out to the whole log (Ctrl+wheel,
// + and -, showWholeLog()); zoomed out, each pixel column shows the span of
// the samples it covers. Ctrl+drag zooms to the stretch dragged over. Under
// the graph an overview strip shows the whole log and where the view is.
// Moving the pointer over the graph shows the time and the values under it.
// A click on a legend entry puts that channel's value axis on the left;
// lanes give each visible channel its own band and axis.
//
// Owns the Line options window and the values panel.
class CLogscopeView : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int kMinXStep = TimeScale::kButtonStep;
    static constexpr int kMaxXStep = TimeScale::kMaxPixelsPerSample;
    static constexpr int kBandMargin = kGraphBandMargin;

    CLogscopeView(const CLogscopeDoc &doc, const NumberFormat &format, QWidget *parent = nullptr);

    // Pixels per sample; 1 while a column covers several samples.
    int xStep() const { return m_scale.pixels(); }
    const TimeScale &timeScale() const { return m_scale; }
    qint32 cursorIndex() const { return m_cursors.main; }
    const CursorPair &cursors() const { return m_cursors; }
    QString timeText() const;
    bool optionsShown() const { return m_optionsShown; }
    int scrollPosition() const;
    CLineOpt *lineOptions() const { return m_lineOpt; }
    CValueDlg *valuePanel() const { return m_valueDlg; }
    COverviewStrip *overview() const { return m_overview; }
    // The first and last sample drawn wholly inside the viewport.
    std::pair<qint32, qint32> visibleSamples() const;
    bool timeAxisShown() const { return m_timeAxisShown; }
    bool legendShown() const { return m_legendShown; }
    bool lanes() const { return m_lanes; }
    std::optional<int> axisChannel() const { return m_axisChannel; }
    // What the viewport shows now, for an export of the plot.
    GraphFrame frame() const;
    const std::vector<Marker> &markers() const { return m_markers; }
    // The points of the last repaint drawn sample by sample.
    const PlotPoints &points() const { return m_painter.points(); }

public slots:
    // A log was opened (or the chooser cancelled): keep the cursor inside the
    // log and redraw.
    void documentLoaded();
    // The time bar's buttons: 5 to 50 pixels a sample in steps of 5; from a
    // wider view, + steps back in along the zoom ladder.
    void zoomIn();
    void zoomOut();
    void showWholeLog();
    // Zooms so samples first..last fill the view (at most 50 pixels a sample).
    void zoomToSamples(qint32 first, qint32 last);
    // Zooms to the stretch between the two cursors; nothing with one cursor.
    void zoomToCursors();
    // Scrolls so that `sample` is in the middle of the view.
    void centreOn(qint64 sample);
    void setLanes(bool lanes);
    // Puts both cursors where a session had them, kept inside the logs.
    void setCursors(const CursorPair &cursors);
    // Shows `scale` with position `firstShown` at the left edge.
    void setZoom(const TimeScale &scale, qint64 firstShown);
    void setMarkers(std::vector<Marker> markers);
    // The channel whose value axis is drawn; nothing for none.
    void setAxisChannel(std::optional<int> channel);
    void toggleLineOptions();
    void showValues();
    void refreshValues();
    // The logs' offsets changed and the time axis' zero moved `by` seconds
    // later on it: the cursors stay on the moments they marked.
    void timelineShifted(qint64 by);
    void setTimeAxisShown(bool shown);
    void setLegendShown(bool shown);
    // The derived channels changed: redraw and show their values.
    void derivedChanged();

signals:
    void timeTextChanged(const QString &text);
    void optionsShownChanged(bool shown);
    void lanesChanged(bool lanes);
    // A log's label was dragged in the overview strip by `seconds`.
    void logShiftRequested(int log, qint64 seconds);
    // The scale or the scroll position changed.
    void viewMoved();

protected:
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Changes the scale keeping the time under viewport x `anchor` where it
    // is. No zoom moves the cursor or scrolls to it: the keys and buttons zoom
    // about the cursor while it is on screen (so it stays put) and about the
    // middle when it is not, Ctrl+wheel about the pointer, and Ctrl+drag shows
    // the stretch dragged over.
    void setScale(const TimeScale &scale, int anchor);
    void ladderStep(bool finer, int anchor);
    int cursorAnchor() const;
    void ensureVisible(qint32 sample);
    void setCursorIndex(qint32 index);
    void moveSecondCursor(qint32 step);
    qint32 limitToLog(qint32 index) const;
    void updateScrollExtent();
    void setOptionsShown(bool shown);
    void placeOverview();
    void linesChanged();
    QByteArray severalLogsPanelText() const;

    const CLogscopeDoc &m_doc;
    const NumberFormat &m_format;
    TimeScale m_scale = TimeScale::pixelsPerSample(TimeScale::kButtonStep);
    CursorPair m_cursors;
    GraphPainter m_painter;
    QImage m_picture;
    bool m_optionsShown = false;
    bool m_timeAxisShown = true;
    bool m_legendShown = true;
    bool m_lanes = false;
    std::optional<int> m_axisChannel;
    std::vector<Marker> m_markers;
    std::optional<QPoint> m_pointer;
    std::optional<std::pair<int, int>> m_selection;
    CLineOpt *m_lineOpt = nullptr;
    CValueDlg *m_valueDlg = nullptr;
    COverviewStrip *m_overview = nullptr;
};

} // namespace logscope
