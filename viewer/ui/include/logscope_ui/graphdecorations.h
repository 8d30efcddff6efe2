#pragma once

#include "logscope_core/legend.h"
#include "logscope_core/timescale.h"

#include <QColor>
#include <QPoint>
#include <QRect>

#include <optional>
#include <vector>

class QPainter;

namespace logscope {

class NumberFormat;

inline const QColor kGridColour(48, 48, 48);
inline const QColor kAxisTextColour(160, 160, 160);

// The light vertical grid lines of the time axis, at round steps of seconds
// and far enough apart for their labels, over a graph at `scale` scrolled by
// `scroll` pixels.
void drawTimeGrid(QPainter &painter, const QRect &graph, const TimeScale &scale, qint64 scroll);
// The time of each grid line, along the graph's bottom edge.
void drawTimeLabels(QPainter &painter, const QRect &graph, const TimeScale &scale, qint64 scroll);

// A value column of the legend with several logs: the log's label and how its curves are dashed.
struct LegendColumn {
    QString title;
    std::vector<int> dashes; // pixels drawn and skipped; empty for solid
};

// A box listing each entry's colour, name and values under an optional title
// line and, with several logs, a line of the logs' labels over their value
// columns: in the graph's top-right corner, or beside `near` (kept inside the
// graph) for the readout that follows the pointer.
class LegendBox {
public:
    LegendBox(std::vector<LegendEntry> entries, QString title, const QRect &graph,
              std::optional<QPoint> near = std::nullopt, std::vector<LegendColumn> columns = {});

    const QRect &rect() const { return m_box; }
    // The entry whose row holds `point`; nothing outside the rows.
    std::optional<int> entryAt(QPoint point) const;
    void draw(QPainter &painter) const;

private:
    int rowTop(int index) const;

    int headerRows() const;

    std::vector<LegendEntry> m_entries;
    QString m_title;
    std::vector<LegendColumn> m_columns;
    QRect m_box;
    int m_row = 0;
    int m_nameWidth = 0;
    std::vector<int> m_valueWidths; // one per value column
};

} // namespace logscope
