#pragma once

#include "widgets/menutree.h"

#include <QColor>
#include <QIcon>
#include <QWidget>

#include <array>
#include <memory>

namespace orbanex {

class CKiroButton;

// The collapsible tree of buttons that shows the unit's menu. Branch buttons
// open and close the entries beneath them; item buttons stand for the unit's
// commands, reported by menuCommand(). After every layout contentResized()
// tells the owner the content size, and the owner moves the contents with
// Scroll() when its scroll bars move.
//
// Branch buttons carry the command ids 800 + their index, so the unit's item
// command ids must lie outside 800-1000. Sizes and colours apply to entries
// added after they were set.
class CKiroMenu : public QWidget {
    Q_OBJECT

public:
    static constexpr int BranchCommandFirst = 800;
    static constexpr int BranchCommandLast = 1000;
    static constexpr quint32 BranchStyle = 64;
    // Frame, icon box and caption beside the icon; bit 32 has no effect.
    static constexpr quint32 ItemStyle = 300;

    explicit CKiroMenu(QWidget *parent = nullptr);
    ~CKiroMenu() override;

    void SetBranchSize(int height, int width);
    void SetItemSize(int height, int width);
    void SetIndent(int pixels);
    void SetBackColor(const QColor &color);
    void SetBranchColor(const QColor &color);

    // Both return the new entry's index, or 0 when nothing was added: the
    // table is full, the parent does not exist, or it is nested too deep.
    int AddBranch(const QString &text, int parentIndex);
    // The icon goes into the item's normal and hot looks, drawn at the given size.
    int AddItem(const QString &text, int commandId, int parentIndex, const QIcon &icon, int iconWidth, int iconHeight);
    // Removes every entry and its button; the scroll offset stays.
    void Clear();

    // Moves every entry button by (dx, dy) and adds the move to the offset the
    // contents keep through later layouts.
    void Scroll(int dx, int dy);
    int GetContentWidth() const { return m_contentWidth; }
    int GetContentHeight() const { return m_contentHeight; }
    // Emits closeRequested() later, from the event loop.
    void RequestClose();

    const MenuTree &tree() const { return m_tree; }
    // The entry's button; null for the root and unused slots.
    CKiroButton *button(int index) const;
    QPoint scrollOffset() const { return {m_scrollX, m_scrollY}; }
    QColor backColor() const { return m_backColor; }

signals:
    // An item's command. Emitted from the event loop after the click, so the
    // receiver may rebuild the menu, and the clicked button with it.
    void menuCommand(int commandId);
    void contentResized(int width, int height);
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // A click of an entry: branch commands open or close the branch, every
    // other command goes on as menuCommand().
    void onEntryCommand(int commandId);
    int addEntry(MenuTree::Kind kind, const QString &text, int parentIndex, std::unique_ptr<CKiroButton> button);
    std::unique_ptr<CKiroButton> newButton() const;
    // Lays the tree out, reports the size and puts the scroll offset back on.
    void relayout();
    void moveButtons(int dx, int dy);

    MenuTree m_tree;
    MenuTree::Sizes m_sizes;
    std::array<std::unique_ptr<CKiroButton>, MenuTree::SlotCount> m_buttons;
    int m_contentWidth = 0;
    int m_contentHeight = 0;
    QColor m_backColor{0, 0, 0};
    // Not set until the owner sets it; branch buttons then keep their own faces.
    QColor m_branchColor;
    int m_scrollX = 0;
    int m_scrollY = 0;
};

} // namespace orbanex
