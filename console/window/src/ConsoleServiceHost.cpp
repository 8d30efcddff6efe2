#include "window/ConsoleServiceHost.h"

#include "widgets/kiroworkbar.h"
#include "window/CClientWnd.h"
#include "window/CMenuWnd.h"
#include "window/COrbanexNewDlg.h"
#include "window/PageIcons.h"

namespace {

constexpr int kMenuIconSize = 32;

} // namespace

ConsoleServiceHost::ConsoleServiceHost(COrbanexNewDlg &window, CKiroWorkBar &workBar)
    : m_window(window), m_workBar(workBar), m_pageSurface(*window.clientWnd())
{
}

QWidget *ConsoleServiceHost::hostWindow()
{
    return &m_window;
}

void ConsoleServiceHost::showStatus(const QString &text, Picture picture)
{
    if (picture == Picture::Unchanged)
        m_window.ShowStatusText(text);
    else
        m_window.ShowStatus(text,
                            picture == Picture::Ready ? orbanex::StatusPicture::Ready : orbanex::StatusPicture::Busy);
}

void ConsoleServiceHost::startWorkBar()
{
    m_workBar.Start();
}

void ConsoleServiceHost::stopWorkBar()
{
    m_workBar.Stop();
}

int ConsoleServiceHost::addBranch(const QString &text, int parentIndex)
{
    return m_window.menuWnd()->treeMenu().AddBranch(text, parentIndex);
}

int ConsoleServiceHost::addItem(const QString &text, int commandId, int parentIndex, std::uint32_t iconId)
{
    return m_window.menuWnd()->treeMenu().AddItem(text, commandId, parentIndex, PageIcons::icon(iconId), kMenuIconSize,
                                                  kMenuIconSize);
}
