/*
 * Gives paint code a painter over an off-screen pixmap and copies the result to the target in the
 * destructor, so half-drawn states stay off the target. Printers and pictures get a recorded
 * QPicture instead, which is replayed. The target painter must outlive this object.
 */
#include "widgets/memdc.h"

#include <QPaintDevice>

namespace orbanex {

namespace {

bool isDirectSurface(const QPaintDevice *device)
{
    const int type = device ? device->devType() : QInternal::UnknownDevice;
    return type == QInternal::Printer || type == QInternal::Picture;
}

QRect defaultArea(const QPainter &target)
{
    if (target.hasClipping())
        return target.clipBoundingRect().toAlignedRect();
    const QPaintDevice *device = target.device();
    return device ? QRect(0, 0, device->width(), device->height()) : QRect();
}

} // namespace

CMemDC::CMemDC(QPainter &target, const QRect &area, const QColor &background)
    : m_target(target),
      m_area(area.isEmpty() ? defaultArea(target) : area),
      m_toMemory(!isDirectSurface(target.device()))
{
    const QColor fill = background.isValid() ? background : target.background().color();
    if (m_toMemory) {
        const qreal ratio = target.device() ? target.device()->devicePixelRatioF() : 1.0;
        // Device pixels, at least one, so an empty area still yields a pixmap to begin on.
        m_bitmap = QPixmap(m_area.size().expandedTo(QSize(1, 1)) * ratio);
        m_bitmap.setDevicePixelRatio(ratio);
        begin(&m_bitmap);
        // Lets callers keep drawing in the target's coordinates.
        translate(-m_area.topLeft());
    } else {
        begin(&m_direct);
    }
    fillRect(m_area, fill);
}

CMemDC::~CMemDC()
{
    // Painting must end before the pixmap or picture is drawn.
    end();
    if (m_toMemory) {
        if (!m_bitmap.isNull())
            m_target.drawPixmap(m_area.topLeft(), m_bitmap);
    } else {
        m_target.drawPicture(0, 0, m_direct);
    }
}

} // namespace orbanex
