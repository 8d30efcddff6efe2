/*
 * Shows a tree of branches and items as buttons, one per entry, kept in m_buttons under the index
 * the tree gives that entry. Adding an entry, clearing the menu and toggling a branch end in
 * relayout, which asks the tree for the places, hides what is not shown, moves the rest and
 * reports the content size. A click on a branch is handled in here, while an item's command goes
 * out through the event loop. Scroll moves the buttons and sums up the offset, which relayout adds
 * again to its fresh places.
 */
#include "widgets/kiromenu.h"

#include "widgets/kirobutton.h"
#include "widgets/kirodraw.h"
#include "widgets/memdc.h"

#include <QPainter>

#include <vector>

namespace orbanex {

namespace {

// Where a new button sits until the layout places it.
constexpr QRect ProvisionalRect = kiro::rectLTRB(10, 10, 20, 20);

} // namespace

CKiroMenu::CKiroMenu(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// A button belongs both to its unique_ptr and to its Qt parent. The pointers go first, and a
// deleted button takes itself off the parent's list of children, so it is not deleted twice.
CKiroMenu::~CKiroMenu() = default;

void CKiroMenu::SetBranchSize(int height, int width)
{
    m_sizes.branchHeight = height;
    m_sizes.branchWidth = width;
}

void CKiroMenu::SetItemSize(int height, int width)
{
    m_sizes.itemHeight = height;
    m_sizes.itemWidth = width;
}

void CKiroMenu::SetIndent(int pixels)
{
    m_sizes.indent = pixels;
}

void CKiroMenu::SetBackColor(const QColor &color)
{
    m_backColor = color;
}

void CKiroMenu::SetBranchColor(const QColor &color)
{
    m_branchColor = color;
}

CKiroButton *CKiroMenu::button(int index) const
{
    return m_tree.isEntry(index) ? m_buttons[index].get() : nullptr;
}

std::unique_ptr<CKiroButton> CKiroMenu::newButton() const
{
    // The button takes the back colour of this moment; a later SetBackColor does not reach it.
    auto button = std::make_unique<CKiroButton>();
    button->SetBackColor(m_backColor);
    return button;
}

int CKiroMenu::AddBranch(const QString &text, int parentIndex)
{
    if (!m_tree.canAddUnder(parentIndex))
        return 0;
    auto button = newButton();
    if (m_branchColor.isValid())
        button->SetFaceColors(m_branchColor, m_branchColor, m_branchColor, kiro::DarkBevelColor);
    // The id carries the index that the entry is about to get, so count() must be read before the
    // entry is added: with a count of 5 the id is BranchCommandFirst + 5, and a click toggles
    // entry 5.
    button->Create(text, BranchStyle, ProvisionalRect, this, BranchCommandFirst + m_tree.count());
    return addEntry(MenuTree::Branch, text, parentIndex, std::move(button));
}

int CKiroMenu::AddItem(const QString &text, int commandId, int parentIndex, const QIcon &icon, int iconWidth,
                       int iconHeight)
{
    if (!m_tree.canAddUnder(parentIndex))
        return 0;
    auto button = newButton();
    button->Create(text, ItemStyle, ProvisionalRect, this, commandId);
    button->SetIcons(icon, iconWidth, iconHeight, QIcon(), 0, 0, icon, iconWidth, iconHeight);
    return addEntry(MenuTree::Item, text, parentIndex, std::move(button));
}

void CKiroMenu::Clear()
{
    for (std::unique_ptr<CKiroButton> &button : m_buttons)
        button.reset();
    m_tree = MenuTree();
    relayout();
}

int CKiroMenu::addEntry(MenuTree::Kind kind, const QString &text, int parentIndex, std::unique_ptr<CKiroButton> button)
{
    connect(button.get(), &CKiroButtonBase::command, this, &CKiroMenu::onEntryCommand);
    const int index = m_tree.add(kind, text, parentIndex);
    m_buttons[index] = std::move(button);
    relayout();
    return index;
}

void CKiroMenu::relayout()
{
    const MenuTree::Layout layout = m_tree.layout(m_sizes);
    // Buttons that stay are only moved, so a focused one keeps the focus.
    std::vector<bool> stays(std::size_t(m_tree.count()), false);
    for (const MenuTree::Placement &placed : layout.shown)
        stays[std::size_t(placed.index)] = true;
    for (int i = 1; i < m_tree.count(); ++i) {
        if (!stays[std::size_t(i)])
            m_buttons[i]->hide();
    }
    for (const MenuTree::Placement &placed : layout.shown) {
        const QRect &r = placed.rect;
        // The right and bottom edges are passed as one past the last pixel: left 10 and width 50
        // give 60, where QRect::right() would give 59.
        m_buttons[placed.index]->MoveTo(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    }
    m_contentWidth = layout.contentWidth;
    m_contentHeight = layout.contentHeight;
    emit contentResized(m_contentWidth, m_contentHeight);
    // The layout is in unscrolled coordinates; the view keeps its offset.
    moveButtons(m_scrollX, m_scrollY);
    update();
}

void CKiroMenu::moveButtons(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    for (int i = 1; i < m_tree.count(); ++i)
        m_buttons[i]->move(m_buttons[i]->pos() + QPoint(dx, dy));
}

void CKiroMenu::Scroll(int dx, int dy)
{
    // The background is one colour, so moving the buttons moves the contents.
    moveButtons(dx, dy);
    m_scrollX += dx;
    m_scrollY += dy;
    update();
}

void CKiroMenu::RequestClose()
{
    QMetaObject::invokeMethod(
        this, [this] { emit closeRequested(); }, Qt::QueuedConnection);
}

void CKiroMenu::onEntryCommand(int commandId)
{
    // Ids in this range mean branches, so an item must be given an id outside it, or its click
    // would toggle instead.
    if (BranchCommandFirst <= commandId && commandId <= BranchCommandLast) {
        if (m_tree.toggle(commandId - BranchCommandFirst))
            relayout();
        return;
    }
    // Queued, so the listener runs after the button has finished with its click and may call
    // Clear, which deletes that button.
    QMetaObject::invokeMethod(
        this, [this, commandId] { emit menuCommand(commandId); }, Qt::QueuedConnection);
}

void CKiroMenu::paintEvent(QPaintEvent *)
{
    QPainter screen(this);
    CMemDC dc(screen, rect(), m_backColor);
}

} // namespace orbanex
