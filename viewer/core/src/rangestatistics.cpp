/*
 * Computes the lowest, highest and mean value of each channel over an inclusive range, in a single
 * pass. The ends may come in either order and are clipped to the log; without a sample left, as
 * with a count of 0, there is no result.
 */
#include "logscope_core/rangestatistics.h"

#include <algorithm>
#include <limits>

namespace logscope {

std::optional<RangeStatistics> rangeStatistics(const LogSample *samples, qint32 count, SampleRange range)
{
    const qint32 first = std::max(std::min(range.first, range.second), 0);
    const qint32 last = std::min(std::max(range.first, range.second), count - 1);
    if (first > last)
        return std::nullopt;
    // Sample-major, so the samples are read once in memory order.
    std::array<qint32, kChannelCount> low;
    std::array<qint32, kChannelCount> high;
    // Summed in 64 bits, since 100000 samples of 30000 already add up to 3000000000, too much for
    // qint32.
    std::array<qint64, kChannelCount> sum{};
    low.fill(std::numeric_limits<qint32>::max());
    high.fill(std::numeric_limits<qint32>::min());
    for (qint32 i = first; i <= last; ++i) {
        const auto &values = samples[i].values;
        for (int k = 0; k < kChannelCount; ++k) {
            const qint32 v = values[size_t(k)];
            low[size_t(k)] = std::min(low[size_t(k)], v);
            high[size_t(k)] = std::max(high[size_t(k)], v);
            sum[size_t(k)] += v;
        }
    }
    RangeStatistics result;
    // The ordered and clipped range is returned, so it matches the samples that were counted.
    result.range = {first, last};
    const double n = double(last - first + 1);
    for (size_t k = 0; k < size_t(kChannelCount); ++k)
        result.channels[k] = {low[k], high[k], double(sum[k]) / n};
    return result;
}

} // namespace logscope
