#pragma once

#include <QRect>
#include <QString>

#include <array>
#include <vector>

namespace orbanex {

// The entries of the tree menu and their layout, without any window.
//
// A fixed table of 200 slots; slot 0 is the root, never shown. Entries are
// added at the end and never removed. Each entry's path holds the ordinal of
// every ancestor among its siblings, outermost first, then its own; the rest
// is 0. An entry with m leading non-zero places is laid out at depth m - 1.
class MenuTree {
public:
    static constexpr int SlotCount = 200;
    static constexpr int PathDepth = 20;

    enum Kind { Root = 0, Branch = 1, Item = 2 };

    struct Entry {
        std::array<int, PathDepth> path{};
        Kind kind = Root;
        int childCount = 0;
        bool expanded = false;
        QString text;
    };

    struct Sizes {
        int branchHeight = 30;
        int branchWidth = 130;
        int itemHeight = 50;
        int itemWidth = 130;
        int indent = 30;
    };

    struct Placement {
        int index = 0;
        QRect rect;
    };

    // Shown entries in drawing order (top to bottom) and the size they take.
    struct Layout {
        std::vector<Placement> shown;
        int contentWidth = 0;
        int contentHeight = 0;
    };

    // Used slots including the root.
    int count() const { return m_count; }
    bool isFull() const { return m_count >= SlotCount; }
    bool isEntry(int index) const { return 1 <= index && index < m_count; }
    // The entry at `index`; the root for an index outside the table.
    const Entry &entry(int index) const;

    // Whether an entry can be added under `parentIndex`: the table has room,
    // the parent exists, and its path has a free place for the new ordinal.
    bool canAddUnder(int parentIndex) const;
    // Adds a closed entry as the parent's last child and returns its index;
    // 0 (nothing added) when canAddUnder() says no.
    int add(Kind kind, const QString &text, int parentIndex);
    // Opens a closed entry or closes an open one; false for no such entry.
    bool toggle(int index);

    // Lays the open part of the tree out depth-first in one column: 2 pixels
    // above every entry, `indent` per depth level from `left`.
    Layout layout(const Sizes &sizes, int left = 0) const;

private:
    static int depthOf(const Entry &entry);
    // Index of the direct child of `parent` with the given ordinal, 0 for none.
    int childOf(int parent, int ordinal) const;
    void layoutChildren(int parent, int depth, const Sizes &sizes, int left, Layout &layout) const;

    std::array<Entry, SlotCount> m_entries{};
    int m_count = 1;
};

} // namespace orbanex
