#pragma once

#include "services/MenuTreeBuilder.h"
#include "services/ServiceHost.h"
#include "window/ClientPageSurface.h"

namespace orbanex {

class CClientWnd;
class CMenuWnd;
class StatusLine;

// The console's windows as the session services see them: the status line with
// its work bar, the tree menu of the menu window and the page surface of the
// client window.
class ConsoleServiceHost final : public ServiceHost, public MenuTreeTarget {
public:
    ConsoleServiceHost(StatusLine &statusLine, CMenuWnd &menu, CClientWnd &client);

    void showStatus(const QString &text, StatusPicture picture) override;
    void showStatusText(const QString &text) override;
    void startWorkBar() override;
    void stopWorkBar() override;
    MenuTreeTarget &menuTree() override { return *this; }
    void clearMenuTree() override;
    PageSurface &pageSurface() override { return m_pageSurface; }

    // MenuTreeTarget: the menu window's tree menu; item icons 32 x 32.
    int addBranch(const QString &text, int parentIndex) override;
    int addItem(const QString &text, int commandId, int parentIndex, std::uint32_t iconId) override;

private:
    StatusLine &m_statusLine;
    CMenuWnd &m_menu;
    ClientPageSurface m_pageSurface;
};

} // namespace orbanex
