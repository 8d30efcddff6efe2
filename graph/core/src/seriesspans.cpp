/*
 * Turns a curve into lit row ranges, one per pixel column. The output starts with an empty span in
 * each column, then one pass over the points widens the spans each line segment crosses. A pointer
 * to the previous point carries the line along, and a NaN row clears it, so the next point begins
 * a new line. Points must come in rising column order.
 */
#include "graph/seriesspans.h"

#include <algorithm>
#include <cmath>

namespace graph {

namespace {

constexpr ColumnSpan kEmpty{1, 0};

// Rows far outside any picture are held to a bound, so the spans never overflow.
int boundedRow(double row)
{
    return int(std::lround(std::clamp(row, -1e6, 1e6)));
}

// An empty span takes the row as both ends, because widening {1, 0} would wrongly keep rows 0 and
// 1 lit.
void light(ColumnSpan &span, int row)
{
    if (span.top > span.bottom) {
        span = {row, row};
        return;
    }
    span.top = std::min(span.top, row);
    span.bottom = std::max(span.bottom, row);
}

} // namespace

void seriesSpans(std::span<const SeriesPoint> points, int columns, std::vector<ColumnSpan> &spans)
{
    spans.assign(size_t(std::max(columns, 0)), kEmpty);
    if (columns <= 0)
        return;
    const SeriesPoint *previous = nullptr;
    for (const SeriesPoint &point : points) {
        if (std::isnan(point.row)) {
            previous = nullptr;
            continue;
        }
        // Without a previous point the range shrinks to the point's own column: a lone point at
        // 2.5 lights column 2.
        const double from = previous ? previous->column : point.column;
        const int first = int(std::max(std::floor(from), 0.0));
        const int last = int(std::min(std::floor(point.column), double(columns - 1)));
        for (int c = first; c <= last; ++c) {
            // The segment's rows at the column's two edges, clipped to the segment's ends.
            double top = point.row;
            double bottom = point.row;
            // From (0, 0) to (4, 8) the slope is 2, so column 1 runs from row 2 to row 4. Points
            // sharing a column would divide by zero here and take the branch below.
            if (previous && point.column > previous->column) {
                const double slope = (point.row - previous->row) / (point.column - previous->column);
                const double left = std::max(double(c), previous->column);
                const double right = std::min(double(c + 1), point.column);
                const double a = previous->row + (left - previous->column) * slope;
                const double b = previous->row + (right - previous->column) * slope;
                top = std::min(a, b);
                bottom = std::max(a, b);
            } else if (previous) {
                top = std::min(previous->row, point.row);
                bottom = std::max(previous->row, point.row);
            }
            ColumnSpan &span = spans[size_t(c)];
            light(span, boundedRow(top));
            light(span, boundedRow(bottom));
        }
        previous = &point;
    }
}

} // namespace graph
