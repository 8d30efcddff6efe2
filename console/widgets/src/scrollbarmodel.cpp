/*
 * Converts between a scroll position and the thumb's place in pixels. setRange sizes the thumb and
 * resets the position, while setPos and applyStep change the position and then place the thumb. A
 * drag goes the other way: dragThumbBy moves the thumb alone, and takePosFromThumb then derives
 * the position from it.
 */
#include "widgets/scrollbarmodel.h"

#include <algorithm>

namespace orbanex {

void ScrollBarModel::setRange(int minPos, int maxPos, int page)
{
    m_minPos = minPos;
    m_maxPos = maxPos;
    m_page = std::max(page, 1);
    m_pos = 0;
    computeThumbLength();
}

void ScrollBarModel::setPos(int p)
{
    // Positions at or beyond either limit become 0.
    m_pos = (m_minPos < p && p < m_maxPos) ? p : 0;
    placeThumb();
}

void ScrollBarModel::computeThumbLength()
{
    // The ratio is a 32-bit float and the length is cut towards zero, so the
    // thumb is never longer than the exact share of the track.
    float ratio = float(m_maxPos - m_minPos) / float(m_page);
    // Range 0 to 1340 with page 200 gives 6.7, so a 170-pixel track has a 25-pixel thumb. The
    // floor of 1 keeps the thumb within the track.
    ratio = std::max(ratio, 1.0f);
    // A bar shorter than its two arrows has no room for a thumb.
    m_thumbLength = std::max(0, int(float(m_length - arrowSpace) / ratio));
    m_inactive = false;
}

void ScrollBarModel::placeThumb()
{
    const int e = extent();
    int offset = 0;
    if (e != 0)
        offset = int(float((m_length - m_thumbLength - arrowSpace) * m_pos) / float(e));
    m_thumbStart = trackStart + offset;
}

// A step past the end stops at the extent, or changes nothing when the content fits.
int ScrollBarModel::limitAtExtent(int stepped, int before) const
{
    if (stepped <= extent())
        return stepped;
    return contentFits() ? before : extent();
}

void ScrollBarModel::applyStep(Step step)
{
    const int before = m_pos;
    switch (step) {
    case Step::LineDec:
        m_pos = std::max(m_pos - m_lineStep, m_minPos);
        if (m_vertical)
            m_pos = limitAtExtent(m_pos, before);
        break;
    case Step::LineInc:
        m_pos = limitAtExtent(m_pos + m_lineStep, before);
        break;
    case Step::PageDec:
        m_pos = std::max(m_pos - m_pageStep, m_minPos);
        break;
    case Step::PageInc:
        m_pos = std::min(m_pos + m_pageStep, extent());
        break;
    case Step::WheelForward:
        m_pos = std::max(m_pos - 2 * m_lineStep, m_minPos);
        break;
    case Step::WheelBack:
        m_pos = limitAtExtent(m_pos + 2 * m_lineStep, before);
        break;
    }
    placeThumb();
}

ScrollBarModel::Zone ScrollBarModel::zoneAt(int p) const
{
    // The bounds are strict, so the thumb's edge pixels belong to no zone. At length 200 the
    // arrows take 1-14 and 186-199.
    if (thumbStart() < p && p < thumbEnd())
        return Zone::Thumb;
    if (1 <= p && p <= 14)
        return Zone::DecArrow;
    if (m_length - 15 < p && p < m_length)
        return Zone::IncArrow;
    if (15 < p && p < thumbStart())
        return Zone::TrackBefore;
    if (thumbEnd() < p && p < m_length - 15)
        return Zone::TrackAfter;
    return Zone::None;
}

void ScrollBarModel::dragThumbBy(int delta)
{
    const int lastStart = m_length - trackStart - m_thumbLength;
    m_thumbStart = std::max(std::min(m_thumbStart + delta, lastStart), trackStart);
}

void ScrollBarModel::takePosFromThumb()
{
    // Multiplying before dividing keeps precision: extent 1140, travel 145 and offset 50 give 393.
    const int travel = m_length - m_thumbLength - arrowSpace;
    m_pos = travel > 0 ? extent() * (m_thumbStart - trackStart) / travel : 0;
}

} // namespace orbanex
