#include "logscope_core/plotpoints.h"

#include "logscope_core/linesettings.h"

#include <limits>

namespace logscope {

int PlotPoints::plotY(qint32 value, qint32 low, qint32 high, int bandHeight)
{
    // Wide arithmetic: with bounds far apart the 32-bit products would
    // overflow; the result saturates instead of wrapping.
    // A low bound above the high one turns the curve upside down; equal bounds
    // count as one raw step apart.
    qint64 span = qint64(high) - qint64(low);
    if (span == 0)
        span = 1;
    const qint64 y = bandHeight - (qint64(value) - low) * bandHeight / span;
    return int(std::clamp<qint64>(y, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void PlotPoints::compute(const LogSample *samples, qint32 first, qint32 count, const LineSettings &lines, int xStep,
                         int bandHeight)
{
    m_first = first;
    m_count = std::max(count, 0);
    m_points.resize(size_t(kChannelCount) * size_t(m_count));
    for (int k = 0; k < kChannelCount; ++k) {
        if (!lines.isVisible(k))
            continue;
        QPoint *out = m_points.data() + size_t(k) * size_t(m_count);
        const qint32 low = lines.lowBound(k);
        const qint32 high = lines.highBound(k);
        for (qint32 j = 0; j < m_count; ++j) {
            const qint32 sample = first + j;
            out[j] = QPoint(int(qint64(sample) * xStep), plotY(samples[sample].values[k], low, high, bandHeight));
        }
    }
}

const QPoint *PlotPoints::channelPoints(int channel) const
{
    return m_points.data() + size_t(channel) * size_t(m_count);
}

} // namespace logscope
