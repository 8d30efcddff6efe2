/*
 * Restores a window's saved position on its first show and saves each later move under the same
 * settings key, by filtering the window's events without consuming them.
 */
#include "logscope_ui/windowplacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace logscope {

namespace {

constexpr int kBelowMenuBar = 60;

QSettings viewerSettings()
{
    return QSettings(QStringLiteral("orbanex"), QStringLiteral("logscope"));
}

} // namespace

WindowPlacement::WindowPlacement(QWidget *window, QString key, int leftMargin)
    : QObject(window), m_window(window), m_key(std::move(key)), m_leftMargin(leftMargin)
{
    window->installEventFilter(this);
}

bool WindowPlacement::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Show && !m_placed) {
        place();
    } else if (event->type() == QEvent::Move && m_placed && !m_placing && m_window->isVisible()) {
        viewerSettings().setValue(m_key, m_window->pos());
    }
    return false;
}

void WindowPlacement::place()
{
    m_placed = true;
    const QPoint saved = viewerSettings().value(m_key).toPoint();
    // A missing key also reads as (0, 0), so contains() tells it from a saved corner.
    const bool savedOnScreen =
        viewerSettings().contains(m_key) && QGuiApplication::screenAt(saved + QPoint(20, 20)) != nullptr;
    QPoint at = saved;
    if (!savedOnScreen) {
        const QWidget *main = m_window->parentWidget() ? m_window->parentWidget()->window() : nullptr;
        const QRect over = main ? main->frameGeometry() : m_window->screen()->availableGeometry();
        // With the frame at (100, 50) and a margin of 30 this gives (130, 110).
        at = QPoint(over.left() + m_leftMargin, over.top() + kBelowMenuBar);
    }
    // Keeps eventFilter() from saving a Move event sent during this call.
    m_placing = true;
    m_window->move(at);
    m_placing = false;
}

} // namespace logscope
