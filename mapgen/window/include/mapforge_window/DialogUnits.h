#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <cmath>

// Converts the window layouts, given in dialog units, to pixels.
namespace mapforge::DialogUnits {

inline constexpr double kPixelsAcross = 1.5;
inline constexpr double kPixelsDown = 1.625;

inline int x(int units)
{
    return static_cast<int>(std::lround(units * kPixelsAcross));
}
inline int y(int units)
{
    return static_cast<int>(std::lround(units * kPixelsDown));
}

inline QSize size(int width, int height)
{
    return {x(width), y(height)};
}

// Right and bottom edges are converted on their own, so neighbouring controls
// stay flush after rounding.
inline QRect rect(int left, int top, int width, int height)
{
    return QRect(QPoint(x(left), y(top)), QPoint(x(left + width) - 1, y(top + height) - 1));
}

// The font the layouts are measured in: an 8-point sans serif.
inline QFont dialogFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPointSize(8);
    return font;
}

} // namespace mapforge::DialogUnits
