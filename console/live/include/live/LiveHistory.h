#pragma once

#include <QByteArray>
#include <QByteArrayList>

#include <optional>
#include <vector>

namespace orbanex::live {

// One value of a curve: when it came and the number, NaN where the text was not one.
struct LiveSample {
    qint64 milliseconds;
    double value;
};

// The last `capacity` samples of a curve, oldest first; a new sample past the
// capacity takes the place of the oldest, so memory stays bounded however long
// the console runs.
class SampleRing {
public:
    explicit SampleRing(size_t capacity) : m_capacity(capacity) {}

    void push(LiveSample sample);
    void clear();
    size_t size() const { return m_samples.size(); }
    // The i-th oldest sample.
    const LiveSample &at(size_t i) const { return m_samples[(m_first + i) % m_samples.size()]; }
    // The first sample at or after `milliseconds` (size() when none); samples come in time order.
    size_t firstFrom(qint64 milliseconds) const;

private:
    std::vector<LiveSample> m_samples;
    size_t m_capacity;
    size_t m_first = 0; // where the oldest sample is, once the ring is full
};

// A value box's curve.
struct LiveCurve {
    QByteArray name; // the value box's caption
    int page = 0;    // the page serial it belongs to
    SampleRing samples;
    QByteArray lastText;
    // The range of every number it has shown since it began or was cleared.
    std::optional<double> seenLow;
    std::optional<double> seenHigh;
};

// The curves of the value boxes of every page shown since the history was last
// cleared: the page shown adds samples to its own curves, the curves of pages
// shown before keep theirs.
class LiveHistory {
public:
    // Thirty minutes, the longest span the graph shows, of updates at 20 a second.
    static constexpr size_t kCapacity = 36000;

    // Another page is shown: its value boxes' curves, by caption, begin.
    void startPage(const QByteArrayList &captions);
    // The value boxes of the page shown hold these texts and numbers.
    void add(qint64 milliseconds, const std::vector<QByteArray> &texts,
             const std::vector<std::optional<double>> &numbers);
    // Drops the curves of earlier pages and the samples of all.
    void clear();

    const std::vector<LiveCurve> &curves() const { return m_curves; }
    // The index of the page shown's first curve in curves().
    size_t currentFirst() const { return m_currentFirst; }

private:
    std::vector<LiveCurve> m_curves;
    size_t m_currentFirst = 0;
    int m_page = 0;
};

} // namespace orbanex::live
