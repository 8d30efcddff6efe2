#pragma once

#include "services/PageContents.h"
#include "session/DeviceEvents.h"

#include <QString>

#include <cstdint>

namespace orbanex {

class DeviceSession;
class ServiceHost;
class UnitRequests;

// The console without its windows: what it does with each device event, the tree
// menu's commands, the page's keys and the transport pad's keys. It shows what it
// does through a ServiceHost and opens the unit's windows through UnitRequests, so
// the main window only lays out and wires. All of it runs on the window thread.
class SessionServices {
public:
    static inline const QString &ReadyText = PageContents::ReadyText;
    static inline const QString &BusyText = PageContents::BusyText;

    SessionServices(DeviceSession &session, ServiceHost &host, UnitRequests &requests);

    // A device event with its parameters and, for a posted content, its copy of the
    // content, which is what gets shown.
    void onDeviceEvent(const DeviceMessage &message);

    void onMenuCommand(int commandId) { m_pages.onMenuCommand(commandId); }
    void onKeyPress(std::uint32_t keyCode) { m_pages.onKeyPress(keyCode); }
    void onTransportKey(int code) { m_pages.onTransportKey(code); }
    void showPage(std::uint32_t pageId) { m_pages.showPage(pageId); }

    bool busy() const { return m_pages.busy(); }
    std::uint32_t currentPageId() const { return m_pages.currentPageId(); }
    int currentPage() const { return m_pages.currentPage(); }

private:
    void openRequested();
    void showList(const ListContent &list);
    void showProgress(const ProgressContent &progress);
    void showFileProgress(int total, int position);
    void saveReport();

    UnitRequests &m_requests;
    PageContents m_pages;
};

} // namespace orbanex
