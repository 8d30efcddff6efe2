/*
 * Finds the lowest and highest value per channel over a stretch of samples, using stored blocks
 * where the stretch covers them. The constructor condenses the samples into blocks of kBaseBlock,
 * then halves the number of blocks level by level until one is left. The samples are not kept, so
 * range must be given the same array that the pyramid was built from.
 */
#include "logscope_core/minmaxpyramid.h"

#include <algorithm>
#include <limits>

namespace logscope {

ChannelExtremes ChannelExtremes::none()
{
    // Starting at the opposite limits lets the first merge replace both; a low above its high
    // therefore means that nothing was merged.
    ChannelExtremes extremes;
    extremes.low.fill(std::numeric_limits<qint16>::max());
    extremes.high.fill(std::numeric_limits<qint16>::min());
    return extremes;
}

void ChannelExtremes::merge(const LogSample &sample)
{
    for (int k = 0; k < kChannelCount; ++k) {
        low[k] = std::min(low[k], sample.values[k]);
        high[k] = std::max(high[k], sample.values[k]);
    }
}

void ChannelExtremes::merge(const ChannelExtremes &other)
{
    for (int k = 0; k < kChannelCount; ++k) {
        low[k] = std::min(low[k], other.low[k]);
        high[k] = std::max(high[k], other.high[k]);
    }
}

MinMaxPyramid::MinMaxPyramid(const LogSample *samples, qint32 count) : m_sampleCount(std::max(count, 0))
{
    if (m_sampleCount == 0)
        return;
    // Rounded up, so that a shorter last block gets an entry too; the sum is 64-bit because the
    // count may lie near the qint32 limit.
    std::vector<ChannelExtremes> base(size_t((qint64(m_sampleCount) + kBaseBlock - 1) / kBaseBlock));
    for (size_t b = 0; b < base.size(); ++b) {
        const qint32 first = qint32(b) * kBaseBlock;
        const qint32 end = std::min(first + kBaseBlock, m_sampleCount);
        ChannelExtremes block = ChannelExtremes::none();
        for (qint32 i = first; i < end; ++i)
            block.merge(samples[i]);
        base[b] = block;
    }
    m_levels.push_back(std::move(base));
    while (m_levels.back().size() > 1) {
        const std::vector<ChannelExtremes> &below = m_levels.back();
        std::vector<ChannelExtremes> above((below.size() + 1) / 2);
        for (size_t b = 0; b < above.size(); ++b) {
            // A last block without a partner is carried up alone: 5 blocks become 3, then 2, then
            // 1.
            above[b] = below[2 * b];
            if (2 * b + 1 < below.size())
                above[b].merge(below[2 * b + 1]);
        }
        // The push can move the levels in memory, so the reference below must not be used after
        // it.
        m_levels.push_back(std::move(above));
    }
}

std::size_t MinMaxPyramid::memoryBytes() const
{
    std::size_t bytes = 0;
    for (const auto &level : m_levels)
        bytes += level.capacity() * sizeof(ChannelExtremes);
    return bytes;
}

ChannelExtremes MinMaxPyramid::range(const LogSample *samples, qint32 first, qint32 last) const
{
    ChannelExtremes extremes = ChannelExtremes::none();
    first = std::max(first, 0);
    last = std::min(last, m_sampleCount - 1);
    if (first > last)
        return extremes;
    // Whole base blocks [lo, hi): a block counts when the stretch covers it,
    // the log's shorter last block included.
    qint64 lo = (qint64(first) + kBaseBlock - 1) / kBaseBlock;
    // If blocks held 16 samples, 10 to 50 in a longer log would give lo = 1 and hi = 3: blocks 1
    // and 2 cover 16 to 47, and the rest is read singly.
    qint64 hi = last == m_sampleCount - 1 ? qint64(m_levels.front().size()) : (qint64(last) + 1) / kBaseBlock;
    // Inside a single block hi can fall below lo: 20 to 25 with blocks of 16 gives 2 and 1. The
    // two end loops further down would then read samples outside the stretch.
    if (lo >= hi) {
        for (qint32 i = first; i <= last; ++i)
            extremes.merge(samples[i]);
        return extremes;
    }
    for (qint64 i = first; i < lo * kBaseBlock; ++i)
        extremes.merge(samples[i]);
    for (qint64 i = hi * kBaseBlock; i <= last; ++i)
        extremes.merge(samples[i]);
    // Climb the levels taking the odd block at either end, as a segment tree does.
    for (size_t level = 0; lo < hi; ++level, lo /= 2, hi /= 2) {
        const std::vector<ChannelExtremes> &blocks = m_levels[level];
        // The parent of an odd lo also covers the block before it, which is outside the stretch,
        // so the block is merged here and passed over. An odd hi is treated the same way at the
        // other end; halving then leads to the parents.
        if (lo % 2 == 1)
            extremes.merge(blocks[size_t(lo++)]);
        if (hi % 2 == 1)
            extremes.merge(blocks[size_t(--hi)]);
    }
    return extremes;
}

} // namespace logscope
