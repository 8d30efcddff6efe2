#pragma once

#include "services/PageSnapshot.h"

#include <QByteArray>
#include <QByteArrayList>

#include <optional>
#include <vector>

namespace orbanex {

struct PageElement;

// The selected line of a list box: its 1-based number, 0 when none, and its text.
struct ListSelection {
    int line = 0;
    QByteArray text;
};

// Where the controls of the shown page live, as the page contents use them. Texts
// are the unit's 8-bit text; an element without a control, or whose control is not
// of the kind a call needs, is left alone.
class PageSurface {
public:
    virtual ~PageSurface() = default;

    // Both scroll bars back to 0.
    virtual void resetScroll() = 0;
    // Creates the element's control unless it has one.
    virtual void createControl(const PageElement &element) = 0;
    virtual void removeControl(const PageElement &element) = 0;
    // The text the element's control shows, whatever control it is.
    virtual void setText(const PageElement &element, const QByteArray &text) = 0;
    // A value the unit sent for the element: a choice box shows the choice with this
    // text, a value box the value, a text field or label the text.
    virtual void setData(const PageElement &element, const QByteArray &text) = 0;
    // Replaces the lines of the element's list box.
    virtual void fillList(const PageElement &element, const QByteArrayList &lines) = 0;
    virtual void setProgress(const PageElement &element, int total, int position) = 0;
    // The selection of the element's list box; nothing when it has none.
    virtual std::optional<ListSelection> listSelection(const PageElement &element) const = 0;
    // What the controls of these elements hold now.
    virtual PageSnapshot snapshot(const std::vector<const PageElement *> &elements) const = 0;
};

} // namespace orbanex
