#pragma once

#include "services/MenuTreeBuilder.h"

#include <vector>

namespace orbanex {

// The tree menu's building, recorded while the menu model is locked and replayed
// onto the tree menu after the lock is let go, so no widget is touched under it.
// Recording accepts every entry; a branch the tree refuses on replay takes its
// whole contents with it, as it would have when built directly.
class MenuTreeRecording final : public MenuTreeTarget {
public:
    int addBranch(const QString &text, int parentIndex) override;
    int addItem(const QString &text, int commandId, int parentIndex, std::uint32_t iconId) override;

    void replay(MenuTreeTarget &tree) const;

private:
    struct Entry {
        bool branch = false;
        QString text;
        int commandId = 0;
        int parentIndex = 0; // as recorded: 0 is the root, n the n-th entry
        std::uint32_t iconId = 0;
    };

    std::vector<Entry> m_entries;
};

} // namespace orbanex
