/*
 * Shows keyboard focus as a ring around a control, drawn by a sibling widget because a control
 * cannot paint outside its own rectangle. An event filter on the control drives it: gaining focus,
 * moving, resizing and showing place the ring again, while losing focus and hiding remove it.
 */
#include "widgets/focusoutline.h"

#include "widgets/kirodraw.h"

#include <QEvent>
#include <QPainter>

namespace orbanex {

namespace {

// The ring's gap to the control, so it never covers the control's own edge.
constexpr int kGap = 1;
constexpr int kOutset = kGap + FocusOutline::kThickness;

} // namespace

void FocusOutline::attach(QWidget &control)
{
    Q_ASSERT(control.parentWidget());
    auto *outline = new FocusOutline(control);
    // The ring belongs to the control's parent, so deleting the control alone would leave it
    // behind without this connection.
    connect(&control, &QObject::destroyed, outline, &QObject::deleteLater);
}

FocusOutline::FocusOutline(QWidget &control) : QWidget(control.parentWidget()), m_control(&control)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The gap and the middle are never painted; without this attribute Qt could fill them and
    // cover the control.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    control.installEventFilter(this);
}

bool FocusOutline::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_control) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            follow();
            break;
        case QEvent::FocusOut:
        case QEvent::Hide:
            hide();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusOutline::follow()
{
    // Move, Resize and Show also arrive while the control has no focus.
    if (!m_control || !m_control->hasFocus() || !m_control->isVisible()) {
        hide();
        return;
    }
    setGeometry(m_control->geometry().adjusted(-kOutset, -kOutset, kOutset, kOutset));
    raise();
    show();
}

void FocusOutline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r = rect();
    const int t = kThickness;
    kiro::fillSnapped(painter, QRect(0, 0, r.width(), t), kiro::AccentColor);
    kiro::fillSnapped(painter, QRect(0, r.height() - t, r.width(), t), kiro::AccentColor);
    kiro::fillSnapped(painter, QRect(0, t, t, r.height() - 2 * t), kiro::AccentColor);
    kiro::fillSnapped(painter, QRect(r.width() - t, t, t, r.height() - 2 * t), kiro::AccentColor);
}

} // namespace orbanex
