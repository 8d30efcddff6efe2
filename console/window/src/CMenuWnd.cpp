/*
 * Holds the tree menu between two scroll bars and a strip at the right edge that the user drags to
 * change the width. Menu commands and close requests are passed on as signals of this window. The
 * offset in m_scrolled is the lasting record of the scroll position, and the bars are set from it
 * when the content changes size. A drag changes this window's own geometry first and then tells
 * the owner, which has to fit its neighbours to it.
 */
#include "window/CMenuWnd.h"

#include "widgets/kirodraw.h"
#include "widgets/memdc.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace orbanex {

namespace {

constexpr int kBarInset = 25; // the vertical bar and the corner square sit this far from the right
const QColor kGripShadow{64, 64, 64};

} // namespace

CMenuWnd::CMenuWnd(QWidget *parent, const QRect &rect)
    : QWidget(parent), m_menu(this), m_scrolled(m_vbar, m_hbar, this, [this](int dx, int dy) { m_menu.Scroll(dx, dy); })
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Menu"));
    // Qt sends moves without a pressed button only with tracking on, and the cursor has to change
    // over the strip before the drag begins.
    setMouseTracking(true);
    m_vbar.Create(CKiroScrollBar::Vertical, this);
    m_hbar.Create(CKiroScrollBar::Horizontal, this);
    m_created = true;
    connect(&m_menu, &CKiroMenu::contentResized, this, &CMenuWnd::OnContentResized);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && m_menu.isAncestorOf(now))
            ScrollIntoView(*now);
    });
    // Queued once more, as the menu's own are: a receiver that rebuilds the menu
    // runs after every handler of the click has returned.
    connect(&m_menu, &CKiroMenu::menuCommand, this, &CMenuWnd::menuCommand, Qt::QueuedConnection);
    connect(&m_menu, &CKiroMenu::closeRequested, this, &CMenuWnd::closeRequested, Qt::QueuedConnection);
    setGeometry(rect);
    Layout();
    m_menu.show();
    show();
}

bool CMenuWnd::InDragStrip(int x) const
{
    // At a width of 300 this takes in x from 293 to 299, the last 7 pixels.
    return width() - 8 < x && x < width();
}

void CMenuWnd::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_created)
        Layout();
}

void CMenuWnd::Layout()
{
    const int right = width();
    const int bottom = height();
    m_vbar.Reposition(0, 0, right - kDragStripWidth, bottom);
    m_hbar.Reposition(0, 0, right - kDragStripWidth, bottom);
    m_menuArea = kiro::rectLTRB(0, 0, right - kBarInset, bottom - CKiroScrollBar::thickness);
    m_menu.setGeometry(m_menuArea);
    // The bars start again at 0 while the menu keeps its offset, as the tree
    // menu's own scrolling is only ever told differences.
    m_vbar.SetRange(0, m_menu.GetContentHeight(), bottom - 20);
    m_hbar.SetRange(0, m_menu.GetContentWidth(), right - 20);
}

void CMenuWnd::paintEvent(QPaintEvent *)
{
    const int right = width();
    const int bottom = height();
    QPainter painter(this);
    {
        const QRect corner =
            kiro::rectLTRB(right - kBarInset, bottom - CKiroScrollBar::thickness, right - kDragStripWidth, bottom);
        CMemDC dc(painter, corner, Qt::black);
        kiro::drawBevel(dc, corner);
    }
    {
        const QRect strip = kiro::rectLTRB(right - kDragStripWidth, 0, right, bottom);
        CMemDC dc(painter, strip, kiro::BodyColor);
        dc.fillRect(kiro::rectLTRB(right - 7, 1, right - 4, bottom - 1), kGripShadow);
        dc.fillRect(kiro::rectLTRB(right - 6, 0, right - 5, bottom), kiro::DarkBevelColor);
    }
}

void CMenuWnd::ScrollIntoView(const QWidget &entry)
{
    // The shift along one axis that brings [start, end) into [0, length): none when it shows.
    const auto shift = [](int start, int end, int length) {
        // In a view of 260, an entry from 250 to 280 gives -20. One from 10 to 400 does not fit:
        // its end would ask for -140, but the limit of -10 stops the shift once its start is at
        // the top.
        if (end > length)
            return std::max(length - end, -start);
        return start < 0 ? -start : 0;
    };
    const QRect r = entry.geometry();
    const int dy = shift(r.top(), r.top() + r.height(), m_menu.height());
    const int dx = shift(r.left(), r.left() + r.width(), m_menu.width());
    if (dx == 0 && dy == 0)
        return;
    // A negative shift moves the content up or left, so it is subtracted: at offset 100 a shift of
    // -20 gives 120. The offset does not go below 0.
    const int v = std::max(m_scrolled.verticalPos() - dy, 0);
    const int h = std::max(m_scrolled.horizontalPos() - dx, 0);
    m_vbar.SetPos(v);
    m_vbar.repaint();
    m_hbar.SetPos(h);
    m_hbar.repaint();
    m_scrolled.scrollTo(h, v);
}

void CMenuWnd::OnContentResized(int width, int height)
{
    m_vbar.SetRange(0, height, this->height() - 20);
    // Setting the range puts the bar back to 0 while the menu keeps its place, so the position is
    // restored from m_scrolled.
    m_vbar.SetPos(m_scrolled.verticalPos());
    m_vbar.repaint();
    m_hbar.SetRange(0, width, this->width() - 20);
    m_hbar.SetPos(m_scrolled.horizontalPos());
    m_hbar.repaint();
}

void CMenuWnd::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    if (InDragStrip(p.x())) {
        m_resizing = true;
        m_lastX = p.x();
        m_moveCount = 0;
    }
}

void CMenuWnd::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    if (InDragStrip(p.x()))
        setCursor(Qt::SizeHorCursor);
    else if (!m_resizing)
        unsetCursor();
    if (!m_resizing)
        return;
    // The window is resized on every kMovesPerStep-th move only, which spares a new layout for
    // each pixel. The skipped moves are not lost, as m_lastX stays put until a step is made.
    if (++m_moveCount < kMovesPerStep)
        return;
    QRect rect = geometry();
    // The left edge stays fixed, so positions inside the window can be compared between steps. A
    // grip taken at 295 and now at 305 moves the right edge by 10.
    rect.setRight(rect.right() + p.x() - m_lastX);
    m_moveCount = 0;
    setGeometry(rect);
    m_lastX = p.x();
    emit resizedByUser();
}

void CMenuWnd::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_resizing = false;
}

} // namespace orbanex
