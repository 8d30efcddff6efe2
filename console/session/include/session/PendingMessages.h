#pragma once

#include "session/DeviceEvents.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace orbanex {

// The device messages on their way to the window, in the order they were raised.
// Waiting messages are merged where the window would end up showing the same, only
// sooner, so a unit that sends faster than the window can show keeps the queue short:
//
// - A posted text, progress, data or list content that supersedes one still waiting
//   takes its place: the older one is dropped (for data, only the indices the newer one
//   sets) and the newer one joins the end of the queue. Lines for the list window
//   (list 0) are appended to the ones waiting for it instead, up to the lines the
//   window keeps (kListWindowLines).
// - A page change behind another one that waits with only contents for its page in
//   between: the waiting page is never built. It becomes a change to no page
//   (kNoPage), which takes the shown controls down as the later change would, and the
//   contents for it go. A change to the page that waits already is dropped unless it
//   presses a key. The key a superseded page presses (lParam) stays with its change
//   to no page, so every key still reaches the unit, in order; a run of changes to no
//   page keeps only those that press a key, or one.
//
// Merging never reaches past any other message (a window, a menu, a file progress, a
// sent message): everything before such a message is shown before it.
class PendingMessages {
public:
    struct Entry {
        DeviceMessage message;
        std::uint64_t sendSerial = 0; // 0 for a posted message
    };

    void post(DeviceMessage message);
    // A sent message: never merged, and nothing posted after it merges across it.
    void send(DeviceMessage message, std::uint64_t serial);
    std::optional<Entry> takeFirst();

    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

private:
    // The index where the run of entries before `end` that all satisfy inRun begins.
    std::size_t runStart(std::size_t end, bool (*inRun)(const Entry &)) const;
    // True when the page change needs no entry of its own.
    bool absorbPageChange(const Entry &change);
    // True when the content went into a waiting one.
    bool mergeContent(Entry &entry);

    std::deque<Entry> m_entries;
};

} // namespace orbanex
