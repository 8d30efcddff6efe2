/*
 * Collects the raw bytes of a menu description and turns them into a flat list of entries and a
 * list of pages with their elements. Append the bytes first, then call parse, which empties both
 * tables and walks the same bytes twice, once for entries and once for pages. Neither walk reads
 * beyond the received length, and bytes that start no known record are stepped over one at a time.
 * Records beyond the table sizes are still walked, so the position stays in step.
 */
#include "session/MenuModel.h"

#include <algorithm>

namespace orbanex {

namespace {

constexpr int kRecordSearchBytes = 1000; // a branch or item body must close within this
constexpr int kElementTextSearch = 250;  // an element's '^' must come within this
constexpr int kPageSteps = 200;
constexpr std::uint8_t kWireNone = 0xFF;

std::uint8_t noneAsZero(std::uint8_t byte)
{
    return byte == kWireNone ? 0 : byte;
}

} // namespace

std::uint32_t iconResourceForType(int iconType)
{
    static constexpr std::array<std::uint32_t, 13> resources{157, 160, 158, 161, 162, 159, 154,
                                                             152, 153, 155, 163, 164, 156};
    // Types count from 1: type 1 gives 157 and type 13 gives 156. Anything outside gives 0,
    // including the 0 that noneAsZero makes of 0xFF.
    if (iconType < 1 || iconType > int(resources.size()))
        return 0;
    return resources[std::size_t(iconType - 1)];
}

QByteArray PageElement::firstText() const
{
    // The text holds two parts around the first '|': "On|Off" gives "On" here and "Off" in
    // secondText. Without a '|' all of it is the first part.
    const qsizetype bar = text.indexOf('|');
    return bar < 0 ? text : text.left(bar);
}

QByteArray PageElement::secondText() const
{
    const qsizetype bar = text.indexOf('|');
    return bar < 0 ? QByteArray() : text.mid(bar + 1);
}

QRect PageElement::pixelRect() const
{
    // One wire unit is 5 pixels: left 2 and right 10 give x 10 and width 40.
    return QRect(5 * left, 5 * top, 5 * (right - left), 5 * (bottom - top));
}

MenuModel::MenuModel() = default;

void MenuModel::append(std::span<const std::uint8_t> bytes)
{
    const auto room = std::size_t(kMenuRawBytes - m_rawLength);
    const std::size_t kept = std::min(room, bytes.size());
    std::copy_n(bytes.begin(), kept, m_raw.begin() + m_rawLength);
    m_rawLength += int(kept);
}

std::uint8_t MenuModel::at(int position) const
{
    return position >= 0 && position < m_rawLength ? m_raw[std::size_t(position)] : 0;
}

bool MenuModel::isRecord(int position, char letter) const
{
    return position + 1 < m_rawLength && m_raw[std::size_t(position)] == 0
           && m_raw[std::size_t(position + 1)] == std::uint8_t(letter);
}

const MenuEntry &MenuModel::entry(int index) const
{
    // A shared empty entry, so the returned reference is valid for a bad index too.
    static const MenuEntry none;
    return index >= 0 && index < m_entryCount ? m_entries[std::size_t(index)] : none;
}

const Page &MenuModel::page(int index) const
{
    static const Page none;
    return index >= 0 && index < pageCount() ? m_pages[std::size_t(index)] : none;
}

int MenuModel::findPage(std::uint32_t pageId) const
{
    for (int i = 0; i < pageCount(); ++i) {
        if (m_pages[std::size_t(i)].pageId == pageId)
            return i;
    }
    return -1;
}

void MenuModel::parse()
{
    m_entries.fill(MenuEntry{});
    m_entryCount = 0;
    m_pages.clear();
    parseEntries();
    parsePages();
}

void MenuModel::parseEntries()
{
    int pos = 0;
    while (pos + 1 < m_rawLength) {
        // The first page record ends the entries; 'F', 'I' or 'E' records behind it are not read
        // as entries.
        if (isRecord(pos, 'P'))
            return;
        if (isRecord(pos, 'F') || isRecord(pos, 'I')) {
            const bool branch = m_raw[std::size_t(pos + 1)] == 'F';
            const int body = pos + 2;
            const int searchEnd = std::min(body + kRecordSearchBytes, m_rawLength);
            int close = -1;
            for (int k = body; k + 1 < searchEnd; ++k) {
                if (m_raw[std::size_t(k)] == 0 && m_raw[std::size_t(k + 1)] == '$') {
                    close = k;
                    break;
                }
            }
            if (close < 0) {
                // Without a close in reach the whole search window is skipped, not just the
                // record's two opening bytes.
                pos = body + kRecordSearchBytes;
                continue;
            }
            if (m_entryCount < kMaxMenuEntries) {
                MenuEntry &entry = m_entries[std::size_t(m_entryCount++)];
                entry = MenuEntry{};
                // The caption ends at '^', or after 30 bytes when no '^' comes first.
                int textLength = kMaxMenuTextChars;
                for (int i = 0; i <= kMaxMenuTextChars && body + i < close; ++i) {
                    if (m_raw[std::size_t(body + i)] == '^') {
                        textLength = i;
                        break;
                    }
                }
                // A body shorter than 30 bytes without '^' is copied only up to its close, never
                // into the next record.
                const int copied = std::min(textLength, close - body);
                std::copy_n(m_raw.begin() + body, copied, entry.text.begin());
                const auto inBody = [&](int offset) {
                    const int position = body + offset;
                    return position < close ? m_raw[std::size_t(position)] : std::uint8_t(0);
                };
                entry.kind = branch ? MenuEntry::Branch : MenuEntry::Item;
                // For the body "Pump^" 01 02 03 the text length is 4, so offsets 5 and 6 give the
                // value 258 and offset 7 gives icon type 3, icon 158. Bytes missing before the
                // close count as 0.
                entry.value = std::uint32_t(inBody(textLength + 1)) << 8 | inBody(textLength + 2);
                entry.iconType = noneAsZero(inBody(textLength + 3));
                entry.iconId = iconResourceForType(entry.iconType);
            }
            pos = close + 2;
            continue;
        }
        if (isRecord(pos, 'E')) {
            if (m_entryCount < kMaxMenuEntries) {
                MenuEntry &entry = m_entries[std::size_t(m_entryCount++)];
                entry = MenuEntry{};
                entry.kind = MenuEntry::EndOfBranch;
            }
            // Steps over 00 'E' 00 '$' by its fixed length, without checking the last two bytes.
            pos += 4;
            continue;
        }
        ++pos;
    }
}

void MenuModel::parsePages()
{
    int pos = 0;
    while (pos + 1 < m_rawLength) {
        if (!isRecord(pos, 'P')) {
            ++pos;
            continue;
        }
        // The pointer is valid only until the next emplace_back, which may move the pages, so it
        // is fetched anew for each page. It is null once the table is full.
        Page *page = pageCount() < kMaxPages ? &m_pages.emplace_back() : nullptr;
        if (page) {
            page->pageId = std::uint32_t(at(pos + 2)) << 8 | at(pos + 3);
            page->autoKey = std::uint32_t(noneAsZero(at(pos + 4))) << 16 | std::uint32_t(noneAsZero(at(pos + 5))) << 8
                            | noneAsZero(at(pos + 6));
        }
        // Two bytes of record start, two of id, three of key and one unread make 8.
        int current = pos + 8;
        // A step is one element or one skipped byte, so stray bytes use up the 200 as well. The
        // outer loop then looks for the next page from where this walk stopped.
        for (int step = 0; step < kPageSteps && current < m_rawLength; ++step) {
            if (isRecord(current, 'P'))
                break;
            if (isRecord(current, 'O')) {
                auto element = std::make_unique<PageElement>();
                // Read even when the page or its table is full, because only the reading tells
                // where the next record starts.
                current = readElement(current + 2, *element);
                if (page && page->elementCount < kMaxPageElements)
                    page->elements[std::size_t(page->elementCount++)] = std::move(element);
                continue;
            }
            ++current;
        }
        pos = current;
    }
}

int MenuModel::readElement(int q, PageElement &element) const
{
    element.id = noneAsZero(at(q));
    element.kind = ElementKind(at(q + 1));
    element.left = at(q + 2);
    element.top = at(q + 3);
    element.right = at(q + 4);
    element.bottom = at(q + 5);
    element.textStart = q + 6;
    // textEnd is the last character's position, so one below textStart means an empty text.
    element.textEnd = element.textStart - 1;
    int caret = -1;
    for (int t = 0; t < kElementTextSearch && element.textStart + t < m_rawLength; ++t) {
        if (m_raw[std::size_t(element.textStart + t)] == '^') {
            caret = element.textStart + t;
            break;
        }
    }
    if (caret < 0)
        return element.textStart; // no text; the walk goes on byte by byte
    element.textEnd = caret - 1;
    element.text =
        QByteArray(reinterpret_cast<const char *>(m_raw.data()) + element.textStart, caret - element.textStart);
    // The short form has no key or icon, and both keep their defaults. Since it is tested first, a
    // key code cannot begin with the bytes 00 '$'.
    if (at(caret + 1) == 0 && at(caret + 2) == '$')
        return caret + 3;
    element.keyCode = std::uint32_t(at(caret + 1)) << 16 | std::uint32_t(at(caret + 2)) << 8 | at(caret + 3);
    element.iconType = noneAsZero(at(caret + 4));
    element.iconId = iconResourceForType(element.iconType);
    // Behind the '^' come three key bytes, the icon type and 00 '$', six bytes in all, so the next
    // record starts at caret + 7.
    return caret + 7;
}

} // namespace orbanex
