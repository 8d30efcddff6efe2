#include "graph/timeaxis.h"

#include <limits>

namespace graph {

qint64 timeTickStep(double minSeconds)
{
    constexpr qint64 kLargest = std::numeric_limits<qint64>::max() / 10;
    for (qint64 decade = 1;; decade *= 10) {
        for (const qint64 factor : {1, 2, 5}) {
            if (double(factor * decade) >= minSeconds || decade > kLargest)
                return factor * decade;
        }
    }
}

std::vector<qint64> timeTicks(qint64 from, qint64 to, qint64 step)
{
    std::vector<qint64> ticks;
    if (step <= 0)
        return ticks;
    // The first multiple at or after `from`, rounding toward +infinity for negative values too.
    qint64 tick = from / step * step;
    if (tick < from)
        tick += step;
    for (; tick <= to; tick += step)
        ticks.push_back(tick);
    return ticks;
}

} // namespace graph
