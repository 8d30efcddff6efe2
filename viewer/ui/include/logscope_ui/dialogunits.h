/*
 * Scales dialog units to whole pixels and supplies a dialog font, a colour conversion and the
 * program's name.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <cmath>

#include "logscope_core/channeltable.h"

namespace logscope {

// Dialog layouts are drawn up in dialog units; these turn them into pixels.
inline int dialogX(double units)
{
    // Halves round away from zero: 7 units give 10.5, so 11 pixels.
    return int(std::lround(units * 1.5));
}

inline int dialogY(double units)
{
    return int(std::lround(units * 1.625));
}

inline QRect dialogRect(double x, double y, double width, double height)
{
    // Sizes are rounded apart from positions, so edges can shift: x 1 plus width 1 ends at 4, yet
    // dialogX(2) is 3.
    return QRect(dialogX(x), dialogY(y), dialogX(width), dialogY(height));
}

inline QFont dialogFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(8);
    return font;
}

inline QColor toColor(Rgb rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

inline const QString kProgramName = QStringLiteral("Logscope");

} // namespace logscope
