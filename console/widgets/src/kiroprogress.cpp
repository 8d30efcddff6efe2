/*
 * Draws a bevelled bar filled in proportion to a position within a range; SetPos clamps the
 * position, repaints and gives notice of a changed value.
 */
#include "widgets/kiroprogress.h"

#include "widgets/kiroaccessible.h"
#include "widgets/kirodraw.h"
#include "widgets/memdc.h"

#include <QPainter>

namespace orbanex {

CKiroProgress::CKiroProgress(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void CKiroProgress::Create(const QRect &rect, QWidget *parent)
{
    setParent(parent);
    setGeometry(rect);
}

int CKiroProgress::SetRange(int minPos, int maxPos)
{
    m_minPos = minPos;
    m_maxPos = maxPos;
    return m_minPos;
}

void CKiroProgress::SetPos(int pos)
{
    if (pos > m_maxPos)
        pos = m_maxPos;
    if (pos < m_minPos)
        pos = m_minPos;
    const bool changed = pos != m_pos;
    m_pos = pos;
    // Paints at once, so the bar moves even while the caller keeps the event loop waiting.
    repaint();
    if (changed)
        kiro::notifyValueChanged(this, pos);
}

// The 6 stands for 3 pixels left free at each end. Width 106, range 0 to 200 and position 50 give
// 50 * 100 / 200 = 25; fractions are cut off. An empty range gives 0 instead of a division by
// zero.
int CKiroProgress::fillLength(int pos, int minPos, int maxPos, int width)
{
    if (maxPos == minPos)
        return 0;
    // 64-bit product: a wide range times the width must not overflow.
    const qint64 product = (qint64(pos) - minPos) * (width - 6);
    return static_cast<int>(static_cast<double>(product) / (qint64(maxPos) - minPos));
}

void CKiroProgress::paintEvent(QPaintEvent *)
{
    QPainter screen(this);
    const QRect r = rect();
    CMemDC dc(screen, r, m_backColor);
    kiro::drawBevel(dc, r);
    m_barLength = fillLength(m_pos, m_minPos, m_maxPos, r.width());
    const int left = r.left() + 3;
    dc.fillRect(kiro::rectLTRB(left, r.top() + 2, left + m_barLength, r.top() + r.height() - 2), m_barColor);
}

} // namespace orbanex
