/*
 * Records a tree's entries as a flat list and replays them into another tree, translating parent
 * indices because the target may number its entries differently.
 */
#include "services/MenuTreeRecording.h"

namespace orbanex {

int MenuTreeRecording::addBranch(const QString &text, int parentIndex)
{
    m_entries.push_back({true, text, 0, parentIndex, 0});
    // The new size is the entry's index: the first gets 1, which leaves 0 for the root.
    return int(m_entries.size());
}

int MenuTreeRecording::addItem(const QString &text, int commandId, int parentIndex, std::uint32_t iconId)
{
    m_entries.push_back({false, text, commandId, parentIndex, iconId});
    return int(m_entries.size());
}

void MenuTreeRecording::replay(MenuTreeTarget &tree) const
{
    // The tree's index of each recorded entry; 0 for the root and for what it refused.
    std::vector<int> treeIndex(m_entries.size() + 1, 0);
    for (std::size_t n = 1; n <= m_entries.size(); ++n) {
        const Entry &entry = m_entries[n - 1];
        // Relies on parents being recorded before their children, so this slot is already filled.
        const int parent = treeIndex[std::size_t(entry.parentIndex)];
        if (entry.parentIndex != 0 && parent == 0)
            continue;
        treeIndex[n] = entry.branch ? tree.addBranch(entry.text, parent)
                                    : tree.addItem(entry.text, entry.commandId, parent, entry.iconId);
    }
}

} // namespace orbanex
