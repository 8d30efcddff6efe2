#include "window/CMenuWnd.h"

#include "widgets/kirodraw.h"
#include "widgets/memdc.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {

constexpr int kBarInset = 25; // the vertical bar and the corner square sit this far from the right
const QColor kGripShadow{64, 64, 64};

} // namespace

CMenuWnd::CMenuWnd(QWidget *parent, const QRect &rect) : QWidget(parent), m_menu(this)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_vbar.Create(CKiroScrollBar::Vertical, this);
    m_hbar.Create(CKiroScrollBar::Horizontal, this);
    m_created = true;
    setGeometry(rect);
    Layout();
    m_menu.show();
    show();
}

bool CMenuWnd::InDragStrip(int x) const
{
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

void CMenuWnd::PostToMainWindow(int message, quintptr wParam, qintptr lParam)
{
    QPointer<QWidget> mainWindow = parentWidget();
    QMetaObject::invokeMethod(
        this,
        [this, mainWindow, message, wParam, lParam] {
            if (mainWindow)
                sendKiroMessage(mainWindow, this, message, wParam, lParam);
        },
        Qt::QueuedConnection);
}

qintptr CMenuWnd::onKiroMessage(QWidget *, int message, quintptr wParam, qintptr lParam)
{
    switch (message) {
    case kiro::WM_SB_VSCROLL:
        m_vPos = m_vbar.GetPos();
        m_menu.Scroll(0, m_lastV - m_vPos);
        m_lastV = m_vPos;
        return 0;
    case kiro::WM_SB_HSCROLL:
        m_hPos = m_hbar.GetPos();
        m_menu.Scroll(m_lastH - m_hPos, 0);
        m_lastH = m_hPos;
        return 0;
    case kiro::WM_SB_WHEEL:
        sendKiroMessage(&m_vbar, this, message, wParam, lParam);
        return 0;
    case kiro::WM_MENU_SIZE:
        m_vbar.SetRange(0, int(lParam), height() - 20);
        m_vbar.SetPos(m_lastV);
        m_vbar.repaint();
        m_vPos = m_lastV;
        m_hbar.SetRange(0, int(wParam), width() - 20);
        m_hbar.SetPos(m_lastH);
        m_hbar.repaint();
        m_hPos = m_lastH;
        return 0;
    case kiro::WM_MENU_COMMAND:
    case kiro::WM_MENU_CLOSE:
        PostToMainWindow(message, wParam, lParam);
        return 0;
    default:
        return 0;
    }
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
    if (++m_moveCount < kMovesPerStep)
        return;
    QRect rect = geometry();
    rect.setRight(rect.right() + p.x() - m_lastX);
    m_moveCount = 0;
    setGeometry(rect);
    m_lastX = p.x();
    sendKiroMessage(parentWidget(), this, kiro::WM_MENU_RESIZED);
}

void CMenuWnd::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_resizing = false;
}
