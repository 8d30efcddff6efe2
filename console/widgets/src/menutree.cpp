/*
 * Stores a menu as a flat array in which each entry's path of child ordinals, counted from 1,
 * gives its place in the tree. add appends entries, childOf finds them again by path, and layout
 * walks the expanded ones to assign rectangles. Index 0 is the root, so 0 also serves as the
 * result for "not added" and "not found".
 */
#include "widgets/menutree.h"

#include <algorithm>

namespace orbanex {

const MenuTree::Entry &MenuTree::entry(int index) const
{
    return isEntry(index) ? m_entries[index] : m_entries[0];
}

// Zero ends a path, so one that starts 2, 1, 0 has depth 2.
int MenuTree::depthOf(const Entry &entry)
{
    const auto firstFree = std::find(entry.path.begin(), entry.path.end(), 0);
    return int(firstFree - entry.path.begin());
}

bool MenuTree::canAddUnder(int parentIndex) const
{
    if (isFull() || parentIndex < 0 || parentIndex >= m_count)
        return false;
    // add writes path[depth], which must stay inside the array.
    return depthOf(m_entries[parentIndex]) < PathDepth;
}

int MenuTree::add(Kind kind, const QString &text, int parentIndex)
{
    if (!canAddUnder(parentIndex))
        return 0;
    Entry &parent = m_entries[parentIndex];
    const int index = m_count;
    Entry &added = m_entries[index];
    added = Entry{};
    added.path = parent.path;
    // The third child of the entry with path 2 gets path 2, 3.
    added.path[depthOf(parent)] = ++parent.childCount;
    added.kind = kind;
    added.text = text;
    m_count = index + 1;
    return index;
}

bool MenuTree::toggle(int index)
{
    if (!isEntry(index))
        return false;
    m_entries[index].expanded = !m_entries[index].expanded;
    return true;
}

int MenuTree::childOf(int parent, int ordinal) const
{
    const Entry &p = m_entries[parent];
    const int depth = depthOf(p);
    // Entries are appended after their parent, so the search can start behind it.
    for (int i = parent + 1; i < m_count; ++i) {
        const Entry &e = m_entries[i];
        if (depthOf(e) == depth + 1 && e.path[depth] == ordinal
            && std::equal(p.path.begin(), p.path.begin() + depth, e.path.begin()))
            return i;
    }
    return 0;
}

MenuTree::Layout MenuTree::layout(const Sizes &sizes, int left) const
{
    Layout result;
    layoutChildren(0, 0, sizes, left, result);
    return result;
}

void MenuTree::layoutChildren(int parent, int depth, const Sizes &sizes, int left, Layout &layout) const
{
    for (int ordinal = 1; ordinal <= m_entries[parent].childCount; ++ordinal) {
        const int index = childOf(parent, ordinal);
        if (index == 0)
            break;
        const Entry &child = m_entries[index];
        const bool branch = child.kind == Branch;
        // contentHeight runs on through the recursion: with a height of 20, the first rect has top
        // 2 and the next top 24.
        const QRect rect(left + sizes.indent * depth, layout.contentHeight + 2,
                         branch ? sizes.branchWidth : sizes.itemWidth, branch ? sizes.branchHeight : sizes.itemHeight);
        layout.contentHeight = rect.top() + rect.height();
        layout.contentWidth = std::max(layout.contentWidth, rect.left() + rect.width());
        layout.shown.push_back({index, rect});
        if (child.expanded)
            layoutChildren(index, depth + 1, sizes, left, layout);
    }
}

} // namespace orbanex
