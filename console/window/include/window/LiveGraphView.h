#pragma once

#include "graph/columnspan.h"
#include "graph/seriesspans.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

namespace orbanex {

namespace live {
class LiveHistory;
}

// How a curve is shown: hidden or not, and its range when it is fixed (else
// fitted to what the curve has shown).
struct CurveDisplay {
    bool visible = true;
    std::optional<std::pair<double, double>> fixedRange; // low, high
};

// The colour of the curve at this index.
QColor curveColour(size_t index);

// The live graph: the curves of a history on black over the time span that ends
// at `end`, the newest values on the right, each curve over its own range in the
// one band, with a time grid and the value axis of one curve. A picture costs
// its pixels and the samples in the span, however long the history is.
class LiveGraphView : public QWidget {
    Q_OBJECT
public:
    LiveGraphView(const live::LiveHistory &history, QWidget *parent = nullptr);

    void setDisplays(std::vector<CurveDisplay> displays) { m_displays = std::move(displays); }
    // The span shown and where it ends, in milliseconds of the history's clock.
    void setSpan(qint64 spanMs, qint64 endMs);
    qint64 end() const { return m_end; }
    // The curve whose value axis is drawn; none for no axis.
    void setAxisCurve(std::optional<size_t> curve) { m_axisCurve = curve; }

    // The range a curve is drawn over: its fixed range, else what it has shown
    // with a margin, else nothing yet.
    std::optional<std::pair<double, double>> drawnRange(size_t curve) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintGraph(QImage &image);

    const live::LiveHistory &m_history;
    std::vector<CurveDisplay> m_displays;
    std::optional<size_t> m_axisCurve;
    qint64 m_span = 60000;
    qint64 m_end = 0;
    QImage m_image;
    std::vector<graph::SeriesPoint> m_points;
    std::vector<std::vector<graph::ColumnSpan>> m_spans;
};

} // namespace orbanex
