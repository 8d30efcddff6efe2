#pragma once

#include "widgets/kiromenu.h"
#include "widgets/kiroscrollbar.h"
#include "window/ScrolledContent.h"

#include <QRect>
#include <QSize>
#include <QWidget>

namespace orbanex {

// The left pane of the main window: the tree menu of the unit's functions
// under a vertical and a horizontal scroll bar, and a strip along the right
// edge by which the user drags the pane wider or narrower. Menu commands and
// close requests of the tree menu come out of this window's signals, each from
// the event loop after the tree menu's own.
class CMenuWnd : public QWidget {
    Q_OBJECT
public:
    // Only every fifth pointer move of an edge drag is applied.
    static constexpr int kMovesPerStep = 5;
    static constexpr int kDragStripWidth = 10;

    // A visible child of `parent` (the main window) at rect.
    CMenuWnd(QWidget *parent, const QRect &rect);

    // Passed on to the tree menu.
    int AddBranch(const QString &text, int parentIndex) { return m_menu.AddBranch(text, parentIndex); }
    int AddItem(const QString &text, int commandId, int parentIndex, const QIcon &icon, int iconWidth, int iconHeight)
    {
        return m_menu.AddItem(text, commandId, parentIndex, icon, iconWidth, iconHeight);
    }
    void SetBranchSize(int height, int width) { m_menu.SetBranchSize(height, width); }
    void SetItemSize(int height, int width) { m_menu.SetItemSize(height, width); }
    void SetIndent(int pixels) { m_menu.SetIndent(pixels); }
    void SetBranchColor(const QColor &color) { m_menu.SetBranchColor(color); }
    void SetBackColor(const QColor &color) { m_menu.SetBackColor(color); }

    // A wheel turn scrolls the menu through the vertical bar.
    void Wheel(int turn) { m_vbar.wheel(turn); }

    CKiroMenu &treeMenu() { return m_menu; }
    CKiroScrollBar &verticalBar() { return m_vbar; }
    CKiroScrollBar &horizontalBar() { return m_hbar; }
    QRect menuArea() const { return m_menuArea; }
    bool isResizing() const { return m_resizing; }

signals:
    void menuCommand(int commandId);
    void closeRequested();
    // The user dragged the pane to a new width.
    void resizedByUser();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void Layout();
    bool InDragStrip(int x) const;
    void OnContentResized(int width, int height);
    // Moves the menu as little as shows all of `entry`, a button of the menu, which
    // the focus reached.
    void ScrollIntoView(const QWidget &entry);

    CKiroMenu m_menu;
    QRect m_menuArea;
    CKiroScrollBar m_vbar;
    CKiroScrollBar m_hbar;
    ScrolledContent m_scrolled;
    int m_moveCount = 0;
    bool m_created = false;
    bool m_resizing = false;
    int m_lastX = 0;
};

} // namespace orbanex
