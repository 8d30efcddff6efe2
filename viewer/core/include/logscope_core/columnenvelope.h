#pragma once

#include "graph/columnspan.h"

#include <QtGlobal>

#include <vector>

namespace logscope {

class OpenedLog;
class LineSettings;

// The pixel columns of a zoomed-out graph: for each visible channel and each
// column, the rows from the highest to the lowest value of the samples the
// column covers (rows as PlotPoints::plotY maps values), so a peak of a single
// sample still lights its column. A column that does not reach the previous
// one is stretched to meet it, the way a polyline joins two samples.
class ColumnEnvelope {
public:
    using Span = graph::ColumnSpan;

    // Columns firstColumn .. firstColumn + columns - 1, column c covering
    // samples c * samplesPerColumn .. (c + 1) * samplesPerColumn - 1; columns
    // past the log's end are left out.
    void compute(const OpenedLog &log, qint64 firstColumn, int columns, qint32 samplesPerColumn,
                 const LineSettings &lines, int bandHeight);

    int columns() const { return m_columns; }
    // The columns() spans of a visible channel.
    const Span *channelSpans(int channel) const;

private:
    std::vector<Span> m_spans; // channel-major, columns() per channel
    int m_columns = 0;
};

} // namespace logscope
