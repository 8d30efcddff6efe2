#include "logscope_core/plotpoints.h"

#include "logscope_core/linesettings.h"

#include <limits>

void PlotPoints::reserveFor(qint32 capacity)
{
    if (capacity == m_capacity)
        return;
    std::vector<QPoint> points(size_t(kChannelCount) * size_t(std::max(capacity, 0)));
    m_points.swap(points);
    m_capacity = capacity;
}

int PlotPoints::plotY(qint32 value, qint32 low, qint32 high, int bandHeight)
{
    // Wide arithmetic: with bounds far apart the 32-bit products would
    // overflow; the result saturates instead of wrapping.
    qint64 span = std::abs(qint64(high) - qint64(low));
    if (span <= 1)
        span = 1;
    const qint64 y = bandHeight - (qint64(value) - low) * bandHeight / span;
    return int(std::clamp<qint64>(y, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void PlotPoints::compute(const LogSample *samples, qint32 sampleCount, const LineSettings &lines, int xStep,
                         int bandHeight)
{
    const qint32 count = std::min(sampleCount, m_capacity);
    for (int k = 0; k < kChannelCount; ++k) {
        QPoint *out = m_points.data() + size_t(k) * size_t(count);
        const qint32 low = lines.lowBound(k);
        const qint32 high = lines.highBound(k);
        for (qint32 j = 0; j < count; ++j)
            out[j] = QPoint(int(qint64(j) * xStep), plotY(samples[j].values[k], low, high, bandHeight));
    }
}

const QPoint *PlotPoints::channelPoints(int channel, qint32 sampleCount, qint32 first) const
{
    return m_points.data() + size_t(channel) * size_t(sampleCount) + size_t(first);
}
