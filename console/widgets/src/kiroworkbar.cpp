/*
 * Draws a busy indicator in which up to three blocks slide right along a bevelled track. Start
 * runs a timer, whose events reach tick; tick moves m_x and repaints, and paintEvent asks blocksAt
 * for the spans to fill at that position. paintEvent also records the inner width that tick wraps
 * against, and m_lastX, the position last drawn.
 */
#include "widgets/kiroworkbar.h"

#include "widgets/kiroaccessible.h"
#include "widgets/kirodraw.h"
#include "widgets/memdc.h"

#include <QPainter>
#include <QTimerEvent>

namespace orbanex {

namespace {

constexpr int BlockWidth = 12;
constexpr int BlockGap = 4;
constexpr int EdgeMargin = 5;

} // namespace

CKiroWorkBar::CKiroWorkBar(QWidget *parent) : QWidget(parent)
{
    // Qt skips erasing the background for this attribute, so paintEvent has to cover the whole
    // rect.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

void CKiroWorkBar::Create(const QRect &rect, QWidget *parent)
{
    setParent(parent);
    setGeometry(rect);
}

void CKiroWorkBar::Start()
{
    const bool wasRunning = isRunning();
    // Starting a running bar only restarts its interval; the busy change is announced on a real
    // transition alone.
    m_timer.start(TickMilliseconds, this);
    if (!wasRunning)
        kiro::notifyBusyChanged(this);
}

void CKiroWorkBar::Stop()
{
    const bool wasRunning = isRunning();
    m_timer.stop();
    if (wasRunning)
        kiro::notifyBusyChanged(this);
    // A stopped bar shows its empty track at once, so it never looks busy.
    m_lastX = m_x;
    repaint();
}

void CKiroWorkBar::timerEvent(QTimerEvent *)
{
    tick();
}

void CKiroWorkBar::tick()
{
    m_x += 10;
    if (m_x > m_innerWidth)
        m_x = StartX;
    repaint();
}

// Blocks sit 16 apart and are cut at the margins. With innerWidth 100, x = 10 gives 10-22, 26-38
// and 42-54; x = 0 cuts the first to 4-12; x = 90 leaves just 90-96.
CKiroWorkBar::Blocks CKiroWorkBar::blocksAt(int x, int innerWidth)
{
    const int w = innerWidth;
    Blocks blocks;

    Span first{x, x + BlockWidth};
    const int secondLeft = first.right + BlockGap;
    bool laterHidden = false;
    if (first.right > EdgeMargin) {
        bool shown = true;
        if (first.left <= EdgeMargin) {
            first.left = 4;
        } else if (first.right > w - EdgeMargin) {
            first.right = w - 4;
            laterHidden = true;
            shown = first.left <= w - EdgeMargin;
        }
        if (shown)
            blocks[0] = first;
    }
    // A block that met the right margin hides those after it.
    if (laterHidden)
        return blocks;

    Span second{secondLeft, secondLeft + BlockWidth};
    if (second.right <= EdgeMargin)
        return blocks;
    bool secondShown = true;
    if (second.left <= EdgeMargin) {
        second.left = 4;
    } else if (second.right > w - EdgeMargin) {
        second.right = w - 4;
        laterHidden = true;
        secondShown = second.left <= w - EdgeMargin;
    }
    if (secondShown)
        blocks[1] = second;
    if (laterHidden)
        return blocks;

    const int thirdLeft = second.right + BlockGap;
    Span third{thirdLeft, thirdLeft + BlockWidth};
    if (third.right <= EdgeMargin)
        return blocks;
    if (third.left <= EdgeMargin) {
        third.left = 4;
    } else if (third.right > w - EdgeMargin) {
        third.right = w - EdgeMargin;
        if (third.left > w - EdgeMargin)
            return blocks;
    }
    blocks[2] = third;
    return blocks;
}

void CKiroWorkBar::paintEvent(QPaintEvent *)
{
    QPainter screen(this);
    const QRect r = rect();
    CMemDC dc(screen, r, m_backColor);
    kiro::drawBevel(dc, r);
    dc.fillRect(r.adjusted(1, 1, -1, -1), m_backColor);
    m_innerWidth = r.width() - 2;

    // Equal positions mean an empty track, which is what Stop relies on.
    if (m_x == m_lastX)
        return;
    const int top = r.top() + 4;
    const int bottom = r.top() + r.height() - 4;
    for (const std::optional<Span> &block : blocksAt(m_x, m_innerWidth)) {
        if (block)
            dc.fillRect(kiro::rectLTRB(block->left, top, block->right, bottom), m_blockColor);
    }
    m_lastX = m_x;
}

} // namespace orbanex
