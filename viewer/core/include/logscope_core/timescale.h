#pragma once

#include <QtGlobal>

namespace logscope {

// The graph's horizontal scale: either whole pixels per sample (zoomed in,
// each sample a point of the polyline) or whole samples per pixel column
// (zoomed out, each column the span of its samples). One of the two is
// always 1. Content x counts pixels from the log's start.
class TimeScale {
public:
    static constexpr int kMaxPixelsPerSample = 50;
    static constexpr int kButtonStep = 5; // the time bar's steps, 5 to 50

    static TimeScale pixelsPerSample(int pixels);
    static TimeScale samplesPerPixel(qint32 samples);
    // The scale that shows `samples` samples on `width` pixels: the most
    // pixels a sample (at most 50) that fit, else the fewest samples a column;
    // from kBaseBlock samples a column up, a multiple of it, so that the
    // columns of a view scrolled by whole pixels start on the pyramid's blocks.
    static TimeScale fitting(qint64 samples, int width);

    int pixels() const { return m_pixels; }
    qint32 samples() const { return m_samples; }
    bool isCompressed() const { return m_samples > 1; }
    double pixelsPerSecond() const { return double(m_pixels) / m_samples; }

    qint64 contentWidth(qint64 sampleCount) const;
    // The content x where sample i's point or column starts.
    qint64 xOf(qint64 sample) const { return sample * m_pixels / m_samples; }
    // The sample drawn at content x.
    qint64 sampleAt(qint64 x) const { return x * m_samples / m_pixels; }

    // One step along the zoom ladder: 50, 45, ... 5, 4, 3, 2, 1 pixels per
    // sample, then 2, 4, 8, ... samples per column. Coarser stops at the
    // scale that fits the whole log on `width`, finer at 50 pixels a sample.
    TimeScale finer() const;
    TimeScale coarser(qint64 sampleCount, int width) const;
    // True when this scale shows more pixels per sample than `other`.
    bool isFinerThan(const TimeScale &other) const;

    friend bool operator==(const TimeScale &, const TimeScale &) = default;

private:
    TimeScale(int pixels, qint32 samples) : m_pixels(pixels), m_samples(samples) {}

    int m_pixels = 5;
    qint32 m_samples = 1;
};

} // namespace logscope
