/*
 * Turns the absolute positions of two scroll bars into relative shifts of the content by
 * remembering the last position of each.
 */
#include "window/ScrolledContent.h"

#include "widgets/kiroscrollbar.h"

namespace orbanex {

ScrolledContent::ScrolledContent(CKiroScrollBar &vertical, CKiroScrollBar &horizontal, QObject *context,
                                 std::function<void(int dx, int dy)> scrollBy)
    : m_scrollBy(std::move(scrollBy))
{
    // Each bar changes its own axis and passes the remembered position for the other. The lambdas
    // hold this, so the object must outlive the connections.
    QObject::connect(&vertical, &CKiroScrollBar::scrolled, context, [this](int pos) { scrollTo(m_horizontal, pos); });
    QObject::connect(&horizontal, &CKiroScrollBar::scrolled, context, [this](int pos) { scrollTo(pos, m_vertical); });
}

void ScrolledContent::scrollTo(int horizontal, int vertical)
{
    // Old minus new: moving from 10 to 30 shifts the content by -20.
    m_scrollBy(m_horizontal - horizontal, m_vertical - vertical);
    m_horizontal = horizontal;
    m_vertical = vertical;
}

void ScrolledContent::scrollHome()
{
    scrollTo(0, 0);
}

// Resets the positions without shifting the content, unlike scrollHome().
void ScrolledContent::forget()
{
    m_horizontal = 0;
    m_vertical = 0;
}

} // namespace orbanex
