#pragma once

#include "services/PageReading.h"
#include "session/DeviceEvents.h"
#include "session/MenuModel.h"

#include <QByteArrayList>
#include <QString>

#include <cstdint>
#include <vector>

namespace orbanex {

class DeviceSession;
class ServiceHost;

// The unit's menu and pages on the console, and its keys: builds the tree menu,
// shows a page's controls and fills them with the lists, texts, data and progress
// the unit sends, reads them back for the read-back and the report, and passes the
// keys pressed on to the unit while no function runs (the busy state).
class PageContents {
public:
    static inline const QString ReadyText = QStringLiteral("Orbanex ready...");
    static inline const QString BusyText = QStringLiteral("Function in progress, please wait...");

    PageContents(DeviceSession &session, ServiceHost &host);

    void showMenu();
    // The tree menu's item opens its page unless a function runs.
    void onMenuCommand(int commandId);
    void showPage(std::uint32_t pageId);
    // The key a page presses when shown: pending for the unit, and the console busy.
    void pressPageKey(std::uint32_t autoKey);

    void onKeyPress(std::uint32_t keyCode);
    void keyTaken();
    void onTransportKey(int code);
    // The transport pad has the keys until its ESC.
    void transportPadOpened();

    // The lines of the page's list with this id came.
    void fillList(int listId, const QByteArrayList &lines);
    void showText(const TextContent &text);
    // Data texts go to the elements whose id is their index, up to the page's number
    // of elements.
    void showData(const DataContent &data);
    // Progress of the element with this id.
    void showProgress(int elementId, int total, int position);
    // File progress goes to every progress bar of the page.
    void showFileProgress(int total, int position);
    void readBack(int firstId, int lastId);
    // The report of the codes the unit sent, with what the page's controls show.
    Report takeReport();

    bool busy() const { return m_busy; }
    std::uint32_t currentPageId() const { return m_currentPageId; }
    int currentPage() const { return m_currentPage; }

private:
    std::vector<const PageElement *> shownElements() const;
    void showBusy();

    DeviceSession &m_session;
    ServiceHost &m_host;
    bool m_busy = false;
    std::uint32_t m_currentPageId = 0;
    int m_currentPage = -1;
    // The elements whose controls are up, kept alive while they are, and the elements
    // of the page at m_currentPage: contents go to these until another page is shown,
    // even after a new upload replaced the description they came from.
    std::vector<PageElementRef> m_withControls;
    std::vector<PageElementRef> m_shownPage;
};

} // namespace orbanex
