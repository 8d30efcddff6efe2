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
    if (state() == Normal) {
        drawGlyph(dc, m_glyphColor);
        return;
    }
    const QRect r = rect();
    kiro::drawPolyline(dc,
                       {{r.left(), r.top()},
                        {r.right(), r.top()},
                        {r.right(), r.bottom()},
                        {r.left(), r.bottom()},
                        {r.left(), r.top()}},
                       m_frameColor);
    const bool pushed = state() == Pressed && isDown();
    drawGlyph(dc, pushed ? m_pressedGlyphColor : m_frameColor);
}

void CKiroSysButton::drawGlyph(QPainter &painter, const QColor &color) const
{
    const int s = m_size;
    switch (m_glyph) {
    case Close:
        kiro::drawLineTo(painter, {2, 2}, {s - 3, s - 3}, color);
        kiro::drawLineTo(painter, {3, 2}, {s - 2, s - 3}, color);
        kiro::drawLineTo(painter, {s - 3, 2}, {2, s - 3}, color);
        kiro::drawLineTo(painter, {s - 4, 2}, {1, s - 3}, color);
        break;
    case Minimise:
        kiro::drawLineTo(painter, {2, s - 5}, {s - 2, s - 5}, color);
        kiro::drawLineTo(painter, {2, s - 4}, {s - 2, s - 4}, color);
        break;
    case Maximise: {
        const int l = 0;
        const int t = 0;
        const int r = width();
        const int b = height();
        kiro::drawLineTo(painter, {l + 2, t + 5}, {r - 4, t + 5}, color);
        kiro::drawPolyline(painter, {{l + 2, t + 6}, {r - 5, t + 6}, {r - 5, b - 3}, {l + 2, b - 3}, {l + 2, t + 6}},
                           color);
        kiro::drawLineTo(painter, {l + 5, t + 2}, {r - 2, t + 2}, color);
        kiro::drawPolyline(painter, {{l + 5, t + 3}, {r - 3, t + 3}, {r - 3, b - 6}, {r - 5, b - 6}}, color);
        painter.fillRect(QRect(l + 5, t + 4, 1, 1), color);
        break;
    }
    default:
        break;
    }
}

} // namespace orbanex
