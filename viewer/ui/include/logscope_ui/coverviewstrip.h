#pragma once

#include "logscope_core/timescale.h"

#include <QImage>
#include <QWidget>

#include <optional>
#include <vector>

namespace logscope {

class CLogscopeDoc;
class LineSettings;
class NumberFormat;

// The whole log of the visible channels in a strip under the graph, with the
// stretch the graph shows marked. A click or a drag in it asks to move the
// graph there. The curves are drawn once per log, size and line settings.
// With several logs each log's label stands at its start; dragging a label
// asks to shift that log in time.
class COverviewStrip : public QWidget {
    Q_OBJECT

public:
    static constexpr int kHeight = 40;

    COverviewStrip(const CLogscopeDoc &doc, const LineSettings &lines, const NumberFormat &format,
                   QWidget *parent = nullptr);

    // Marks samples first..last as the stretch on screen.
    void setWindow(qint64 first, qint64 last);
    // The log or the line settings changed: the curves are drawn anew.
    void invalidate();
    // Where the markers stand, as ticks along the strip.
    void setMarkers(std::vector<qint64> positions);
    // The strip's scale: the whole log on its width.
    TimeScale scale() const;
    // Where the label of log `index` is drawn; empty with a single log.
    QRect labelRect(int index) const;

signals:
    void moveRequested(qint64 sample);
    // A log's label was dragged `seconds` along the time axis.
    void logShiftRequested(int log, qint64 seconds);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void requestMove(int x);

    const CLogscopeDoc &m_doc;
    const LineSettings &m_lines;
    const NumberFormat &m_format;
    QImage m_curves;
    bool m_curvesDirty = true;
    std::vector<qint64> m_markers;
    std::optional<int> m_draggedLog;
    int m_dragFrom = 0; // x where the drag of a label started
    int m_dragTo = 0;
    qint64 m_first = 0;
    qint64 m_last = -1;
};

} // namespace logscope
