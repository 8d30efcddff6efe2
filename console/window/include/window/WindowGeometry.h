#pragma once

#include <QPoint>
#include <QRect>

namespace orbanex {

// The geometry rules of the console's main window, free of any widget: where
// each child sits for a given client size, which edge a pointer press grabs,
// the cycle of window states and where a wheel turn goes. Rectangles are
// ordinary QRects; "right" and "bottom" below mean the first pixel outside
// (left + width, top + height), as the layout is stated in those edges.
namespace WindowGeometry {

inline constexpr int kTopBandHeight = 75;
inline constexpr int kBottomBandHeight = 28;
inline constexpr int kLeftStripWidth = 10;
inline constexpr int kRightStripWidth = 15;
inline constexpr int kDefaultMenuWidth = 255;
inline constexpr int kSysButtonSize = 15;

// The window as first created, before any state is applied: 431 x 286 dialog units.
inline constexpr int kNormalWidth = 647;
inline constexpr int kNormalHeight = 465;
// The smallest window: the system buttons stay right of the "info" button and the
// menu and client windows keep room for their scroll bars.
inline constexpr int kMinimumWidth = 560;
inline constexpr int kMinimumHeight = 300;

struct MainLayout {
    QRect close;
    QRect maximise;
    QRect minimise;
    QRect menu;
    QRect client;
    QRect status;
    QRect led;
    QRect workBar;
};

// Every child's rectangle in a client area of this size.
MainLayout Layout(QSize clientSize, int menuWidth = kDefaultMenuWidth);

// The client window beside a menu window that sits at menuRect.
QRect ClientRectBeside(const QRect &menuRect, QSize clientSize);

// The four painted regions of the main window's own surface.
QRect TopBand(QSize clientSize);
QRect LeftStrip(QSize clientSize);
QRect RightStrip(QSize clientSize);
QRect BottomBand(QSize clientSize);

// The zone a pointer at p is in, tested in this order; the first match counts.
enum class DragZone { None, RightEdge, BottomEdge, Corner, TopBand };
DragZone ZoneAt(QSize clientSize, QPoint p);

// Window states as the configuration file stores them.
enum WindowState : int { Maximised = 0, FittedToWorkArea = 1, NormalSize = 2 };

// Command 102: the state that follows `current`.
int NextWindowState(int current);

// A wheel turn at screen x goes to the client window when it is more than 5
// pixels right of the menu window's right edge, else to the menu window.
bool WheelGoesToClient(int pointerScreenX, int windowScreenLeft, int menuRight);

} // namespace WindowGeometry

} // namespace orbanex
