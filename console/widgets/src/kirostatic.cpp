/*
 * Paints a text label line by line on a plain background and gives notice when its text changes.
 */
#include "widgets/kirostatic.h"

#include "widgets/kiroaccessible.h"
#include "widgets/kirodraw.h"
#include "widgets/labeltext.h"
#include "widgets/memdc.h"

#include <QFontMetrics>
#include <QPainter>

namespace orbanex {

CKiroStatic::CKiroStatic(QWidget *parent)
    : QWidget(parent), m_font(kiro::makeFont(QStringLiteral("Arial"), 16, 8, QFont::Normal))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void CKiroStatic::Create(const QString &text, const QRect &rect, QWidget *parent)
{
    setParent(parent);
    setGeometry(rect);
    setText(text);
    show();
}

void CKiroStatic::setText(const QString &text)
{
    const QString oldText = m_text;
    m_text = text;
    update();
    // A new text is announced both as text and as name, and setting the same text again announces
    // nothing.
    if (oldText != text) {
        kiro::notifyTextChanged(this, oldText, text);
        kiro::notifyNameChanged(this);
    }
}

// Asks for no repaint, so colours set on a visible label show with its next paint.
void CKiroStatic::SetColors(const QColor &backColor, const QColor &textColor)
{
    m_backColor = backColor;
    m_textColor = textColor;
}

void CKiroStatic::paintEvent(QPaintEvent *)
{
    QPainter screen(this);
    CMemDC dc(screen, rect(), m_backColor);
    dc.setClipRect(rect());
    dc.setFont(m_font);
    dc.setPen(m_textColor);
    const QFontMetrics metrics(m_font);
    int top = 0;
    for (const QString &line : layoutLabelText(m_text)) {
        // The baseline is passed, not the top: an ascent of 15 and a height of 18 put the first
        // two lines at 15 and 33.
        dc.drawText(0, top + metrics.ascent(), line);
        top += metrics.height();
    }
}

} // namespace orbanex
