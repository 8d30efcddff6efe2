#pragma once

#include <QByteArray>
#include <QRect>

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace orbanex {

// The records a menu description is parsed into: the tree menu's entries and the pages
// with their controls. Parsed once and never changed, so the windows can show them.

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

} // namespace orbanex
