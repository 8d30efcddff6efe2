/*
 * Shows a status picture as a small lamp widget.
 */
#include "window/StatusLamp.h"

#include "widgets/kirodraw.h"
#include "widgets/memdc.h"
#include "window/ConsoleArt.h"

namespace orbanex {

StatusLamp::StatusLamp(QWidget *parent) : QWidget(parent)
{
    // Qt no longer clears the background, so paintEvent() must cover the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StatusLamp::setPicture(StatusPicture picture)
{
    m_picture = picture;
    // repaint() draws at once, without waiting for the event loop.
    repaint();
}

void StatusLamp::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    CMemDC dc(painter, rect(), kiro::BodyColor);
    ConsoleArt::PaintLamp(dc, QRectF(rect()), m_picture);
}

} // namespace orbanex
