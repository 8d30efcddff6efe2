#pragma once

#include <QString>

#include <cstdint>

namespace orbanex {

class MenuModel;

// The tree menu as the building sees it: index 0 is the root; both calls return
// the new entry's index, or 0 when nothing was added.
class MenuTreeTarget {
public:
    virtual ~MenuTreeTarget() = default;
    virtual int addBranch(const QString &text, int parentIndex) = 0;
    virtual int addItem(const QString &text, int commandId, int parentIndex, std::uint32_t iconId) = 0;
};

// The root and nine nested branches.
inline constexpr int kMenuParentStackDepth = 10;

// Adds the menu entries in order: a branch becomes the parent of what follows up
// to its end, an item goes under the current parent with its page id as command
// and the icon of its icon type. A branch that cannot be added (nested deeper than
// nine levels, or the tree is full) takes its whole contents with it, so nothing
// lands under the wrong parent; an end without a branch is ignored.
void buildMenuTree(const MenuModel &menu, MenuTreeTarget &tree);

} // namespace orbanex
