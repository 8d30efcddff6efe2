#pragma once

#include <algorithm>

namespace orbanex {

// Position, thumb and step arithmetic of the console's scroll bar, kept apart
// from the widget so that every rule can be exercised without a window.
// Coordinates run along the bar: 0 is its top (vertical) or left (horizontal)
// client edge, `length` its height or width.
class ScrollBarModel {
public:
    enum class Zone { None, Thumb, DecArrow, IncArrow, TrackBefore, TrackAfter };
    enum class Step { LineDec, LineInc, PageDec, PageInc, WheelForward, WheelBack };

    // Room taken by the two arrow buttons at the bar's ends.
    static constexpr int arrowSpace = 32;
    static constexpr int trackStart = 16;

    void setVertical(bool vertical) { m_vertical = vertical; }
    bool isVertical() const { return m_vertical; }

    // Stores the range (a page below 1 becomes 1), resets the position to 0 and
    // computes the thumb length.
    void setRange(int minPos, int maxPos, int page);
    // The bar's length along its direction; the thumb length follows only at
    // the next `computeThumbLength`.
    void setLength(int length) { m_length = length; }
    // Thumb length from range, page and length; clears `isInactive`.
    void computeThumbLength();
    // Positions strictly inside (minPos, maxPos) are taken; anything else,
    // maxPos included, puts the bar back to 0. Places the thumb.
    void setPos(int p);
    // Puts the thumb where `pos` says.
    void placeThumb();

    // One arrow, track or wheel step with its limits; places the thumb.
    void applyStep(Step step);
    Zone zoneAt(int p) const;

    // Moves the thumb by `delta` along the bar, kept within the track; the
    // position follows only at `takePosFromThumb`.
    void dragThumbBy(int delta);
    void takePosFromThumb();

    int minPos() const { return m_minPos; }
    int maxPos() const { return m_maxPos; }
    int page() const { return m_page; }
    int pos() const { return m_pos; }
    int lineStep() const { return m_lineStep; }
    // How far an arrow's step goes (a wheel notch goes twice as far); 5 unless set.
    void setLineStep(int step) { m_lineStep = std::max(step, 1); }
    int pageStep() const { return m_pageStep; }
    int length() const { return m_length; }
    int thumbLength() const { return m_thumbLength; }
    int thumbStart() const { return m_thumbStart; }
    int thumbEnd() const { return m_thumbStart + m_thumbLength; }
    // Input is ignored until the thumb length has been computed once.
    bool isInactive() const { return m_inactive; }

    // E: the largest position at which a whole page still lies in the content.
    int extent() const { return m_maxPos - m_page - m_minPos; }
    bool contentFits() const { return extent() < 0; }

private:
    // The limit applied when a step went past E.
    int limitAtExtent(int stepped, int before) const;

    bool m_vertical = false;
    int m_minPos = 0;
    int m_maxPos = 1000;
    int m_page = 10;
    int m_pos = 0;
    int m_lineStep = 5;
    int m_pageStep = 20;
    int m_length = 0;
    int m_thumbLength = 40;
    int m_thumbStart = trackStart;
    bool m_inactive = true;
};

} // namespace orbanex
