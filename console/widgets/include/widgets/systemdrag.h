#pragma once

#include <Qt>

class QWidget;

namespace orbanex {

namespace kiro {

// Hands a drag of a window's own frame to the window system, which then moves or
// resizes the window with the pointer until the button goes up, and may snap or
// tile it as it does with framed windows. Where the system declines (no native
// window yet, no support for it), the window drags itself as before.
class SystemDrag {
public:
    virtual ~SystemDrag() = default;

    // True when the system took the move over.
    virtual bool startMove(QWidget &window) = 0;
    // True when the system took over the resize by these edges.
    virtual bool startResize(QWidget &window, Qt::Edges edges) = 0;

    // The window system's own.
    static SystemDrag &platform();
};

} // namespace kiro

} // namespace orbanex
