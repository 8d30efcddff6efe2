#pragma once

#include "session/StatusPicture.h"

#include <QString>

namespace orbanex {

class MenuTreeTarget;
class PageSurface;

// What the page contents need of the console's windows: the status line and its
// work bar, the tree menu, and the page surface with its element controls.
class ServiceHost {
public:
    virtual ~ServiceHost() = default;
    virtual void showStatus(const QString &text, StatusPicture picture) = 0;
    // The text only; the picture stays.
    virtual void showStatusText(const QString &text) = 0;
    virtual void startWorkBar() = 0;
    virtual void stopWorkBar() = 0;
    virtual MenuTreeTarget &menuTree() = 0;
    // Removes every entry of the tree menu.
    virtual void clearMenuTree() = 0;
    virtual PageSurface &pageSurface() = 0;
};

} // namespace orbanex
