// Drives widgets with synthetic mouse events, the way the tests press, drag and click kiro controls.
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace testsupport {

// Sends one mouse event at `at` (in `target`'s coordinates) straight to `target`.
inline void sendMouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

// Hovers, presses and releases the left button at the centre of `button`.
inline void clickButton(QWidget *button)
{
    const QPoint centre = button->rect().center();
    sendMouse(button, QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton);
    sendMouse(button, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    sendMouse(button, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
}

} // namespace testsupport
