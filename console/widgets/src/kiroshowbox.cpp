/*
 * Paints a box with a small caption of two lines, wrapped at half the width, and a large value at
 * the lower right. SetValue repaints at once and SetCaption does not, so a new caption shows with
 * the next paint.
 */
#include "widgets/kiroshowbox.h"

#include "widgets/kiroaccessible.h"
#include "widgets/kirodraw.h"
#include "widgets/memdc.h"

#include <QFontMetrics>
#include <QPainter>

namespace orbanex {

namespace {

const QColor CaptionColor{200, 200, 200};

} // namespace

CKiroShowBox::CKiroShowBox(QWidget *parent)
    : QWidget(parent),
      m_smallFont(kiro::makeFont(QStringLiteral("Tahoma"), 12, 7, QFont::Normal)),
      m_bigFont(kiro::makeFont(QStringLiteral("Arial"), 22, 10, QFont::Normal))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CKiroShowBox::Create(const QRect &rect, QWidget *parent, int controlId)
{
    m_controlId = controlId;
    setParent(parent);
    setGeometry(rect);
    show();
}

void CKiroShowBox::SetCaption(const QString &text)
{
    const bool changed = text != m_caption;
    m_caption = text;
    if (changed)
        kiro::notifyNameChanged(this);
}

void CKiroShowBox::SetValue(const QString &text)
{
    // Kept because the notice after the repaint needs both texts.
    const QString oldValue = m_value;
    m_value = text;
    repaint();
    kiro::notifyTextChanged(this, oldValue, text);
}

void CKiroShowBox::paintEvent(QPaintEvent *)
{
    const QRect r = rect();
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    m_wrapWidth = r.width() / 2;

    QPainter screen(this);
    CMemDC dc(screen, r, QColor(0, 0, 0));
    kiro::drawBevel(dc, r);

    const QFontMetrics small(m_smallFont);
    m_lines = splitCaption(m_caption, m_wrapWidth, small);
    dc.setFont(m_smallFont);
    dc.setPen(CaptionColor);
    // drawText takes the baseline: adding the ascent puts the first line at the top edge, and the
    // descent keeps the second 3 pixels off the bottom.
    dc.drawText(r.left() + 2, r.top() + small.ascent(), m_lines.line1);
    dc.drawText(r.left() + 2, bottom - 3 - small.descent(), m_lines.line2);

    const QFontMetrics big(m_bigFont);
    dc.setFont(m_bigFont);
    dc.setPen(kiro::ValueColor);
    // Right-aligned by hand: in a box 200 wide, a value 60 wide starts at 200 - 2 - 60 = 138.
    dc.drawText(right - 2 - big.horizontalAdvance(m_value), bottom - big.descent(), m_value);
}

} // namespace orbanex
