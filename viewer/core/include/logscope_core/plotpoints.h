#pragma once

#include "logscope_core/logsample.h"

#include <QPoint>

#include <vector>

class LineSettings;

// The cached screen points of every channel, channel-major: channel k's
// sampleCount points start at k * sampleCount. Recomputed only on load,
// resize, bound change and zoom; painting just reads them.
class PlotPoints {
public:
    // Makes room for 22 points per sample of a store of `capacity` samples,
    // zeroed; keeps the old points when the room cannot be allocated (throws
    // std::bad_alloc). Nothing happens when the size already fits.
    void reserveFor(qint32 capacity);
    qint32 capacity() const { return m_capacity; }

    // x = j * xStep; y = A - (v - lo) * A / span with span = |hi - lo| (1 when
    // 0 or 1), truncating toward zero; so lo lands at A and hi at 0.
    void compute(const LogSample *samples, qint32 sampleCount, const LineSettings &lines, int xStep, int bandHeight);

    // The points of `channel`, `count` of them from sample `first`.
    const QPoint *channelPoints(int channel, qint32 sampleCount, qint32 first) const;

    static int plotY(qint32 value, qint32 low, qint32 high, int bandHeight);

private:
    std::vector<QPoint> m_points;
    qint32 m_capacity = 0;
};
