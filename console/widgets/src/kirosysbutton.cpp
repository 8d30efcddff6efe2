#include "widgets/kirosysbutton.h"

#include "widgets/kirodraw.h"
#include "widgets/memdc.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QScreen>

namespace orbanex {

CKiroSysButton::CKiroSysButton(QWidget *parent) : CKiroButtonBase(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void CKiroSysButton::Create(int glyph, int x, int y, int size, QWidget *parent, int commandId)
{
    m_glyph = glyph;
    m_size = size;
    setCommandId(commandId);
    setParent(parent);
    setGeometry(x, y, size, size);
    show();
    if (glyph == Maximise) {
        m_restoresWindow = restoresWindow();
        window()->installEventFilter(this);
    }
}

bool CKiroSysButton::restoresWindow() const
{
    const QWidget *shown = window();
    if (shown->isMaximized() || shown->isFullScreen())
        return true;
    const QScreen *screen = shown->screen();
    return screen && shown->geometry() == screen->availableGeometry();
}

bool CKiroSysButton::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == window() && (type == QEvent::Resize || type == QEvent::Move || type == QEvent::WindowStateChange)
        && restoresWindow() != m_restoresWindow) {
        m_restoresWindow = !m_restoresWindow;
        QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&nameChanged);
    }
    return CKiroButtonBase::eventFilter(watched, event);
}

void CKiroSysButton::SetGlyphColors(const QColor &frame, const QColor &pressedGlyph, const QColor &glyph,
                                    const QColor &)
{
    m_frameColor = frame;
    m_pressedGlyphColor = pressedGlyph;
    m_glyphColor = glyph;
}

void CKiroSysButton::SetBackColor(const QColor &color)
{
    m_backColor = color;
    update();
}

void CKiroSysButton::Move(int x, int y)
{
    move(x, y);
}

void CKiroSysButton::paintEvent(QPaintEvent *)
{
    QPainter screen(this);
    CMemDC dc(screen, rect(), m_backColor);
    const QRect r = rect();
    if (state() != Normal)
        kiro::drawPolyline(dc,
                           {{r.left(), r.top()},
                            {r.right(), r.top()},
                            {r.right(), r.bottom()},
                            {r.left(), r.bottom()},
                            {r.left(), r.top()}},
                           m_frameColor);
    const bool pushed = state() == Pressed && isDown();
    drawGlyph(dc, state() == Normal ? m_glyphColor : pushed ? m_pressedGlyphColor : m_frameColor);
    // The focus shows as the button's colours swapped: the glyph's colour fills it and
    // the glyph takes the band's, plain at any size where a ring would crowd the glyph.
    if (showsFocus() && state() == Normal) {
        dc.fillRect(r, m_glyphColor);
        drawGlyph(dc, m_backColor);
    }
}

void CKiroSysButton::drawGlyph(QPainter &painter, const QColor &color) const
{
    // The thick strokes are single rectangles snapped to device pixels, so a two-pixel
    // stroke never splits into two one-pixel lines with a gap at 150 %.
    const int s = m_size;
    switch (m_glyph) {
    case Close:
        kiro::drawLineTo(painter, {2, 2}, {s - 3, s - 3}, color);
        kiro::drawLineTo(painter, {3, 2}, {s - 2, s - 3}, color);
        kiro::drawLineTo(painter, {s - 3, 2}, {2, s - 3}, color);
        kiro::drawLineTo(painter, {s - 4, 2}, {1, s - 3}, color);
        break;
    case Minimise:
        kiro::fillSnapped(painter, kiro::rectLTRB(2, s - 5, s - 2, s - 3), color);
        break;
    case Maximise: {
        const int r = width();
        const int b = height();
        // The front window: a two-pixel title edge, then its sides and bottom.
        kiro::fillSnapped(painter, kiro::rectLTRB(2, 5, r - 4, 7), color);
        kiro::fillSnapped(painter, kiro::rectLTRB(2, 7, 3, b - 3), color);
        kiro::fillSnapped(painter, kiro::rectLTRB(r - 5, 7, r - 4, b - 3), color);
        kiro::fillSnapped(painter, kiro::rectLTRB(2, b - 3, r - 4, b - 2), color);
        // The window behind: its title edge and the right side that shows past the front one.
        kiro::fillSnapped(painter, kiro::rectLTRB(5, 2, r - 2, 4), color);
        kiro::fillSnapped(painter, kiro::rectLTRB(5, 4, 6, 5), color);
        kiro::fillSnapped(painter, kiro::rectLTRB(r - 3, 4, r - 2, b - 6), color);
        kiro::fillSnapped(painter, kiro::rectLTRB(r - 4, b - 6, r - 2, b - 5), color);
        break;
    }
    default:
        break;
    }
}

} // namespace orbanex
