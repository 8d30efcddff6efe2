#pragma once

#include "services/MenuTreeBuilder.h"
#include "window/ClientPageSurface.h"
#include "window/ServiceHost.h"

class CKiroWorkBar;
class COrbanexNewDlg;

// The main window as the session services see it: its status line and work bar,
// the tree menu of the menu window and the page surface of the client window.
// The window's menu and client windows exist before this is made.
class ConsoleServiceHost final : public orbanex::ServiceHost, public orbanex::MenuTreeTarget {
public:
    ConsoleServiceHost(COrbanexNewDlg &window, CKiroWorkBar &workBar);

    QWidget *hostWindow() override;
    void showStatus(const QString &text, Picture picture) override;
    void startWorkBar() override;
    void stopWorkBar() override;
    orbanex::MenuTreeTarget &menuTree() override { return *this; }
    orbanex::PageSurface &pageSurface() override { return m_pageSurface; }

    // MenuTreeTarget: the menu window's tree menu; item icons 32 x 32.
    int addBranch(const QString &text, int parentIndex) override;
    int addItem(const QString &text, int commandId, int parentIndex, std::uint32_t iconId) override;

private:
    COrbanexNewDlg &m_window;
    CKiroWorkBar &m_workBar;
    ClientPageSurface m_pageSurface;
};
