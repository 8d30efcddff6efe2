#include "session/PendingMessages.h"

#include <algorithm>

namespace orbanex {

namespace {

bool isReplaceable(const PendingMessages::Entry &entry)
{
    return entry.sendSerial == 0
           && (std::holds_alternative<TextContent>(entry.message.content)
               || std::holds_alternative<ProgressContent>(entry.message.content)
               || std::holds_alternative<DataContent>(entry.message.content));
}

// True when `older` is wholly superseded by `newer` and can go; a data content loses
// the indices `newer` sets and goes only once none is left.
bool supersede(EventContent &older, const EventContent &newer)
{
    if (const auto *text = std::get_if<TextContent>(&newer)) {
        const auto *old = std::get_if<TextContent>(&older);
        return old && old->elementId == text->elementId;
    }
    if (const auto *progress = std::get_if<ProgressContent>(&newer)) {
        const auto *old = std::get_if<ProgressContent>(&older);
        return old && old->elementId == progress->elementId;
    }
    const auto *data = std::get_if<DataContent>(&newer);
    auto *old = std::get_if<DataContent>(&older);
    if (!data || !old)
        return false;
    std::erase_if(old->texts, [data](const DataText &oldText) {
        return std::any_of(data->texts.begin(), data->texts.end(),
                           [&oldText](const DataText &text) { return text.index == oldText.index; });
    });
    return old->texts.empty();
}

} // namespace

void PendingMessages::post(DeviceMessage message)
{
    Entry entry{std::move(message), 0};
    if (isReplaceable(entry)) {
        auto first = m_entries.end();
        while (first != m_entries.begin() && isReplaceable(*std::prev(first)))
            --first;
        const auto kept = std::remove_if(first, m_entries.end(), [&entry](Entry &older) {
            return supersede(older.message.content, entry.message.content);
        });
        m_entries.erase(kept, m_entries.end());
    }
    m_entries.push_back(std::move(entry));
}

void PendingMessages::send(DeviceMessage message, std::uint64_t serial)
{
    m_entries.push_back({std::move(message), serial});
}

std::optional<PendingMessages::Entry> PendingMessages::takeFirst()
{
    if (m_entries.empty())
        return std::nullopt;
    Entry first = std::move(m_entries.front());
    m_entries.pop_front();
    return first;
}

} // namespace orbanex
