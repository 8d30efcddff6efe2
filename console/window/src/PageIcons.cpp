/*
 * Draws the page icons with painter calls and hands them out by resource number. Each drawing
 * function works in fixed coordinates inside a 64-unit square and sets its own pens and brushes,
 * so it relies on no painter state left by another. icon() turns a resource number into an index
 * in Drawings and gives the function found there to DrawnIconEngine. The order of that table
 * therefore decides which picture a number gets.
 */
#include "window/PageIcons.h"

#include "DrawnIconEngine.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orbanex {

namespace PageIcons {

namespace {

const QColor Accent(255, 128, 64);
const QColor Light(200, 200, 200);
const QColor Dark(60, 60, 60);

QPen accentPen(qreal width = 4)
{
    return QPen(Accent, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void engineBlock(QPainter &p)
{
    p.setPen(accentPen());
    p.setBrush(Dark);
    p.drawRect(QRectF(12, 24, 40, 26));
    p.drawRect(QRectF(20, 14, 24, 10));
    p.drawLine(QPointF(4, 30), QPointF(12, 30));
    p.drawLine(QPointF(52, 36), QPointF(60, 36));
    p.drawLine(QPointF(22, 50), QPointF(22, 58));
    p.drawLine(QPointF(42, 50), QPointF(42, 58));
}

void gauge(QPainter &p)
{
    p.setPen(accentPen());
    p.setBrush(Dark);
    p.drawEllipse(QRectF(6, 6, 52, 52));
    p.setPen(accentPen(2));
    // Seven ticks run clockwise from 210 degrees down to -30, 40 apart. The sine is subtracted
    // because y grows downwards: i = 3 gives 90 degrees, a tick at the top from (32, 12) to (32,
    // 8).
    for (int i = 0; i <= 6; ++i) {
        const double angle = (210.0 - i * 40.0) * M_PI / 180.0;
        p.drawLine(QPointF(32 + 20 * std::cos(angle), 32 - 20 * std::sin(angle)),
                   QPointF(32 + 24 * std::cos(angle), 32 - 24 * std::sin(angle)));
    }
    p.setPen(QPen(Light, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 32), QPointF(46, 20));
}

void key(QPainter &p)
{
    p.setPen(accentPen());
    p.setBrush(Dark);
    p.drawEllipse(QRectF(6, 20, 22, 22));
    p.drawLine(QPointF(28, 31), QPointF(58, 31));
    p.drawLine(QPointF(50, 31), QPointF(50, 40));
    p.drawLine(QPointF(42, 31), QPointF(42, 38));
}

void wrench(QPainter &p)
{
    p.setPen(QPen(Accent, 8, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 48), QPointF(40, 24));
    p.setPen(accentPen());
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
    // at -60 and sweeping 300 ends at 240, which leaves a 60-degree opening at the bottom.
    p.drawArc(QRectF(34, 6, 24, 24), -60 * 16, 300 * 16);
}

void disk(QPainter &p)
{
    p.setPen(accentPen());
    p.setBrush(Dark);
    p.drawRect(QRectF(10, 8, 44, 48));
    p.setBrush(Light);
    p.drawRect(QRectF(20, 8, 24, 14));
    p.setBrush(Dark);
    p.drawRect(QRectF(18, 34, 28, 22));
}

void drop(QPainter &p)
{
    QPainterPath path(QPointF(32, 6));
    path.cubicTo(QPointF(32, 6), QPointF(12, 30), QPointF(14, 40));
    // The arc's circle is centred on (32, 40) with radius 18, so it starts at (14, 40), just where
    // the first curve ended, and no joining line appears. The positive sweep passes through the
    // bottom to (50, 40).
    path.arcTo(QRectF(14, 22, 36, 36), 180, 180);
    path.cubicTo(QPointF(52, 30), QPointF(32, 6), QPointF(32, 6));
    p.setPen(accentPen());
    p.setBrush(Dark);
    p.drawPath(path);
}

void chart(QPainter &p)
{
    p.setPen(QPen(Light, 3));
    p.drawLine(QPointF(8, 6), QPointF(8, 56));
    p.drawLine(QPointF(8, 56), QPointF(58, 56));
    p.setPen(accentPen());
    p.drawPolyline(QPolygonF{QPointF(10, 46), QPointF(22, 30), QPointF(34, 40), QPointF(46, 16), QPointF(58, 22)});
}

void battery(QPainter &p)
{
    p.setPen(accentPen());
    p.setBrush(Dark);
    p.drawRect(QRectF(6, 18, 52, 32));
    p.drawLine(QPointF(16, 12), QPointF(24, 12));
    p.drawLine(QPointF(40, 12), QPointF(48, 12));
    p.setPen(QPen(Light, 3));
    p.drawLine(QPointF(16, 34), QPointF(26, 34));
    p.drawLine(QPointF(38, 34), QPointF(48, 34));
    p.drawLine(QPointF(43, 29), QPointF(43, 39));
}

void thermometer(QPainter &p)
{
    p.setPen(accentPen());
    p.setBrush(Dark);
    p.drawRoundedRect(QRectF(26, 4, 12, 40), 6, 6);
    p.setBrush(Accent);
    p.drawEllipse(QRectF(20, 38, 24, 22));
    p.setPen(QPen(Light, 2));
    // Four marks, at y = 12, 20, 28 and 36.
    for (int y = 12; y <= 36; y += 8)
        p.drawLine(QPointF(40, y), QPointF(48, y));
}

void info(QPainter &p)
{
    p.setPen(accentPen());
    p.setBrush(Dark);
    p.drawEllipse(QRectF(6, 6, 52, 52));
    // With no pen the shapes keep their exact size; an outline would widen the dot and the stem.
    p.setPen(Qt::NoPen);
    p.setBrush(Light);
    p.drawEllipse(QRectF(28, 14, 8, 8));
    p.drawRect(QRectF(28, 26, 8, 24));
}

void warning(QPainter &p)
{
    p.setPen(accentPen());
    p.setBrush(Dark);
    p.drawPolygon(QPolygonF{QPointF(32, 6), QPointF(60, 56), QPointF(4, 56)});
    p.setPen(Qt::NoPen);
    p.setBrush(Light);
    p.drawRect(QRectF(29, 22, 6, 20));
    p.drawEllipse(QRectF(29, 46, 6, 6));
}

void gear(QPainter &p)
{
    // The teeth are drawn first, from radius 18 to 28, so that the disc of radius 20 painted
    // afterwards hides their inner ends.
    p.setPen(QPen(Accent, 8, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < 8; ++i) {
        const double angle = i * M_PI / 4.0;
        p.drawLine(QPointF(32 + 18 * std::cos(angle), 32 + 18 * std::sin(angle)),
                   QPointF(32 + 28 * std::cos(angle), 32 + 28 * std::sin(angle)));
    }
    p.setPen(accentPen());
    p.setBrush(Dark);
    p.drawEllipse(QRectF(12, 12, 40, 40));
    p.drawEllipse(QRectF(24, 24, 16, 16));
}

void document(QPainter &p)
{
    p.setPen(accentPen());
    p.setBrush(Dark);
    p.drawPolygon(QPolygonF{QPointF(12, 4), QPointF(42, 4), QPointF(52, 14), QPointF(52, 60), QPointF(12, 60)});
    p.setPen(QPen(Light, 3));
    // Four text lines, at y = 22, 31, 40 and 49.
    for (int y = 22; y <= 50; y += 9)
        p.drawLine(QPointF(20, y), QPointF(44, y));
}

using Drawing = void (*)(QPainter &);
// The entry at index n serves resource FirstResource + n, so a new drawing must go in at the place
// its number demands.
constexpr Drawing Drawings[] = {engineBlock, gauge,       key,  wrench,  disk, drop,    chart,
                                battery,     thermometer, info, warning, gear, document};
// Catches a table that is too short or too long for the resource range, but not entries in the
// wrong order.
static_assert(std::size(Drawings) == LastResource - FirstResource + 1);

} // namespace

// A number outside the range gives a null icon. The check must come before the subtraction, which
// would wrap for an unsigned number below FirstResource.
QIcon icon(std::uint32_t iconResource)
{
    if (iconResource < FirstResource || iconResource > LastResource)
        return {};
    return DrawnIconEngine::icon(Drawings[iconResource - FirstResource]);
}

} // namespace PageIcons

} // namespace orbanex
