/*
 * Draws straight lines, snapped fills and arrows on whole device pixels at any display scale, and
 * makes the stepped colours and the fonts for the widgets. Shapes come in logical coordinates, are
 * mapped through the painter's deviceTransform and rounded there, then mapped back by
 * fillDevicePixels for the fill. Polylines and bevels build on drawLineTo, which leaves out the
 * end point of straight and 45-degree lines so that joined segments do not overlap. The rounding
 * relies on a painter that is scaled and moved but not rotated.
 */
#include "widgets/kirodraw.h"

#include <QFontMetrics>
#include <QPainter>

#include <cstdlib>

namespace orbanex {

namespace kiro {

namespace {

// Fills `inDevice`, a rectangle of whole device pixels, whatever the painter's scale.
void fillDevicePixels(QPainter &painter, const QRect &inDevice, const QColor &color)
{
    // Mapping back through the inverse cancels the painter's own transform, so the fill covers
    // exactly these pixels.
    painter.fillRect(painter.deviceTransform().inverted().mapRect(QRectF(inDevice)), color);
}

// A straight line one logical pixel thick, as a rectangle of device pixels: as many thick
// as whole device pixels fit in a logical one, wherever it lies. At 150 % a logical pixel
// covers one device pixel or two by its position, so a frame's lines would otherwise come
// out unevenly thick.
void fillStraightLine(QPainter &painter, const QRect &line, const QColor &color)
{
    const QTransform toDevice = painter.deviceTransform();
    const QRectF mapped = toDevice.mapRect(QRectF(line));
    const bool across = line.height() == 1; // a horizontal line: its thickness is its height
    // Rounds down: a scale of 1.5 gives 1 and 2 gives 2. Below 1 the line keeps one pixel, so it
    // cannot vanish.
    const int thickness = qMax(1, int(across ? toDevice.m22() : toDevice.m11()));
    const int left = qRound(mapped.left());
    const int top = qRound(mapped.top());
    const QRect inDevice = across ? QRect(left, top, qRound(mapped.right()) - left, thickness)
                                  : QRect(left, top, thickness, qRound(mapped.bottom()) - top);
    fillDevicePixels(painter, inDevice, color);
}

} // namespace

void drawLineTo(QPainter &painter, QPoint from, QPoint to, const QColor &color)
{
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    if (dx == 0 && dy == 0)
        return;
    if (dy == 0) {
        // Going left from x = 10 to 5 covers 6 to 10: the start is painted, the end is not.
        const int left = dx > 0 ? from.x() : to.x() + 1;
        fillStraightLine(painter, QRect(left, from.y(), std::abs(dx), 1), color);
        return;
    }
    if (dx == 0) {
        const int top = dy > 0 ? from.y() : to.y() + 1;
        fillStraightLine(painter, QRect(from.x(), top, 1, std::abs(dy)), color);
        return;
    }
    const int stepX = dx > 0 ? 1 : -1;
    const int stepY = dy > 0 ? 1 : -1;
    if (std::abs(dx) == std::abs(dy)) {
        for (int i = 0; i < std::abs(dx); ++i)
            painter.fillRect(QRect(from.x() + i * stepX, from.y() + i * stepY, 1, 1), color);
        return;
    }
    painter.save();
    painter.setPen(QPen(color, 1));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawLine(from, to);
    painter.restore();
}

// Rounds the edges rather than the size, so neighbouring rectangles meet exactly but may differ in
// width: at a scale of 1.5, x 1 to 2 becomes one device pixel (2 to 3) and x 2 to 3 becomes two (3
// to 5).
void fillSnapped(QPainter &painter, const QRect &logical, const QColor &color)
{
    const QRectF mapped = painter.deviceTransform().mapRect(QRectF(logical));
    const int left = qRound(mapped.left());
    const int top = qRound(mapped.top());
    fillDevicePixels(painter, QRect(left, top, qRound(mapped.right()) - left, qRound(mapped.bottom()) - top), color);
}

void drawPolyline(QPainter &painter, std::initializer_list<QPoint> points, const QColor &color)
{
    const QPoint *previous = nullptr;
    for (const QPoint &point : points) {
        if (previous)
            drawLineTo(painter, *previous, point, color);
        previous = &point;
    }
}

void drawArrowGlyph(QPainter &painter, const QRect &button, Qt::Edge toward, const QColor &color)
{
    // Rows of a scaled 1x glyph would come out 1 or 2 device pixels high at 150 %,
    // unevenly; laid out in device pixels every step is alike at any ratio.
    const QTransform toDevice = painter.deviceTransform();
    const QRectF mapped = toDevice.mapRect(QRectF(button));
    const int left = qRound(mapped.left());
    const int top = qRound(mapped.top());
    const int right = qRound(mapped.right());
    const int bottom = qRound(mapped.bottom());
    const int rows = qMax(1, qRound(4 * toDevice.m22()));
    const bool pointsAlongY = toward == Qt::TopEdge || toward == Qt::BottomEdge;
    const int along = pointsAlongY ? (top + bottom) / 2 : (left + right) / 2;
    const int across = pointsAlongY ? (left + right) / 2 : (top + bottom) / 2;
    const bool tipFirst = toward == Qt::TopEdge || toward == Qt::LeftEdge;
    // Centres the rows about the middle: with four rows and along = 10, an upward arrow covers 9
    // to 12 and a downward one runs from 11 back to 8.
    const int tip = tipFirst ? along - (rows - 1) / 2 : along + (rows - 1) / 2;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int row = 0; row < rows; ++row) {
        const int at = tipFirst ? tip + row : tip - row;
        const QRect inDevice =
            pointsAlongY ? QRect(across - row, at, 2 * row + 1, 1) : QRect(at, across - row, 1, 2 * row + 1);
        fillDevicePixels(painter, inDevice, color);
    }
    painter.restore();
}

// The light line follows the top and right and stops short of the bottom-right corner; the dark
// one starts there and stops short of the top-left, so neither overpaints the other.
void drawBevel(QPainter &painter, const QRect &r)
{
    const int left = r.left();
    const int top = r.top();
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    drawPolyline(painter, {{left, top}, {right - 1, top}, {right - 1, bottom - 1}}, LightBevelColor);
    drawPolyline(painter, {{right - 1, bottom - 1}, {left, bottom - 1}, {left, top}}, DarkBevelColor);
}

namespace {

int darkenChannel(int v, double percent)
{
    return static_cast<int>(v - (v / 100.0 * percent));
}

int lightenChannel(int v, double percent)
{
    // The cast drops the fraction, so a small gain can vanish: 230 raised by 2 percent is 230.5
    // and stays 230.
    return static_cast<int>(v + ((255 - v) / 100.0 * percent));
}

} // namespace

// The result is opaque, since alpha is not carried over. A percentage above 100 would take a
// channel below 0.
QColor darken(const QColor &color, double percent)
{
    return QColor(darkenChannel(color.red(), percent), darkenChannel(color.green(), percent),
                  darkenChannel(color.blue(), percent));
}

QColor lighten(const QColor &color, double percent)
{
    return QColor(lightenChannel(color.red(), percent), lightenChannel(color.green(), percent),
                  lightenChannel(color.blue(), percent));
}

QString fontFamilyFor(const QString &faceName)
{
    if (faceName.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    return QStringLiteral("Liberation Sans");
}

QFont makeFont(const QString &faceName, int cellHeight, int averageWidth, int weight)
{
    QFont font(fontFamilyFor(faceName));
    font.setWeight(static_cast<QFont::Weight>(weight));
    int pixelSize = cellHeight;
    font.setPixelSize(pixelSize);
    // Shrinks the font until its full line height fits in cellHeight, which a pixel size alone
    // does not ensure. cellHeight must be above 0, as QFont requires of a pixel size.
    while (pixelSize > 1 && QFontMetrics(font).height() > cellHeight)
        font.setPixelSize(--pixelSize);
    if (averageWidth > 0) {
        // Measured after the size has settled, since the stretch is relative to it. A wanted 6
        // against a natural 7 gives 85 percent; an averageWidth of 0 leaves the font unstretched.
        const int natural = QFontMetrics(font).averageCharWidth();
        if (natural > 0)
            font.setStretch(qBound(50, 100 * averageWidth / natural, 200));
    }
    return font;
}

} // namespace kiro

} // namespace orbanex
