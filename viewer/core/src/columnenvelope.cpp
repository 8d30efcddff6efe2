/*
 * Reduces a log to one vertical span of pixel rows per channel and plot column, so that drawing
 * cost follows the width of the plot and not the number of samples. compute takes each column's
 * extremes from the log, maps them to rows and stores them channel after channel in one array.
 * channelSpans points into that array, so its pointer must not be kept across another compute.
 */
#include "logscope_core/columnenvelope.h"

#include "logscope_core/linesettings.h"
#include "logscope_core/openedlog.h"
#include "logscope_core/plotpoints.h"

#include <algorithm>
#include <array>

namespace logscope {

void ColumnEnvelope::compute(const OpenedLog &log, qint64 firstColumn, int columns, qint32 samplesPerColumn,
                             const LineSettings &lines, int bandHeight)
{
    const qint64 perColumn = std::max(samplesPerColumn, 1);
    const qint64 count = log.sampleCount();
    firstColumn = std::max<qint64>(firstColumn, 0);
    // Rounds up so that a partly filled last column counts: 1001 samples at 10 per column make 101
    // columns.
    const qint64 available = std::max<qint64>((count + perColumn - 1) / perColumn - firstColumn, 0);
    m_columns = int(std::clamp<qint64>(columns, 0, available));
    m_spans.resize(size_t(kChannelCount) * size_t(m_columns));
    // Each column joins the previous column's own span, not its stretched one.
    std::array<Span, kChannelCount> previous{};
    for (int c = 0; c < m_columns; ++c) {
        const qint64 first = (firstColumn + c) * perColumn;
        const ChannelExtremes extremes = log.extremes(qint32(first), qint32(std::min(first + perColumn, count) - 1));
        for (int k = 0; k < kChannelCount; ++k) {
            // The spans of a hidden channel are not written, so they must not be read.
            if (!lines.isVisible(k))
                continue;
            const int low = PlotPoints::plotY(extremes.low[k], lines.lowBound(k), lines.highBound(k), bandHeight);
            const int high = PlotPoints::plotY(extremes.high[k], lines.lowBound(k), lines.highBound(k), bandHeight);
            // Rows far outside the band are off any screen; limiting them keeps the joins from overflowing.
            const int firstRow = -1;
            const int lastRow = 2 * bandHeight + 16;
            const Span own{std::clamp(std::min(low, high), firstRow, lastRow),
                           std::clamp(std::max(low, high), firstRow, lastRow)};
            Span span = own;
            if (c > 0) {
                // Stretches the span until it touches the previous one, so the trace has no gap.
                // After rows 10 to 20, a span of 30 to 40 becomes 21 to 40.
                span.top = std::min(span.top, previous[k].bottom + 1);
                span.bottom = std::max(span.bottom, previous[k].top - 1);
            }
            previous[k] = own;
            m_spans[size_t(k) * size_t(m_columns) + size_t(c)] = span;
        }
    }
}

const ColumnEnvelope::Span *ColumnEnvelope::channelSpans(int channel) const
{
    return m_spans.data() + size_t(channel) * size_t(m_columns);
}

} // namespace logscope
