#pragma once

#include "services/PageContents.h"
#include "session/DeviceEvents.h"
#include "session/Replies.h"
#include "session/UnitWire.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace orbanex {

class DeviceSession;
class FileChooser;
class ServiceHost;
class UnitRequests;
struct RequestRule;

// The console without its windows: what it does with each device event, the tree
// menu's commands, the page's keys and the transport pad's keys. It shows what it
// does through a ServiceHost and opens the unit's windows through UnitRequests, so
// the main window only lays out and wires. What the user answers goes back to the
// unit through the session's replies, as the request table says. All of it runs on
// the window thread.
class SessionServices {
public:
    static inline const QString &ReadyText = PageContents::ReadyText;
    static inline const QString &BusyText = PageContents::BusyText;

    SessionServices(DeviceSession &session, ServiceHost &host, UnitRequests &requests, FileChooser &chooser);

    // A device event with its parameters and, for a posted content, its copy of the
    // content, which is what gets shown.
    void onDeviceEvent(const DeviceMessage &message);

    void onMenuCommand(int commandId) { m_pages.onMenuCommand(commandId); }
    // A key of the page, with the selected line of the page's key list (see
    // PageSurface::setKeyList) when the page has one.
    void onKeyPress(std::uint32_t keyCode, const std::optional<ListSelection> &listLine)
    {
        m_pages.onKeyPress(keyCode, listLine);
    }
    void onTransportKey(TransportKey key) { m_pages.onTransportKey(key); }
    void showPage(std::uint32_t pageId) { m_pages.showPage(pageId); }

    bool busy() const { return m_pages.busy(); }
    std::uint32_t currentPageId() const { return m_pages.currentPageId(); }
    int currentPage() const { return m_pages.currentPage(); }

private:
    void openRequested();
    // Opens the rule's window unless its slot is taken, and for a modal one tells the
    // unit how it ended; false when the slot was taken.
    bool serve(const RequestRule &rule, int letter, const QByteArray &text);
    void runFileRequest(int letter, const QByteArray &filter);
    void closeRequested();
    void showList(const ListContent &list);
    void showProgress(const ProgressContent &progress);
    void showFileProgress(int total, int position);
    void saveReport();

    DeviceSession &m_session;
    UnitRequests &m_requests;
    FileChooser &m_chooser;
    bool m_fileDialogOpen = false; // a file request's dialog or the report's
    PageContents m_pages;
};

} // namespace orbanex
