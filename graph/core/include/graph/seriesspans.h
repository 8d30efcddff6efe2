#pragma once

#include "graph/columnspan.h"

#include <span>
#include <vector>

namespace graph {

// One point of a curve in picture coordinates: its column (fractional, from
// the left edge) and its row, or no row where the curve has a gap.
struct SeriesPoint {
    double column;
    double row; // NaN: a gap, the lines on either side are not joined
};

// The column spans of a curve through `points` (in rising column order) over
// `columns` pixel columns: each column lights the rows of the line segments
// that cross it, so a single point lights its column and a steep step lights
// every row between its ends. Columns the curve does not reach get an empty
// span (top > bottom). Costs the points plus the columns.
void seriesSpans(std::span<const SeriesPoint> points, int columns, std::vector<ColumnSpan> &spans);

} // namespace graph
