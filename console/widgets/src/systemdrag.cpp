/*
 * Hands moving and resizing to the window system through the top-level widget's QWindow, and
 * returns false when there is no native window, the widget is hidden or the platform refuses; one
 * shared PlatformDrag serves all callers.
 */
#include "widgets/systemdrag.h"

#include <QWidget>
#include <QWindow>

namespace orbanex {

namespace kiro {

namespace {

class PlatformDrag final : public SystemDrag {
public:
    bool startMove(QWidget &window) override
    {
        QWindow *native = window.window()->windowHandle();
        return native && window.isVisible() && native->startSystemMove();
    }

    bool startResize(QWidget &window, Qt::Edges edges) override
    {
        QWindow *native = window.window()->windowHandle();
        return native && window.isVisible() && native->startSystemResize(edges);
    }
};

} // namespace

SystemDrag &SystemDrag::platform()
{
    static PlatformDrag drag;
    return drag;
}

} // namespace kiro

} // namespace orbanex
