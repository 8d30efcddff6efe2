#pragma once

#include <QRect>
#include <QSize>

#include <cmath>

namespace orbanex {

// Window and control sizes of the console's dialogs are kept in dialog units
// and converted to pixels here: 1.5 pixels per horizontal unit, 1.625 per
// vertical unit, rounded to the nearest pixel.
namespace kiro {

inline int dluToPixelsX(int units)
{
    return int(std::lround(units * 1.5));
}

inline int dluToPixelsY(int units)
{
    return int(std::lround(units * 1.625));
}

inline QSize dluToPixels(int width, int height)
{
    return {dluToPixelsX(width), dluToPixelsY(height)};
}

// A control placed at (x, y) with size (width, height), all in dialog units.
inline QRect dluToPixels(int x, int y, int width, int height)
{
    return {dluToPixelsX(x), dluToPixelsY(y), dluToPixelsX(width), dluToPixelsY(height)};
}

} // namespace kiro

} // namespace orbanex
