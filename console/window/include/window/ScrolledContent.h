#pragma once

#include <functional>

class QObject;

namespace orbanex {

class CKiroScrollBar;

// The content a vertical and a horizontal scroll bar move: each new position of a bar
// scrolls the content by the step from the position applied before.
class ScrolledContent {
public:
    // scrollBy(dx, dy) moves the content; the bars are followed while `context` lives.
    ScrolledContent(CKiroScrollBar &vertical, CKiroScrollBar &horizontal, QObject *context,
                    std::function<void(int dx, int dy)> scrollBy);

    // The positions applied to the content.
    int verticalPos() const { return m_vertical; }
    int horizontalPos() const { return m_horizontal; }
    // The content back at its origin: scrolled there, both positions 0.
    void scrollHome();
    // The content laid out at its origin anew: both positions 0, nothing scrolled.
    void forget();
    // The content scrolled to the bars' positions, as a move of the bars would.
    void scrollTo(int horizontal, int vertical);

private:
    std::function<void(int, int)> m_scrollBy;
    int m_vertical = 0;
    int m_horizontal = 0;
};

} // namespace orbanex
