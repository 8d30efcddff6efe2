/*
 * Lets the user move and resize a window by its own surface and paints the frame lines with the
 * corner grip. A press picks a zone and offers the drag to the window system first; only if that
 * declines does the class remember the zone and do the work itself on each pointer move, until the
 * release clears it. Points are in window coordinates, and the last one handled is the base for
 * the next step.
 */
#include "window/BorderlessFrame.h"

#include "widgets/kirodraw.h"

#include <QPainter>
#include <QWidget>

namespace orbanex {

using WindowGeometry::DragZone;

namespace {

const QColor kFrameShadow{64, 64, 64};

Qt::Edges edgesOf(DragZone zone)
{
    switch (zone) {
    case DragZone::RightEdge:
        return Qt::RightEdge;
    case DragZone::BottomEdge:
        return Qt::BottomEdge;
    case DragZone::Corner:
        return Qt::RightEdge | Qt::BottomEdge;
    case DragZone::TopBand:
    case DragZone::None:
        break;
    }
    return {};
}

} // namespace

BorderlessFrame::BorderlessFrame(QWidget &window, kiro::SystemDrag &system) : m_window(window), m_system(system) {}

void BorderlessFrame::press(QPoint p, bool draggable)
{
    m_last = p;
    const DragZone zone = draggable ? WindowGeometry::ZoneAt(m_window.size(), p) : DragZone::None;
    if (zone == DragZone::None)
        return;
    const bool systemDrags =
        zone == DragZone::TopBand ? m_system.startMove(m_window) : m_system.startResize(m_window, edgesOf(zone));
    // Returning before the zone is stored keeps pointerMoved from dragging a second time beside
    // the system, and leaves a maximised or full-screen window as it is.
    if (systemDrags || (m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    m_drag = zone;
}

void BorderlessFrame::pointerMoved(QPoint p, bool draggable)
{
    showCursorFor(draggable ? WindowGeometry::ZoneAt(m_window.size(), p) : DragZone::None);

    const QPoint step = p - m_last;
    QSize newSize = m_window.size();
    switch (m_drag) {
    case DragZone::None:
        return;
    case DragZone::TopBand:
        // The window follows the pointer, so the press point stays where it is.
        m_window.move(m_window.pos() + step);
        return;
    case DragZone::Corner:
        newSize += QSize(step.x(), step.y());
        break;
    case DragZone::BottomEdge:
        newSize.rheight() += step.y();
        break;
    case DragZone::RightEdge:
        newSize.rwidth() += step.x();
        break;
    }
    m_window.resize(newSize);
    // The window's origin stays put during a resize, so the base must advance: x going 640, 645,
    // 648 adds 5, then 3. Without this the second step would add 8.
    m_last = p;
    m_window.repaint();
}

void BorderlessFrame::release()
{
    m_window.repaint();
    m_drag = DragZone::None;
}

void BorderlessFrame::showCursorFor(DragZone zone)
{
    switch (zone) {
    case DragZone::RightEdge:
        m_window.setCursor(Qt::SizeHorCursor);
        break;
    case DragZone::BottomEdge:
        m_window.setCursor(Qt::SizeVerCursor);
        break;
    case DragZone::Corner:
        m_window.setCursor(Qt::SizeFDiagCursor);
        break;
    case DragZone::TopBand:
        m_window.setCursor(Qt::SizeAllCursor);
        break;
    case DragZone::None:
        // A drag keeps its cursor while the pointer runs ahead of the edge.
        if (m_drag == DragZone::None)
            m_window.unsetCursor();
        break;
    }
}

void BorderlessFrame::paint(QPainter &painter) const
{
    const int right = m_window.width();
    const int bottom = m_window.height();
    const auto drawWith = [&](const QPen &pen, int lastGrip) {
        painter.setPen(pen);
        painter.drawLine(right - 6, 30, right - 6, bottom - 6);
        painter.drawLine(right - 6, bottom - 6, 6, bottom - 6);
        // Each k gives one diagonal across the corner: in a 647 x 465 window, 16 runs from (641,
        // 449) to (631, 459).
        for (const int k : {16, 13, lastGrip})
            painter.drawLine(right - 6, bottom - k, right - k, bottom - 6);
    };
    // The wide shadow goes first, so the thin bevel line lies on top of it.
    drawWith(QPen(kFrameShadow, 3), 11);
    drawWith(QPen(kiro::DarkBevelColor, 1), 10);
}

} // namespace orbanex
