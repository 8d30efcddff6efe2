#pragma once

#include "window/WindowGeometry.h"

#include <QPoint>

class QPainter;
class QWidget;

// The frame of a window the system draws no frame for: which zone the pointer is
// over, the cursor that shows it, the one drag in progress and the move or resize
// it makes, and the frame lines with the resize grip. The window passes on its
// left presses and releases and every pointer move.
class BorderlessFrame {
public:
    explicit BorderlessFrame(QWidget &window);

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
    WindowGeometry::DragZone m_drag = WindowGeometry::DragZone::None;
    // Where the pointer was last, in window coordinates.
    QPoint m_last;
};
