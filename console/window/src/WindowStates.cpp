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
    m_answerTimeout.setSingleShot(true);
    m_answerTimeout.setInterval(kAnswerTimeoutMs);
    connect(&m_answerTimeout, &QTimer::timeout, this, &WindowStates::answerOverdue);
}

void WindowStates::answerOverdue()
{
    // A compositor may take a request that comes before the window shows the state it
    // answered last for no change, and answer nothing: the request is sent again. One
    // that still answers nothing (it may refuse a state without a word) holds no later
    // state back for ever.
    if (m_asked && m_watched && m_resends < kResends) {
        ++m_resends;
        m_watched->setWindowStates(*m_asked ? Qt::WindowMaximized : Qt::WindowNoState);
        m_answerTimeout.start();
        return;
    }
    m_asked.reset();
    askNextLater();
}

void WindowStates::expectAnswer(bool maximised)
{
    m_asked = maximised;
    m_resends = 0;
    m_answerTimeout.start();
}

bool WindowStates::heldMaximised() const
{
    // Maximised as asked for last, or as the system reported last.
    const QWindow *native = m_window.windowHandle();
    return native && m_window.isVisible() && ((native->windowStates() | m_reported) & kSystemSized);
}

void WindowStates::showNormal(const QRect &geometry)
{
    if (m_confirmation == Confirmation::AwaitSystem) {
        request({false, geometry});
        return;
    }
    m_window.showNormal();
    m_window.setGeometry(geometry);
}

void WindowStates::showMaximised(const QRect &area)
{
    if (m_confirmation == Confirmation::AwaitSystem) {
        request({true, area});
        return;
    }
    if (!m_window.isMaximized())
        m_window.setGeometry(area);
    m_window.showMaximized();
}

void WindowStates::request(const Request &request)
{
    if (m_asked)
        m_next = request;
    else
        ask(request);
}

void WindowStates::ask(const Request &request)
{
    m_next.reset();
    const bool held = heldMaximised();
    if (request.maximised) {
        dropPending();
        if (!held) {
            m_window.setGeometry(request.geometry);
            expectAnswer(true);
        }
        m_window.showMaximized();
    } else if (held) {
        m_pending = request.geometry;
        m_confirmed = false;
        expectAnswer(false);
        m_window.showNormal();
    } else {
        dropPending();
        m_window.showNormal();
        m_window.setGeometry(request.geometry);
    }
    watchSystemReports();
}

void WindowStates::askNextLater()
{
    // Asked after the event at hand, as the user's own request would be.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_asked && m_next)
                ask(*m_next);
        },
        Qt::QueuedConnection);
}

void WindowStates::watchSystemReports()
{
    // Every state change the system reports reaches the native window as an event;
    // the widget hears only of those that differ from what it asked for. Until the
    // first report, the state asked for stands for the system's.
    QWindow *native = m_window.windowHandle();
    if (!native || native == m_watched)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    native->installEventFilter(this);
    m_watched = native;
    m_reported = native->windowStates();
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
    if (watched != m_watched)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::WindowStateChange) {
        m_reported = m_watched->windowStates();
        const bool maximised = bool(m_reported & kSystemSized);
        if (m_asked && *m_asked == maximised) {
            m_asked.reset();
            m_answerTimeout.stop();
            if (m_next && !m_next->maximised && !maximised) {
                // Normal already: the later geometry is what the window waits to take.
                m_pending = m_next->geometry;
                m_confirmed = false;
                m_next.reset();
            } else if (m_next) {
                // A later state replaces whatever the answered one still waited for.
                dropPending();
                askNextLater();
                return QObject::eventFilter(watched, event);
            }
        }
        if (m_pending && !m_confirmed && !maximised) {
            m_confirmed = true;
            applyPendingLater();
        }
    } else if (event->type() == QEvent::Resize && m_pending && m_confirmed) {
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
