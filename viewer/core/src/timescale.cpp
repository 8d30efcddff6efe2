/*
 * Works out the zoom steps for drawing samples across pixel columns. A scale is the fraction
 * m_pixels / m_samples, and the two factories keep one side at 1: pixels per sample, or samples
 * per pixel. finer and coarser walk through fixed steps, and coarser takes fitting as its limit,
 * so zooming out stops once all samples fit the width.
 */
#include "logscope_core/timescale.h"

#include "logscope_core/minmaxpyramid.h"

#include <algorithm>
#include <limits>

namespace logscope {

TimeScale TimeScale::pixelsPerSample(int pixels)
{
    return {std::clamp(pixels, 1, kMaxPixelsPerSample), 1};
}

TimeScale TimeScale::samplesPerPixel(qint32 samples)
{
    return {1, std::max(samples, 1)};
}

TimeScale TimeScale::fitting(qint64 samples, int width)
{
    if (samples <= 0 || width <= 0)
        return pixelsPerSample(kButtonStep);
    if (samples <= width)
        return pixelsPerSample(int(std::min<qint64>(width / samples, kMaxPixelsPerSample)));
    // Rounds up so the samples do not spill past the width: 1000 samples in 300 columns give 1299
    // / 300 = 4 per column. From kBaseBlock on, the count also goes up to a whole multiple of the
    // block.
    qint64 perColumn = (samples + width - 1) / width;
    if (perColumn >= MinMaxPyramid::kBaseBlock)
        perColumn = (perColumn + MinMaxPyramid::kBaseBlock - 1) / MinMaxPyramid::kBaseBlock * MinMaxPyramid::kBaseBlock;
    return samplesPerPixel(qint32(std::min<qint64>(perColumn, std::numeric_limits<qint32>::max())));
}

qint64 TimeScale::contentWidth(qint64 sampleCount) const
{
    return (sampleCount * m_pixels + m_samples - 1) / m_samples;
}

TimeScale TimeScale::finer() const
{
    if (isCompressed()) {
        // The largest power of two below the current count, then single pixels.
        qint32 power = 1;
        while (power * 2 < m_samples)
            power *= 2;
        return power > 1 ? samplesPerPixel(power) : pixelsPerSample(1);
    }
    // A scale fitted between two steps goes to the next step.
    return pixelsPerSample(m_pixels < kButtonStep ? m_pixels + 1 : (m_pixels / kButtonStep + 1) * kButtonStep);
}

TimeScale TimeScale::coarser(qint64 sampleCount, int width) const
{
    const TimeScale widest = fitting(sampleCount, width);
    if (!isFinerThan(widest))
        return *this;
    TimeScale next = *this;
    if (m_pixels > kButtonStep)
        next = pixelsPerSample((m_pixels - 1) / kButtonStep * kButtonStep);
    else if (m_pixels > 1)
        next = pixelsPerSample(m_pixels - 1);
    else {
        // The smallest power of two above the current count: 64 and 100 both give 128. The second
        // condition stops the doubling at 2^30, before a qint32 would overflow.
        qint32 power = 2;
        while (power <= m_samples && power < std::numeric_limits<qint32>::max() / 2)
            power *= 2;
        next = samplesPerPixel(power);
    }
    // If 100 samples per pixel fit the width, a step from 64 returns 100 instead of overshooting
    // to 128.
    return widest.isFinerThan(next) ? widest : next;
}

bool TimeScale::isFinerThan(const TimeScale &other) const
{
    // Compares the two fractions by cross-multiplying, in 64 bits so that the products cannot
    // overflow.
    return qint64(m_pixels) * other.m_samples > qint64(other.m_pixels) * m_samples;
}

} // namespace logscope
