/*
 * Draws a scroll bar with two arrow buttons and a thumb, and turns mouse input into positions. The
 * arithmetic sits in m_model, which is told the bar's length; the handlers ask it which zone the
 * pointer is in, apply a step or a drag, and repaint at once. A press on an arrow or the track
 * steps and starts a timer that repeats the step until the button is released, the pointer leaves
 * or the thumb lies under it. Steps and the end of a drag emit scrolled with the new position.
 */
#include "widgets/kiroscrollbar.h"

#include "widgets/kirodraw.h"
#include "widgets/memdc.h"

#include <QMouseEvent>
#include <QPainter>

namespace orbanex {

namespace {

QColor fillFor(CKiroScrollBar::Look look)
{
    switch (look) {
    case CKiroScrollBar::Hot:
        return kiro::HotFillColor;
    case CKiroScrollBar::Pressed:
        return kiro::DarkBevelColor;
    case CKiroScrollBar::Normal:
        break;
    }
    return QColor(0, 0, 0);
}

} // namespace

CKiroScrollBar::CKiroScrollBar(QWidget *parent) : QWidget(parent), m_sizeSeen(size())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is held, and nothing would turn hot under
    // a free pointer.
    setMouseTracking(true);
    m_model.setLength(barLength());
    m_repeatTimer.setInterval(repeatIntervalMs);
    connect(&m_repeatTimer, &QTimer::timeout, this, &CKiroScrollBar::repeatTick);
}

void CKiroScrollBar::Create(int orientation, QWidget *parent)
{
    // The orientation goes first, as barLength reads it to choose between height and width.
    m_model.setVertical(orientation == Vertical);
    m_model.setLength(barLength());
    setParent(parent);
}

// Lays the bar along the right or bottom edge of the given area and leaves free the corner where
// two bars would meet. If thickness were 16, the area 0, 0, 200, 100 would give a vertical bar at
// x 184, 84 high, and a horizontal one at y 84, 184 wide.
void CKiroScrollBar::Reposition(int left, int top, int right, int bottom)
{
    if (m_model.isVertical())
        setGeometry(right - thickness, top, thickness, bottom - thickness - top);
    else
        setGeometry(left, bottom - thickness, right - thickness - left, thickness);
}

void CKiroScrollBar::SetRange(int minPos, int maxPos, int page)
{
    m_model.setLength(barLength());
    m_model.setRange(minPos, maxPos, page);
}

// Does not emit scrolled, so a view can set the position while answering that signal without
// starting a loop.
void CKiroScrollBar::SetPos(int p)
{
    m_model.setPos(p);
}

QRect CKiroScrollBar::thumbRect() const
{
    if (m_model.isVertical())
        return QRect(0, m_model.thumbStart(), width(), m_model.thumbLength());
    return QRect(m_model.thumbStart(), 0, m_model.thumbLength(), height());
}

int CKiroScrollBar::barLength() const
{
    return m_model.isVertical() ? height() : width();
}

int CKiroScrollBar::alongBar(QPoint point) const
{
    return m_model.isVertical() ? point.y() : point.x();
}

// Only the sign of turn counts: 120 and 240 both make one step. A turn of 0 makes no step and just
// has the thumb placed anew, yet scrolled is emitted all the same.
void CKiroScrollBar::wheel(int turn)
{
    if (m_model.isInactive())
        return;
    if (turn > 0)
        m_model.applyStep(ScrollBarModel::Step::WheelForward);
    else if (turn < 0)
        m_model.applyStep(ScrollBarModel::Step::WheelBack);
    else
        m_model.placeThumb();
    drawNow();
    notifyScrolled();
}

void CKiroScrollBar::step(ScrollBarModel::Step step)
{
    m_model.applyStep(step);
    drawNow();
    notifyScrolled();
}

void CKiroScrollBar::notifyScrolled()
{
    emit scrolled(m_model.pos());
}

// repaint paints before it returns, so the flag covers just this paint. With update the paint
// would come after the flag is cleared, and paintEvent would place a dragged thumb anew in the
// middle of the drag.
void CKiroScrollBar::drawNow()
{
    m_keepThumbPlace = true;
    repaint();
    m_keepThumbPlace = false;
}

void CKiroScrollBar::resizeEvent(QResizeEvent *event)
{
    m_model.setLength(barLength());
    if (size() != m_sizeSeen) {
        m_sizeSeen = size();
        m_model.computeThumbLength();
    }
    QWidget::resizeEvent(event);
}

void CKiroScrollBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_model.isInactive())
        return;
    m_pointer = event->position().toPoint();
    using Zone = ScrollBarModel::Zone;
    using Step = ScrollBarModel::Step;
    switch (m_model.zoneAt(alongBar(m_pointer))) {
    case Zone::Thumb:
        m_dragging = true;
        m_lastDragPoint = m_pointer;
        m_thumbLook = Pressed;
        m_repeatLineDec = m_repeatLineInc = m_repeatPageDec = m_repeatPageInc = false;
        break;
    case Zone::DecArrow:
        // The look is set before the step, whose repaint then shows it. The first step comes with
        // the press itself; the timer adds the repeats.
        m_decLook = Pressed;
        step(Step::LineDec);
        m_repeatLineDec = true;
        m_repeatTimer.start();
        break;
    case Zone::IncArrow:
        m_incLook = Pressed;
        step(Step::LineInc);
        m_repeatLineInc = true;
        m_repeatTimer.start();
        break;
    case Zone::TrackBefore:
        step(Step::PageDec);
        m_repeatPageDec = true;
        m_repeatTimer.start();
        break;
    case Zone::TrackAfter:
        step(Step::PageInc);
        m_repeatPageInc = true;
        m_repeatTimer.start();
        break;
    case Zone::None:
        break;
    }
}

void CKiroScrollBar::repeatTick()
{
    using Step = ScrollBarModel::Step;
    // A track press repeats until the thumb has come under the pointer.
    if (m_model.zoneAt(alongBar(m_pointer)) == ScrollBarModel::Zone::Thumb) {
        m_repeatLineDec = m_repeatLineInc = m_repeatPageDec = m_repeatPageInc = false;
        m_repeatTimer.stop();
        if (m_model.isVertical())
            notifyScrolled();
        return;
    }
    if (m_repeatLineDec)
        step(Step::LineDec);
    else if (m_repeatLineInc)
        step(Step::LineInc);
    else if (m_repeatPageDec)
        step(Step::PageDec);
    else if (m_repeatPageInc)
        step(Step::PageInc);
    // step emits scrolled, and a listener may have ended the press meanwhile, so a stopped timer
    // stays stopped. Restarting counts the full interval from the end of the step, which keeps
    // ticks from following a slow listener without a pause.
    if (m_repeatTimer.isActive())
        m_repeatTimer.start();
}

void CKiroScrollBar::mouseMoveEvent(QMouseEvent *event)
{
    if (m_model.isInactive())
        return;
    const QPoint point = event->position().toPoint();
    m_pointer = point;
    if (m_dragging) {
        // Moves by the difference to the last point, so the thumb keeps its place under the
        // pointer wherever it was gripped: from 50 to 58 is 8 pixels. No scrolled is emitted yet.
        m_model.dragThumbBy(alongBar(point) - alongBar(m_lastDragPoint));
        m_lastDragPoint = point;
    }
    switch (m_model.zoneAt(alongBar(point))) {
    case ScrollBarModel::Zone::Thumb:
        // Only Normal turns to Hot, so a pressed thumb keeps its pressed look.
        if (m_thumbLook == Normal)
            m_thumbLook = Hot;
        break;
    case ScrollBarModel::Zone::DecArrow:
        if (m_decLook == Normal)
            m_decLook = Hot;
        break;
    case ScrollBarModel::Zone::IncArrow:
        if (m_incLook == Normal)
            m_incLook = Hot;
        break;
    default:
        m_thumbLook = m_decLook = m_incLook = Normal;
        break;
    }
    drawNow();
}

void CKiroScrollBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_model.isInactive())
        return;
    if (m_dragging) {
        // The position is taken from the thumb only here, so listeners get one scrolled for the
        // whole drag.
        m_model.takePosFromThumb();
        notifyScrolled();
    }
    endPressAndDrag();
}

void CKiroScrollBar::leaveEvent(QEvent *event)
{
    // Leaving ends a press or drag without a new position; a dragged thumb
    // stays where it was left until the next step or paint places it.
    endPressAndDrag();
    QWidget::leaveEvent(event);
}

void CKiroScrollBar::endPressAndDrag()
{
    m_repeatLineDec = m_repeatLineInc = m_repeatPageDec = m_repeatPageInc = false;
    m_repeatTimer.stop();
    m_dragging = false;
    m_thumbLook = m_decLook = m_incLook = Normal;
    drawNow();
}

