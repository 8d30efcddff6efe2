#include "widgets/kirobuttonbase.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace orbanex {

namespace {

// Space presses a button whatever the modifiers, as in Qt's own buttons; Enter
// and Return only alone, so their combinations stay shortcuts of the window.
bool isPressingKey(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Space:
    case Qt::Key_Select:
        return true;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        return (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    default:
        return false;
    }
}

// The same key event as Space, which QAbstractButton presses and clicks on.
QKeyEvent asSpace(const QKeyEvent &event)
{
    return QKeyEvent(event.type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
}

} // namespace

CKiroButtonBase::CKiroButtonBase(QWidget *parent) : QAbstractButton(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    connect(this, &QAbstractButton::clicked, this, [this] { emit command(m_commandId); });
}

void CKiroButtonBase::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_tracking) {
        m_state = Hot;
        update();
        m_tracking = true;
    }
    QAbstractButton::mouseMoveEvent(event);
}

void CKiroButtonBase::leaveEvent(QEvent *event)
{
    m_state = Normal;
    m_tracking = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CKiroButtonBase::mousePressEvent(QMouseEvent *event)
{
    m_focusShown = false;
    if (event->button() == Qt::LeftButton) {
        m_state = Pressed;
        update();
        onLeftPress();
    }
    QAbstractButton::mousePressEvent(event);
}

void CKiroButtonBase::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_state = Hot;
        update();
        // The receiver of the notification may delete this button.
        QPointer<CKiroButtonBase> alive(this);
        onLeftRelease();
        if (!alive)
            return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void CKiroButtonBase::keyPressEvent(QKeyEvent *event)
{
    if (!isPressingKey(*event)) {
        if (m_pressingKey != 0 && event->matches(QKeySequence::Cancel)) {
            dropKeyPress();
            event->accept();
            return;
        }
        QAbstractButton::keyPressEvent(event);
        return;
    }
    m_focusShown = true;
    // A held key repeats its press; the button stays down, and the repeats must not
    // reach the window, where Enter has a meaning of its own.
    if (event->isAutoRepeat() || m_pressingKey != 0 || isDown()) {
        event->accept();
        return;
    }
    m_pressingKey = event->key();
    m_state = Pressed;
    update();
    onLeftPress();
    QKeyEvent space = asSpace(*event);
    QAbstractButton::keyPressEvent(&space);
    event->accept();
}

void CKiroButtonBase::keyReleaseEvent(QKeyEvent *event)
{
    if (!isPressingKey(*event)) {
        QAbstractButton::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat() || event->key() != m_pressingKey)
        return;
    m_pressingKey = 0;
    m_state = underMouse() ? Hot : Normal;
    update();
    // The receiver of the notification may delete this button.
    QPointer<CKiroButtonBase> alive(this);
    onLeftRelease();
    if (!alive)
        return;
    QKeyEvent space = asSpace(*event);
    QAbstractButton::keyReleaseEvent(&space);
}

void CKiroButtonBase::dropKeyPress()
{
    m_pressingKey = 0;
    m_state = Normal;
    setDown(false);
    update();
}

void CKiroButtonBase::focusInEvent(QFocusEvent *event)
{
    // The outline shows where the keys act. A window coming back to the front
    // restores its focus as it was, outline or not.
    switch (event->reason()) {
    case Qt::MouseFocusReason:
        m_focusShown = false;
        break;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        break;
    default:
        m_focusShown = true;
        break;
    }
    QAbstractButton::focusInEvent(event);
}

void CKiroButtonBase::focusOutEvent(QFocusEvent *event)
{
    // A key press that loses the focus before its release clicks nothing.
    if (m_pressingKey != 0)
        dropKeyPress();
    QAbstractButton::focusOutEvent(event);
}

void CKiroButtonBase::hideEvent(QHideEvent *event)
{
    // Qt moves the focus on after this event, unless it has left the hidden button by then.
    if (hasFocus())
        window()->setFocus(Qt::OtherFocusReason);
    QAbstractButton::hideEvent(event);
}

void CKiroButtonBase::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second click of a double click is a press of its own.
    mousePressEvent(event);
}

} // namespace orbanex
