#pragma once

#include "session/DeviceEvents.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace orbanex {

// The device messages on their way to the window, in the order they were raised.
//
// A posted text, progress or data content that supersedes one still waiting takes its
// place: the older one is dropped (for data, only the indices the newer one sets) and
// the newer one joins the end of the queue, so what the window ends up showing is the
// same, only sooner. Superseding never reaches past a message of another kind (a list,
// a page change, a window, a sent message): everything before such a message is shown
// before it. So a unit that sends values faster than the window can show them fills
// the queue only up to one entry per element and data index.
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
    std::deque<Entry> m_entries;
};

} // namespace orbanex
