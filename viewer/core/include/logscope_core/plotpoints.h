#pragma once

#include "logscope_core/logsample.h"

#include <QPoint>

#include <vector>

namespace logscope {

class LineSettings;

// The screen points of the samples on screen, for the visible channels only:
// computed for each repaint, so their cost and memory follow the window's
// width, not the log's length.
class PlotPoints {
public:
    // Points of samples first .. first + count - 1: x = j * xStep;
    // y = A - (v - lo) * A / span with span = hi - lo (1 when equal),
    // truncating toward zero; so lo lands at A and hi at 0, also when lo
    // lies above hi and the curve is drawn upside down.
    void compute(const LogSample *samples, qint32 first, qint32 count, const LineSettings &lines, int xStep,
                 int bandHeight);

    qint32 first() const { return m_first; }
    qint32 count() const { return m_count; }
    // The count() points of a visible channel, from sample first().
    const QPoint *channelPoints(int channel) const;

    static int plotY(qint32 value, qint32 low, qint32 high, int bandHeight);

private:
    std::vector<QPoint> m_points; // channel-major, count() per channel
    qint32 m_first = 0;
    qint32 m_count = 0;
};

} // namespace logscope
