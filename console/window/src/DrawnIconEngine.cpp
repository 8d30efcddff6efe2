/*
 * Turns a drawing function into a QIcon that is painted afresh at each size. Both pixmap calls end
 * in paint, which fits the 64 unit design box into the target. Mode and state are ignored, so a
 * disabled icon gets the same drawing.
 */
#include "DrawnIconEngine.h"

#include <QPainter>
#include <QPixmap>

namespace orbanex {

DrawnIconEngine::DrawnIconEngine(Drawing drawing) : m_drawing(std::move(drawing)) {}

void DrawnIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State)
{
    // Drawn straight onto the painter, at the resolution of whatever it paints on.
    const int side = qMin(rect.width(), rect.height());
    if (side <= 0 || !m_drawing)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Centres the square in an oblong target: 48 by 32 gives a side of 32, an offset of 8 to the
    // right and a scale of 0.5.
    painter->translate(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0);
    painter->scale(side / qreal(kDesignSize), side / qreal(kDesignSize));
    m_drawing(*painter);
    painter->restore();
}

QPixmap DrawnIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap DrawnIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    // `size` counts device pixels: the icon asks for its logical size times `scale`.
    QPixmap pixmap(size);
    if (pixmap.isNull())
        return pixmap;
    pixmap.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the ratio is set. Setting the ratio first would
        // make the painter scale by it as well, and the drawing would overrun the pixmap.
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    }
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

QSize DrawnIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    return size;
}

QIconEngine *DrawnIconEngine::clone() const
{
    return new DrawnIconEngine(m_drawing);
}

QString DrawnIconEngine::key() const
{
    return QStringLiteral("DrawnIconEngine");
}

QIcon DrawnIconEngine::icon(Drawing drawing)
{
    return QIcon(new DrawnIconEngine(std::move(drawing)));
}

} // namespace orbanex
