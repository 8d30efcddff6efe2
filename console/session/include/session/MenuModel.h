#pragma once

#include <QByteArray>
#include <QRect>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace orbanex {

inline constexpr int kMenuRawBytes = 50000;
inline constexpr int kMaxMenuEntries = 100;
inline constexpr int kMaxPages = 100;
inline constexpr int kMaxPageElements = 200;
inline constexpr int kMaxMenuTextChars = 30;

// Icon resource for an icon type 1-13; 0 for any other type.
std::uint32_t iconResourceForType(int iconType);

struct MenuEntry {
    enum Kind : std::uint8_t { None = 0, Item = 1, Branch = 2, EndOfBranch = 3 };
    std::uint8_t kind = None;
    std::uint8_t iconType = 0;
    std::uint32_t value = 0; // an item's page id
    std::uint32_t iconId = 0;
    std::array<char, kMaxMenuTextChars + 2> text{}; // NUL-terminated

    QByteArray caption() const { return QByteArray(text.data()); }
};

// The kinds of page control, by the letter the menu description gives them. What
// each kind shows, reads back and reports is decided by switches over this enum.
enum class ElementKind : std::uint8_t {
    KeyButton = 'b',
    ChoiceBox = 'c',
    EntryField = 'e',
    ListBox = 'l',
    ProgressBar = 'p',
    ValueBox = 's',
    Label = 't',
    TextField = 'x',
};

// One control of a page. Its text is copied out of the description when parsed, so a
// later upload cannot change what an element already shows.
struct PageElement {
    std::uint8_t id = 0;
    ElementKind kind{}; // an unknown letter stays as it came and gets no control
    int top = 0;
    int left = 0;
    int right = 0;
    int bottom = 0;
    std::uint32_t keyCode = 0; // 24 bits; 0 none
    std::uint8_t iconType = 0;
    std::uint32_t iconId = 0;
    int textStart = 0;
    int textEnd = -1; // below textStart when the text is empty
    QByteArray text;

    QByteArray firstText() const;  // up to the first '|'
    QByteArray secondText() const; // after it; empty without '|'
    QRect pixelRect() const;       // edges in units of 5 pixels
};

// Elements are shared so the controls made for them can keep them after a new upload
// replaced the description they came from.
using PageElementRef = std::shared_ptr<const PageElement>;

struct Page {
    std::array<PageElementRef, kMaxPageElements> elements;
    int elementCount = 0;
    std::uint32_t pageId = 0;
    std::uint32_t autoKey = 0; // 24 bits; 0 none

    std::span<const PageElementRef> used() const { return {elements.data(), std::size_t(elementCount)}; }
};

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
