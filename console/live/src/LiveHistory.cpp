/*
 * Keeps each curve's samples in a ring and all curves in one vector, page after page. The curves
 * from m_currentFirst to the end belong to the page shown; add() fills only those, matching values
 * to curves by position.
 */
#include "live/LiveHistory.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orbanex::live {

void SampleRing::push(LiveSample sample)
{
    if (m_samples.size() < m_capacity) {
        m_samples.push_back(sample);
        return;
    }
    // With a capacity of 3, the fourth sample overwrites slot 0 and m_first becomes 1, so at(0)
    // now gives the second sample.
    m_samples[m_first] = sample;
    m_first = (m_first + 1) % m_samples.size();
}

void SampleRing::clear()
{
    m_samples.clear();
    m_first = 0;
}

size_t SampleRing::firstFrom(qint64 milliseconds) const
{
    // Binary search over positions by age, not slots: at() hides where the ring wraps. Times must
    // not fall from one sample to the next.
    size_t low = 0;
    size_t high = size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (at(middle).milliseconds < milliseconds)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void LiveHistory::startPage(const QByteArrayList &captions)
{
    ++m_page;
    m_currentFirst = m_curves.size();
    for (const QByteArray &caption : captions)
        m_curves.push_back({caption, m_page, SampleRing(kCapacity), {}, {}, {}});
}

void LiveHistory::add(qint64 milliseconds, const std::vector<QByteArray> &texts,
                      const std::vector<std::optional<double>> &numbers)
{
    const size_t count = std::min({texts.size(), numbers.size(), m_curves.size() - m_currentFirst});
    for (size_t i = 0; i < count; ++i) {
        LiveCurve &curve = m_curves[m_currentFirst + i];
        const std::optional<double> &number = numbers[i];
        curve.samples.push({milliseconds, number.value_or(std::numeric_limits<double>::quiet_NaN())});
        curve.lastText = texts[i];
        // A text that is no number leaves a NaN sample, a gap in the curve, but must not touch the
        // range.
        if (number) {
            curve.seenLow = std::min(curve.seenLow.value_or(*number), *number);
            curve.seenHigh = std::max(curve.seenHigh.value_or(*number), *number);
        }
    }
}

void LiveHistory::clear()
{
    m_curves.erase(m_curves.begin(), m_curves.begin() + std::ptrdiff_t(m_currentFirst));
    m_currentFirst = 0;
    for (LiveCurve &curve : m_curves) {
        curve.samples.clear();
        curve.seenLow.reset();
        curve.seenHigh.reset();
    }
}

} // namespace orbanex::live
