#pragma once

#include "widgets/systemdrag.h"
#include "window/WindowGeometry.h"

#include <QPoint>

class QPainter;
class QWidget;

namespace orbanex {

// The frame of a window the system draws no frame for: which zone the pointer is
// over, the cursor that shows it, the one drag in progress and the move or resize
// it makes, and the frame lines with the resize grip. The window passes on its
// left presses and releases and every pointer move.
//
// A drag is handed to the window system first; the frame moves or resizes the
// window itself only where the system declines. It never changes the geometry of
// a window the system holds maximised: a compositor that configured the window
// maximised ends the program for a surface of another size.
class BorderlessFrame {
public:
    explicit BorderlessFrame(QWidget &window, kiro::SystemDrag &system = kiro::SystemDrag::platform());

    // A left press at p starts dragging the zone under it; a press over no zone,
    // or on a window that is not draggable (maximised), starts none.
    void press(QPoint p, bool draggable);
    // The pointer is at p: the cursor follows the zone under it, and a drag in
    // progress moves or resizes the window.
    void pointerMoved(QPoint p, bool draggable);
    // The left button went up: the drag ends.
    void release();

    WindowGeometry::DragZone dragZone() const { return m_drag; }

    // The frame lines along the right and bottom edges and the grip in the corner.
    void paint(QPainter &painter) const;

private:
    void showCursorFor(WindowGeometry::DragZone zone);

    QWidget &m_window;
    kiro::SystemDrag &m_system;
    WindowGeometry::DragZone m_drag = WindowGeometry::DragZone::None;
    // Where the pointer was last, in window coordinates.
    QPoint m_last;
};

} // namespace orbanex
