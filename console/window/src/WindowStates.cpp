#include "window/WindowStates.h"

#include <QEvent>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QWidget>
#include <QWindow>

namespace orbanex {

namespace {

constexpr Qt::WindowStates kSystemSized = Qt::WindowMaximized | Qt::WindowFullScreen;

} // namespace

WindowStates::Confirmation WindowStates::platformConfirmation()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ? Confirmation::AwaitSystem
                                                                                : Confirmation::Immediate;
}

WindowStates::WindowStates(QWidget &window, Confirmation confirmation) : m_window(window), m_confirmation(confirmation)
{
}

bool WindowStates::heldMaximised() const
{
    const QWindow *native = m_window.windowHandle();
    return native && m_window.isVisible() && (native->windowStates() & kSystemSized);
}

void WindowStates::showNormal(const QRect &geometry)
{
    if (m_confirmation == Confirmation::Immediate || !heldMaximised()) {
        dropPending();
        m_window.showNormal();
        m_window.setGeometry(geometry);
        return;
    }
    // Every state change the system reports reaches the native window as an event;
    // the widget hears only of those that differ from what it asked for.
    if (!m_watching) {
        m_window.windowHandle()->installEventFilter(this);
        m_watching = true;
    }
    m_pending = geometry;
    m_confirmed = false;
    m_window.showNormal();
}

void WindowStates::showMaximised(const QRect &area)
{
    if (m_pending)
        dropPending();
    else if (!m_window.isMaximized())
        m_window.setGeometry(area);
    m_window.showMaximized();
}

void WindowStates::dropPending()
{
    m_pending.reset();
    m_confirmed = false;
}

void WindowStates::applyPendingLater()
{
    // Set after the event at hand, and after the size the system gives a window
    // coming back from maximised, which follows its state report.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_pending)
                m_window.setGeometry(*m_pending);
        },
        Qt::QueuedConnection);
}

bool WindowStates::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_pending || watched != m_window.windowHandle())
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::WindowStateChange && !m_confirmed
        && !(m_window.windowHandle()->windowStates() & kSystemSized)) {
        m_confirmed = true;
        applyPendingLater();
    } else if (event->type() == QEvent::Resize && m_confirmed) {
        // The system may restore its own idea of the normal size after the window set
        // its own; the window's size wins, and once it holds the wait is over.
        if (static_cast<QResizeEvent *>(event)->size() == m_pending->size())
            dropPending();
        else
            applyPendingLater();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orbanex
