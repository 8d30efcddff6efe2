#pragma once

#include "graph/valueaxis.h"
#include "logscope_core/columnenvelope.h"
#include "logscope_core/cursorpair.h"
#include "logscope_core/marker.h"
#include "logscope_core/plotpoints.h"
#include "logscope_core/timescale.h"

#include <QColor>
#include <QPoint>
#include <QRect>

#include <optional>
#include <utility>
#include <vector>

class QImage;
class QPainter;

namespace logscope {

class CLogscopeDoc;
class DerivedChannels;
struct DerivedChannel;
class LegendBox;
class LineSettings;
class NumberFormat;

inline const QColor kCursorColour(255, 255, 255);
inline const QColor kSecondCursorColour(176, 176, 176);
inline constexpr int kCursorWidth = 2;
// Markers stand out from the channels' colours and keep a high contrast on black.
inline const QColor kMarkerColour(255, 236, 160);

// What one picture of the graph shows besides the log and the line settings:
// the window's state, or for an exported plot the state it was asked for.
struct GraphFrame {
    TimeScale scale = TimeScale::pixelsPerSample(TimeScale::kButtonStep);
    qint64 scroll = 0; // content x at the picture's left edge
    CursorPair cursors;
    bool showCursors = true;
    bool timeAxis = true;
    bool legend = true;
    bool legendValues = true; // false: names and colours only
    bool lanes = false;
    std::optional<int> axisChannel;               // the channel whose value axis is drawn
    std::optional<QPoint> pointer;                // where the readout follows the pointer
    std::optional<std::pair<int, int>> selection; // the stretch being dragged for a zoom, picture x
    std::vector<Marker> markers;                  // drawn as labelled lines
};

inline constexpr int kGraphBandMargin = 10; // pixels below the low bound, without lanes
inline constexpr int kLaneGap = 4;          // pixels between two lanes' bands

// A channel's band: the rows its low (bottom) to high (top) bound spans.
struct Band {
    int top;
    int height;
};

// Where each visible channel's curve goes in a picture `height` rows high:
// all in one band above the bottom margin, or each in its own lane, in
// channel order, top to bottom, and after them `derivedLanes` lanes for the
// visible derived channels.
Band channelBand(const LineSettings &lines, int channel, int height, bool lanes, int derivedLanes = 0);
// The band of derived channel `index`, below the log's channels in lanes.
Band derivedBand(const LineSettings &lines, const DerivedChannels &derived, int index, int height, bool lanes);

// Draws the graph: black ground, time grid, lanes and value axes, cursors,
// curves (a polyline through the samples when each has its own pixels, else
// each column's span from the log's extremes), the zoom selection, the
// legend and the readout under the pointer.
class GraphPainter {
public:
    // How the curves of the log at `index` are dashed, in pixels drawn and
    // skipped: the first log solid (empty), each added one with a pattern of
    // its own, so two logs' curves of one colour stay apart on black.
    static const std::vector<int> &logDashes(int index);

    void paint(QPainter &painter, const QRect &area, const CLogscopeDoc &doc, const LineSettings &lines,
               const NumberFormat &format, const GraphFrame &frame);

    // The legend of `frame` on a picture of `area`, for hit tests.
    static LegendBox legend(const QRect &area, const CLogscopeDoc &doc, const LineSettings &lines,
                            const NumberFormat &format, const GraphFrame &frame);
    // The sample under picture x.
    static qint64 sampleAt(const GraphFrame &frame, int x, qint32 sampleCount);

    // The points of the last picture drawn sample by sample.
    const PlotPoints &points() const { return m_points; }

private:
    void paintCurves(QPainter &painter, const QRect &area, const CLogscopeDoc &doc, int log, const LineSettings &lines,
                     const GraphFrame &frame);
    // Zoomed out, the columns of log `log` on screen; returns the picture
    // column where they start (after the view's start when the log starts later).
    int computeEnvelope(const QRect &area, const CLogscopeDoc &doc, int log, const LineSettings &lines,
                        const GraphFrame &frame);
    // Fills the columns of every log straight into the picture.
    void fillLogs(QImage &image, const QRect &area, const CLogscopeDoc &doc, const LineSettings &lines,
                  const GraphFrame &frame);
    static void paintDerived(QPainter &painter, const QRect &area, const CLogscopeDoc &doc, const LineSettings &lines,
                             const GraphFrame &frame);
    static void paintMarkers(QPainter &painter, const QRect &area, const GraphFrame &frame);
    static void paintValueAxis(QPainter &painter, const QRect &area, const LineSettings &lines, int channel,
                               const Band &band, int lowestRow, const NumberFormat &format);
    static void paintDerivedAxis(QPainter &painter, const QRect &area, const DerivedChannel &channel, QColor colour,
                                 const Band &band, int lowestRow, const NumberFormat &format);
    // Tick lines in `colour` at the left edge and their labels, each kept
    // whole between the band's top and `lowestRow`.
    static void drawAxisTicks(QPainter &painter, const QRect &area, const std::vector<graph::ValueTick> &ticks,
                              QColor colour, const Band &band, int lowestRow);

    PlotPoints m_points;
    std::vector<ColumnEnvelope> m_envelopes;                    // one per log, zoomed out
    std::vector<std::vector<ColumnEnvelope::Span>> m_laidSpans; // channels' spans laid on the picture's columns
};

} // namespace logscope
