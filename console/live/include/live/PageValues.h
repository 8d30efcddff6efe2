#pragma once

#include "session/DeviceEvents.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace orbanex::live {

// A value box of the page shown: the element id its values come by, and its caption.
struct ValueBoxColumn {
    int elementId = 0;
    QByteArray caption;
    bool operator==(const ValueBoxColumn &) const = default;
};

// What the value boxes of the page shown hold, as the unit's data set them: each
// box starts empty, and a data content sets the boxes whose element id is one of
// its indices, up to the page's number of elements, as the page shows them.
class PageValues {
public:
    // A new page is shown with these value boxes, in the page's order, and this
    // many elements in all.
    void startPage(std::vector<ValueBoxColumn> boxes, int elementCount);
    // True when the content set at least one value box.
    bool apply(const DataContent &data);

    const std::vector<ValueBoxColumn> &boxes() const { return m_boxes; }
    // Each box's text, in the order of boxes().
    const std::vector<QByteArray> &texts() const { return m_texts; }
    // Each box's number, read from its text; nothing where it is not a number.
    std::vector<std::optional<double>> numbers() const;

private:
    std::vector<ValueBoxColumn> m_boxes;
    std::vector<QByteArray> m_texts;
    int m_elementCount = 0;
};

} // namespace orbanex::live
