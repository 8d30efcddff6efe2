#pragma once

#include "logscope_core/cursorpair.h"
#include "logscope_core/logsample.h"

#include <array>
#include <optional>

namespace logscope {

// One channel over a stretch of the log, in raw units.
struct ChannelStatistics {
    qint32 minimum = 0;
    qint32 maximum = 0;
    double mean = 0; // of the raw values
};

struct RangeStatistics {
    SampleRange range; // the samples counted, both included
    std::array<ChannelStatistics, kChannelCount> channels{};
};

// The minimum, maximum and mean of every channel over samples
// range.first..range.second (both included, in either order), limited to the
// `count` samples of the log; nothing when none of them lies in the log.
std::optional<RangeStatistics> rangeStatistics(const LogSample *samples, qint32 count, SampleRange range);

} // namespace logscope
