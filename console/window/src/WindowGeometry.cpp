/*
 * Computes where the parts of the main window lie for a given client size, and which drag zone a
 * point falls in. Everything is plain arithmetic on the arguments with no state kept, so a resize
 * only needs the functions called again.
 */
#include "window/WindowGeometry.h"

namespace orbanex {

namespace WindowGeometry {

namespace {

// Right and bottom are exclusive, so neighbouring bands can share an edge value without
// overlapping or leaving a gap.
QRect ltrb(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

QRect ClientRectBeside(const QRect &menuRect, QSize clientSize)
{
    return ltrb(menuRect.x() + menuRect.width(), kTopBandHeight, clientSize.width() - kRightStripWidth,
                clientSize.height() - kBottomBandHeight);
}

MainLayout Layout(QSize clientSize, int menuWidth)
{
    const int right = clientSize.width();
    const int bottom = clientSize.height();
    MainLayout layout;
    // The three buttons stand 17 apart: at a width of 800 their left edges are 779, 762 and 745.
    layout.close = QRect(right - 21, 7, kSysButtonSize, kSysButtonSize);
    layout.maximise = QRect(right - 38, 7, kSysButtonSize, kSysButtonSize);
    layout.minimise = QRect(right - 55, 7, kSysButtonSize, kSysButtonSize);
    layout.menu = ltrb(kLeftStripWidth, kTopBandHeight, kLeftStripWidth + menuWidth, bottom - kBottomBandHeight);
    // Needs layout.menu first, since the client area starts at the menu's right edge.
    layout.client = ClientRectBeside(layout.menu, clientSize);
    // Ends 10 short of the work bar: at a width of 800 it spans 30 to 660, and the bar starts at
    // 670.
    layout.status = QRect(30, bottom - 25, right - 140 - 30, 17);
    layout.led = QRect(10, bottom - 24, 15, 15);
    layout.workBar = QRect(right - 130, bottom - 25, 100, 17);
    return layout;
}

QRect TopBand(QSize s)
{
    return ltrb(0, 0, s.width(), kTopBandHeight);
}

QRect LeftStrip(QSize s)
{
    return ltrb(0, kTopBandHeight, kLeftStripWidth, s.height() - kBottomBandHeight);
}

QRect RightStrip(QSize s)
{
    return ltrb(s.width() - kRightStripWidth, kTopBandHeight, s.width(), s.height() - kBottomBandHeight);
}

QRect BottomBand(QSize s)
{
    return ltrb(0, s.height() - kBottomBandHeight, s.width(), s.height());
}

DragZone ZoneAt(QSize s, QPoint p)
{
    const int right = s.width();
    const int bottom = s.height();
    const int x = p.x();
    const int y = p.y();
    // All bounds are exclusive: at a width of 800 this edge takes x from 793 to 795.
    if (right - 8 < x && x < right - 4 && 30 < y && y < bottom - 18)
        return DragZone::RightEdge;
    // Tested before Corner, so it wins where the two overlap, such as 10 in from the right and 6
    // up from the bottom.
    if (18 < x && x < right - 6 && bottom - 8 < y && y < bottom - 4)
        return DragZone::BottomEdge;
    if (right - 16 < x && x < right - 4 && bottom - 16 < y && y < bottom - 4)
        return DragZone::Corner;
    if (10 < x && x < right - 10 && 4 < y && y < 30)
        return DragZone::TopBand;
    return DragZone::None;
}

// Cycles from normal to maximised, then to fitted, then back to normal; an unknown state counts as
// normal.
int NextWindowState(int current)
{
    switch (current) {
    case FittedToWorkArea:
        return NormalSize;
    case Maximised:
        return FittedToWorkArea;
    default:
        return Maximised;
    }
}

// menuRight is relative to the window, hence the added screen position: with the window at 100 and
// menuRight 150, the client gets the wheel from 256 on.
bool WheelGoesToClient(int pointerScreenX, int windowScreenLeft, int menuRight)
{
    return pointerScreenX > windowScreenLeft + menuRight + 5;
}

} // namespace WindowGeometry

} // namespace orbanex