void CKiroScrollBar::paintEvent(QPaintEvent *)
{
    if (!m_keepThumbPlace)
        m_model.placeThumb();

    QPainter target(this);
    const QRect r = rect();
    CMemDC dc(target, r, kiro::TrackColor);
    const int left = r.left();
    const int top = r.top();
    const int right = left + r.width();
    const int bottom = top + r.height();

    if (m_model.isVertical())
        dc.fillRect(kiro::rectLTRB(left, top + 16, right, bottom - 15), kiro::TrackColor);
    else
        dc.fillRect(kiro::rectLTRB(left + 16, top, right - 16, bottom), kiro::TrackColor);

    const QRect t = thumbRect();
    if (m_model.thumbLength() > 0) {
        dc.fillRect(t, fillFor(m_thumbLook));
        const int tl = t.left();
        const int tt = t.top();
        const int tr = tl + t.width();
        const int tb = tt + t.height();
        if (m_model.isVertical()) {
            kiro::drawPolyline(dc, {{tl, tt}, {tr - 1, tt}, {tr - 1, tb}}, kiro::LightBevelColor);
            kiro::drawPolyline(dc, {{tl, tt}, {tl, tb}, {tr, tb}}, kiro::DarkBevelColor);
        } else {
            // A horizontal thumb is as high as the bar, so row tb would lie outside the widget;
            // the lower edge is drawn on tb - 1 instead.
            kiro::drawPolyline(dc, {{tl, tt}, {tr - 1, tt}, {tr - 1, tb - 1}}, kiro::LightBevelColor);
            kiro::drawPolyline(dc, {{tl, tt}, {tl, tb - 1}, {tr, tb - 1}}, kiro::DarkBevelColor);
        }
    }

    // A vertical bar draws its down button first, a horizontal one its left.
    if (m_model.isVertical()) {
        drawArrowButton(dc, false, m_incLook);
        drawArrowButton(dc, true, m_decLook);
    } else {
        drawArrowButton(dc, true, m_decLook);
        drawArrowButton(dc, false, m_incLook);
    }
}

void CKiroScrollBar::drawArrowButton(QPainter &painter, bool decButton, Look look) const
{
    const int l = 0;
    const int t = 0;
    const int r = width();
    const int b = height();
    const QColor light = kiro::LightBevelColor;
    const QColor dark = kiro::DarkBevelColor;
    QRect button;
    Qt::Edge toward;
    // An arrow button is 15 long on a vertical bar and 16 on a horizontal one. With a height of
    // 100 the lower one covers rows 85 to 99 and has its dark edge on 99, the last row of the
    // widget, while the upper one covers 0 to 14 and has its edge just below, on 15.
    if (m_model.isVertical() && decButton) {
        button = kiro::rectLTRB(l, t, r, t + 15);
        toward = Qt::TopEdge;
        painter.fillRect(button, fillFor(look));
        kiro::drawPolyline(painter, {{l, t}, {r - 1, t}, {r - 1, t + 15}}, light);
        kiro::drawPolyline(painter, {{l, t}, {l, t + 15}, {r, t + 15}}, dark);
    } else if (m_model.isVertical()) {
        button = kiro::rectLTRB(l, b - 15, r, b);
        toward = Qt::BottomEdge;
        painter.fillRect(button, fillFor(look));
        kiro::drawPolyline(painter, {{l, b - 15}, {r - 1, b - 15}, {r - 1, b - 1}}, light);
        kiro::drawPolyline(painter, {{l, b - 15}, {l, b - 1}, {r, b - 1}}, dark);
    } else if (decButton) {
        button = kiro::rectLTRB(l, t, l + 16, b);
        toward = Qt::LeftEdge;
        painter.fillRect(button, fillFor(look));
        kiro::drawPolyline(painter, {{l, t}, {l + 15, t}, {l + 15, b - 1}}, light);
        kiro::drawPolyline(painter, {{l, t}, {l, b - 1}, {l + 16, b - 1}}, dark);
    } else {
        button = kiro::rectLTRB(r - 16, t, r, b);
        toward = Qt::RightEdge;
        painter.fillRect(button, fillFor(look));
        kiro::drawPolyline(painter, {{r - 16, t}, {r - 1, t}, {r - 1, b - 1}}, light);
        kiro::drawPolyline(painter, {{r - 16, t}, {r - 16, b - 1}, {r, b - 1}}, dark);
    }
    kiro::drawArrowGlyph(painter, button, toward, kiro::AccentColor);
}

} // namespace orbanex
