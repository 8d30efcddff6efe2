#include "session/PendingMessages.h"

#include "session/ListWindowLines.h"

#include <algorithm>
#include <vector>

namespace orbanex {

namespace {

// The element id of a progress that also moves the transport pad's bar.
constexpr int kTransportElement = 255;

bool isPosted(const PendingMessages::Entry &entry)
{
    return entry.sendSerial == 0;
}

bool isPageChange(const PendingMessages::Entry &entry)
{
    return isPosted(entry) && entry.message.event == WM_DEV_SHOW_PAGE;
}

bool isListWindowAppend(const PendingMessages::Entry &entry)
{
    const auto *list = std::get_if<ListContent>(&entry.message.content);
    return isPosted(entry) && list && list->listId == 0;
}

// A posted content that may be merged with another one of its kind.
bool isMergeable(const PendingMessages::Entry &entry)
{
    return isPosted(entry) && !std::holds_alternative<std::monostate>(entry.message.content);
}

// A content that only fills controls of the page shown; the next page change takes
// those controls away.
bool isPageBound(const PendingMessages::Entry &entry)
{
    if (!isMergeable(entry))
        return false;
    if (const auto *list = std::get_if<ListContent>(&entry.message.content))
        return list->listId != 0;
    if (const auto *progress = std::get_if<ProgressContent>(&entry.message.content))
        return progress->elementId != kTransportElement;
    return true;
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
    if (const auto *list = std::get_if<ListContent>(&newer)) {
        const auto *old = std::get_if<ListContent>(&older);
        return old && old->listId == list->listId;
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

std::size_t PendingMessages::runStart(std::size_t end, bool (*inRun)(const Entry &)) const
{
    while (end > 0 && inRun(m_entries[end - 1]))
        --end;
    return end;
}

bool PendingMessages::absorbPageChange(const Entry &change)
{
    const std::size_t contents = runStart(m_entries.size(), isPageBound);
    if (contents == 0 || !isPageChange(m_entries[contents - 1]))
        return false;
    const qintptr superseded = m_entries[contents - 1].message.wParam;
    // Showing the page that is about to be shown again keeps its controls as they are;
    // only its key, if it has one, is pressed again.
    if (superseded == change.message.wParam)
        return change.message.lParam == 0;
    // The waiting page would be built only to be taken down again, and so would the
    // same page waiting just before it. These changes, any changes to no page among
    // them and the contents for all of them go; one change to no page takes the shown
    // controls down as the later change would. The keys these pages press are still
    // pressed, in their order.
    std::size_t first = contents - 1;
    for (;;) {
        const std::size_t before = runStart(first, isPageBound);
        if (before == 0 || !isPageChange(m_entries[before - 1]))
            break;
        const qintptr page = m_entries[before - 1].message.wParam;
        if (page != superseded && page != kNoPage)
            break;
        first = before - 1;
    }
    std::vector<qintptr> keys;
    for (std::size_t i = first; i < m_entries.size(); ++i) {
        if (isPageChange(m_entries[i]) && m_entries[i].message.lParam != 0)
            keys.push_back(m_entries[i].message.lParam);
    }
    m_entries.erase(m_entries.begin() + std::ptrdiff_t(first), m_entries.end());
    if (keys.empty())
        keys.push_back(0);
    for (const qintptr key : keys)
        m_entries.push_back({{WM_DEV_SHOW_PAGE, kNoPage, key, {}}, 0});
    return false;
}

bool PendingMessages::mergeContent(Entry &entry)
{
    const std::size_t first = runStart(m_entries.size(), isMergeable);
    if (isListWindowAppend(entry)) {
        // Lines for the list window are appended: one waiting append takes them all,
        // up to the lines the window keeps.
        for (std::size_t i = m_entries.size(); i > first; --i) {
            if (isListWindowAppend(m_entries[i - 1])) {
                appendListWindowLines(std::get<ListContent>(m_entries[i - 1].message.content),
                                      std::get<ListContent>(entry.message.content));
                return true;
            }
        }
        return false;
    }
    for (auto older = m_entries.begin() + std::ptrdiff_t(first); older != m_entries.end();) {
        if (supersede(older->message.content, entry.message.content))
            older = m_entries.erase(older);
        else
            ++older;
    }
    return false;
}

void PendingMessages::post(DeviceMessage message)
{
    Entry entry{std::move(message), 0};
    const bool absorbed = isPageChange(entry) ? absorbPageChange(entry) : isMergeable(entry) && mergeContent(entry);
    if (!absorbed)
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
