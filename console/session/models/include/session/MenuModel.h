#pragma once

#include "session/MenuDescription.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace orbanex {

// The menu description uploaded in 'C' frames: raw bytes, then menu entries and pages.
//
// Record formats (each starts with 0x00 and a letter; bodies end with 0x00 '$'):
//   branch/item   00 'F'|'I' text '^' valueHi valueLo iconType 00 '$'
//   end of branch 00 'E' 00 '$'
//   page          00 'P' idHi idLo key2 key1 key0 (unread) element records...
//   element       00 'O' id kind left top right bottom text '^' (00 '$' | k2 k1 k0 icon 00 '$')
//
// Only the bytes received are parsed, never stale bytes behind them. Entries beyond
// 100, pages beyond 100 and elements beyond 200 a page are dropped. Each upload
// replaces the entries and pages of the one before, so however often the unit
// uploads, the tables hold one description.
class MenuModel {
public:
    MenuModel();

    void clearRaw() { m_rawLength = 0; }
    void append(std::span<const std::uint8_t> bytes); // bytes beyond 50000 are dropped
    void parse();

    int rawLength() const { return m_rawLength; }
    std::span<const std::uint8_t> raw() const { return {m_raw.data(), std::size_t(m_rawLength)}; }
    int entryCount() const { return m_entryCount; }
    int pageCount() const { return int(m_pages.size()); }
    // Outside the entries or pages held these give an empty entry or page.
    const MenuEntry &entry(int index) const;
    const Page &page(int index) const;
    // Index of the first page with this id, or -1.
    int findPage(std::uint32_t pageId) const;

private:
    std::uint8_t at(int position) const; // 0 beyond the received bytes
    bool isRecord(int position, char letter) const;
    void parseEntries();
    void parsePages();
    int readElement(int q, PageElement &element) const; // returns the position after the record

    std::array<std::uint8_t, kMenuRawBytes> m_raw{};
    int m_rawLength = 0;
    std::array<MenuEntry, kMaxMenuEntries> m_entries{};
    // Grown page by page: a full table of 100 empty pages is 160 KB to clear for every
    // session, and most sessions describe a few pages.
    std::vector<Page> m_pages;
    int m_entryCount = 0;
};

} // namespace orbanex
