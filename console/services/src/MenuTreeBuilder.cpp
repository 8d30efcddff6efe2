/*
 * Rebuilds the nesting of a flat menu description in one pass, with a stack of parent indices that
 * a branch pushes and its end entry pops.
 */
#include "services/MenuTreeBuilder.h"

#include "session/MenuModel.h"

#include <array>

namespace orbanex {

void buildMenuTree(const MenuModel &menu, MenuTreeTarget &tree)
{
    std::array<int, kMenuParentStackDepth> parents{};
    int depth = 1;           // parents[0] is the root
    int skippedBranches = 0; // open branches inside one that could not be added
    for (int index = 0; index < menu.entryCount(); ++index) {
        const MenuEntry &entry = menu.entry(index);
        const QString text = QString::fromLatin1(entry.caption());
        switch (entry.kind) {
        case MenuEntry::Branch: {
            if (skippedBranches > 0) {
                ++skippedBranches;
                break;
            }
            // A full stack counts as a refusal too. The branch is then left out with all it holds,
            // and skippedBranches finds its end: a refused branch with one nested inside counts 1,
            // 2, 1, 0.
            const int added = depth < kMenuParentStackDepth ? tree.addBranch(text, parents[std::size_t(depth - 1)]) : 0;
            if (added == 0)
                skippedBranches = 1;
            else
                parents[std::size_t(depth++)] = added;
            break;
        }
        case MenuEntry::Item:
            if (skippedBranches == 0)
                tree.addItem(text, int(entry.value), parents[std::size_t(depth - 1)],
                             iconResourceForType(entry.iconType));
            break;
        case MenuEntry::EndOfBranch:
            // An end entry without an open branch is ignored, so the root stays on the stack.
            if (skippedBranches > 0)
                --skippedBranches;
            else if (depth > 1)
                --depth;
            break;
        default:
            break;
        }
    }
}

} // namespace orbanex
