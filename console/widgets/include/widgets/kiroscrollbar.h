#pragma once

#include "widgets/scrollbarmodel.h"

#include <QRect>
#include <QTimer>
#include <QWidget>

namespace orbanex {

// The console's custom-drawn scroll bar: two arrow buttons, a track and a
// thumb in the dark colours. Arrow and track presses repeat every 100 ms while
// the button is held, the thumb can be dragged, and the owner passes wheel
// turns in with wheel(). After every position change the bar emits scrolled()
// with its position.
class CKiroScrollBar : public QWidget {
    Q_OBJECT

public:
    enum Orientation { Vertical = 0, Horizontal = 1 };
    // Look of the thumb and of each arrow button.
    enum Look { Normal = 0, Hot = 1, Pressed = 2 };

    static constexpr int thickness = 15;
    static constexpr int repeatIntervalMs = 100;

    explicit CKiroScrollBar(QWidget *parent = nullptr);

    // Sets the orientation and makes the bar a child of `parent`, which shows it.
    void Create(int orientation, QWidget *parent);
    // Places the bar along the right (vertical) or bottom (horizontal) edge of
    // the rectangle, leaving the 15 x 15 corner free.
    void Reposition(int left, int top, int right, int bottom);
    // Stores the range, puts the position to 0 and computes the thumb length;
    // the parent redraws.
    void SetRange(int minPos, int maxPos, int page);
    // Positions outside (minPos, maxPos) become 0; the parent redraws.
    void SetPos(int p);
    int GetPos() const { return m_model.pos(); }

    // A wheel turn: only its sign counts. An inactive bar ignores it; an active
    // one reports scrolled() even when the position did not move.
    void wheel(int turn);

    int orientation() const { return m_model.isVertical() ? Vertical : Horizontal; }
    const ScrollBarModel &model() const { return m_model; }
    void SetLineStep(int step) { m_model.setLineStep(step); }
    QRect thumbRect() const;
    Look thumbLook() const { return m_thumbLook; }
    Look decLook() const { return m_decLook; }
    Look incLook() const { return m_incLook; }
    bool isDragging() const { return m_dragging; }
    bool isRepeating() const { return m_repeatTimer.isActive(); }

signals:
    void scrolled(int pos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int alongBar(QPoint point) const;
    int barLength() const;
    // Applies one step, draws at once and tells the parent.
    void step(ScrollBarModel::Step step);
    void notifyScrolled();
    void repeatTick();
    void endPressAndDrag();
    // Draws now with the thumb where it is, not where `pos` would put it.
    void drawNow();

    void drawArrowButton(QPainter &painter, bool decButton, Look look) const;

    ScrollBarModel m_model;
    QSize m_sizeSeen;
    Look m_thumbLook = Normal;
    Look m_decLook = Normal;
    Look m_incLook = Normal;
    bool m_repeatLineDec = false;
    bool m_repeatLineInc = false;
    bool m_repeatPageDec = false;
    bool m_repeatPageInc = false;
    bool m_dragging = false;
    QPoint m_lastDragPoint;
    // Where the pointer was at the last press or move; the repeat follows it.
    QPoint m_pointer;
    QTimer m_repeatTimer;
    bool m_keepThumbPlace = false;
};

} // namespace orbanex
