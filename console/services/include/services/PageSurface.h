#pragma once

#include "services/PageSnapshot.h"
#include "session/Replies.h"

#include <QByteArray>
#include <QByteArrayList>

#include <vector>

namespace orbanex {

struct PageElement;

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
    // The list box whose selection goes with the page's keys (the page's last list
    // box), or none. The surface hands that selection over with each key press, so
    // a key needs nothing more of the window.
    virtual void setKeyList(const PageElement *element) = 0;
    // What the controls of these elements hold now.
    virtual PageSnapshot snapshot(const std::vector<const PageElement *> &elements) const = 0;
};

} // namespace orbanex
