#pragma once

#include "logscope_core/logsample.h"

#include <array>
#include <cstddef>
#include <vector>

namespace logscope {

// The lowest and highest value of every channel over a stretch of samples.
struct ChannelExtremes {
    std::array<qint16, kChannelCount> low;
    std::array<qint16, kChannelCount> high;

    // Nothing seen yet: every low above every high, so the first sample merged sets both.
    static ChannelExtremes none();
    void merge(const LogSample &sample);
    void merge(const ChannelExtremes &other);
};

// Precomputed extremes of a log in blocks of kBaseBlock samples, and of pairs
// of those, pairs of pairs and so on up to the whole log, so that the
// extremes of any stretch come from a few blocks plus at most two partial
// base blocks of raw samples. A zoomed-out graph asks for one stretch per
// pixel column: its cost then follows the width, not the log's length. The
// blocks take 88 bytes per kBaseBlock samples at the base and as much again
// above it, about 6 % of the samples' own 44 bytes.
class MinMaxPyramid {
public:
    static constexpr qint32 kBaseBlock = 64;

    MinMaxPyramid() = default;
    MinMaxPyramid(const LogSample *samples, qint32 count);

    qint32 sampleCount() const { return m_sampleCount; }
    int levelCount() const { return int(m_levels.size()); }
    // Samples per block of `level`; the last block of a level may hold fewer.
    static qint64 blockSamples(int level) { return qint64(kBaseBlock) << level; }
    const std::vector<ChannelExtremes> &level(int level) const { return m_levels.at(size_t(level)); }
    std::size_t memoryBytes() const;

    // The extremes of samples first..last, both included and limited to the
    // log; `samples` are those the pyramid was built from. ChannelExtremes::none()
    // when the stretch holds no sample.
    ChannelExtremes range(const LogSample *samples, qint32 first, qint32 last) const;

private:
    qint32 m_sampleCount = 0;
    std::vector<std::vector<ChannelExtremes>> m_levels;
};

} // namespace logscope
