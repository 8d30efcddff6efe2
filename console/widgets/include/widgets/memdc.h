#pragma once

#include <QColor>
#include <QPainter>
#include <QPicture>
#include <QPixmap>
#include <QRect>

namespace orbanex {

// Off-screen drawing buffer for one region of a paint routine.
//
// Construct it on the painter of the target surface (a widget's paint event
// painter) with the region to draw, draw through it in the target's own
// coordinates, and let it go out of scope: the destructor copies the whole
// region to the target in one piece. The buffer is filled with `background`
// first, so a routine that draws nothing still shows a plain background.
// A window that paints several regions uses one buffer per region, in turn.
//
// Widgets painting through it set Qt::WA_OpaquePaintEvent and never erase
// their background, so every frame appears at once without flicker.
//
// The buffer has the target's device pixel ratio, so drawing stays sharp on
// high-density screens. On a printer (or a recorded picture) drawing goes
// straight to the target as vector output and nothing is rasterised.
class CMemDC : public QPainter {
public:
    // Region: `area` in the target's logical coordinates; an empty area means
    // the target painter's clip bounds, or the whole device without clipping.
    // Background: the target painter's background colour when invalid.
    explicit CMemDC(QPainter &target, const QRect &area = QRect(), const QColor &background = QColor());
    ~CMemDC();

    CMemDC(const CMemDC &) = delete;
    CMemDC &operator=(const CMemDC &) = delete;

    QRect area() const { return m_area; }
    bool toMemory() const { return m_toMemory; }

private:
    QPixmap m_bitmap;
    QPicture m_direct;
    QPainter &m_target;
    QRect m_area;
    bool m_toMemory = true;
};

} // namespace orbanex
