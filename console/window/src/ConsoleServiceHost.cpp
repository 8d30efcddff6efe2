/*
 * Passes status and menu requests on to the status line and the tree menu of the objects given at
 * construction. Most calls are forwarded unchanged; addItem also turns an icon number into a
 * picture.
 */
#include "window/ConsoleServiceHost.h"

#include "window/CMenuWnd.h"
#include "window/PageIcons.h"
#include "window/StatusLine.h"

namespace orbanex {

namespace {

constexpr int kMenuIconSize = 32;

} // namespace

ConsoleServiceHost::ConsoleServiceHost(StatusLine &statusLine, CMenuWnd &menu, CClientWnd &client)
    : m_statusLine(statusLine), m_menu(menu), m_pageSurface(client)
{
}

void ConsoleServiceHost::showStatus(const QString &text, StatusPicture picture)
{
    m_statusLine.Show(text, picture);
}

void ConsoleServiceHost::showStatusText(const QString &text)
{
    m_statusLine.ShowText(text);
}

void ConsoleServiceHost::startWorkBar()
{
    m_statusLine.StartWorkBar();
}

void ConsoleServiceHost::stopWorkBar()
{
    m_statusLine.StopWorkBar();
}

void ConsoleServiceHost::clearMenuTree()
{
    m_menu.treeMenu().Clear();
}

int ConsoleServiceHost::addBranch(const QString &text, int parentIndex)
{
    return m_menu.treeMenu().AddBranch(text, parentIndex);
}

// PageIcons looks up the picture here, so callers deal only in numbers. It goes in at 32 by 32,
// and the tree's result is handed back unchanged.
int ConsoleServiceHost::addItem(const QString &text, int commandId, int parentIndex, std::uint32_t iconId)
{
    return m_menu.treeMenu().AddItem(text, commandId, parentIndex, PageIcons::icon(iconId), kMenuIconSize,
                                     kMenuIconSize);
}

} // namespace orbanex
