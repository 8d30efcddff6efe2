#pragma once

#include <QString>

class QWidget;

namespace orbanex {

class MenuTreeTarget;
class PageSurface;

// What the session services need of the console window: the window itself (owner
// of the unit's windows and receiver of transport keys), the status line and work
// bar, the tree menu, and the page surface with its element controls.
class ServiceHost {
public:
    enum class Picture { Ready, Busy, Unchanged };

    virtual ~ServiceHost() = default;
    virtual QWidget *hostWindow() = 0;
    virtual void showStatus(const QString &text, Picture picture) = 0;
    virtual void startWorkBar() = 0;
    virtual void stopWorkBar() = 0;
    virtual MenuTreeTarget &menuTree() = 0;
    virtual PageSurface &pageSurface() = 0;
};

} // namespace orbanex
