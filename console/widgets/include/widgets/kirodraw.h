#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

#include <initializer_list>

class QPainter;

namespace orbanex {

// Drawing helpers shared by the console's custom-drawn widgets. Coordinates
// are logical pixels; rectangles given as (left, top, right, bottom) exclude
// their right and bottom edges, and lines exclude their end point, so a widget
// lays out exactly as the pixel rules of its drawing say.
namespace kiro {

// The console's palette.
inline const QColor BodyColor{25, 25, 25};
inline const QColor AccentColor{255, 128, 64};
inline const QColor LightBevelColor{200, 200, 200};
inline const QColor DarkBevelColor{100, 100, 100};
inline const QColor HotFillColor{60, 60, 60};
inline const QColor TrackColor{50, 50, 50};
inline const QColor ValueColor{255, 255, 255};

// Rectangle from its left, top, right and bottom edges (right and bottom excluded).
constexpr QRect rectLTRB(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

// A one-pixel line from `from` to `to`, the end point not drawn. Horizontal,
// vertical and 45-degree lines come out exactly; others are drawn with the
// painter's line and their end point may show.
void drawLineTo(QPainter &painter, QPoint from, QPoint to, const QColor &color);

// Fills a rectangle whose edges each fall on the device pixel nearest to them, so two
// such rectangles that share an edge meet without a gap or an overlap at any scale.
void fillSnapped(QPainter &painter, const QRect &logical, const QColor &color);

// Consecutive one-pixel lines through the points, the last point not drawn.
void drawPolyline(QPainter &painter, std::initializer_list<QPoint> points, const QColor &color);

// The one-pixel bevel of the widgets around `r`: light along the top and down
// the right side, dark along the bottom and back up the left side.
void drawBevel(QPainter &painter, const QRect &r);

// The arrow of a scroll bar's button, pointing `toward` that edge, centred on the
// button's middle ((left + right) / 2, (top + bottom) / 2, rounded down), drawn in
// the device's own pixels: rows one device pixel high, each two shorter than the
// one before down to the single pixel at the tip, as many rows as four logical
// pixels take (4 at 100 %, 6 at 150 %, 8 at 200 %). At 100 % the rows are 7, 5, 3
// and 1 pixels long; an up arrow has them at y = cy + 2, cy + 1, cy and cy - 1.
void drawArrowGlyph(QPainter &painter, const QRect &button, Qt::Edge toward, const QColor &color);

// Colour steps of the shaded faces: each channel v becomes v - v/100*p
// (darken) or v + (255-v)/100*p (lighten), in floating point, cut towards zero.
QColor darken(const QColor &color, double percent);
QColor lighten(const QColor &color, double percent);

// Font family standing in for a face name of the unit's look.
QString fontFamilyFor(const QString &faceName);

// A font whose line height is at most `cellHeight` pixels, stretched so that
// its average character is `averageWidth` pixels wide (0 keeps the natural
// width), of the given weight (100-900).
QFont makeFont(const QString &faceName, int cellHeight, int averageWidth, int weight);

} // namespace kiro

} // namespace orbanex
