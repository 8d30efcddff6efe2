#include "widgets/kirobuttonbase.h"

#include <QMouseEvent>
#include <QPointer>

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
