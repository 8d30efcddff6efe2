#pragma once

#include "session/DeviceEvents.h"
#include "window/PageContents.h"
#include "window/RequestWindows.h"
#include "window/ServiceHost.h"

#include <QtGlobal>

#include <cstdint>

namespace orbanex {

class DeviceSession;
class FileChooser;

// The console window's side of the session with the unit: the windows the unit
// asks for and the contents of its menu and pages. The window routes every device
// event and the private messages WM_MENU_COMMAND, WM_KEY_PRESS and WM_TRANSPORT_KEY
// here; all of it runs on the window thread.
class SessionServices {
public:
    static inline const QString &ReadyText = PageContents::ReadyText;
    static inline const QString &BusyText = PageContents::BusyText;

    SessionServices(DeviceSession &session, ServiceHost &host, FileChooser &chooser);

    // A device event with its parameters and, for a posted content, its copy of the
    // content, which is what gets shown.
    void handleDeviceEvent(const DeviceMessage &message);

    void OnMenuCommand(int commandId) { m_pages.OnMenuCommand(commandId); }
    void OnKeyPress(std::uint32_t keyCode) { m_pages.OnKeyPress(keyCode); }
    void OnTransportKey(int code) { m_pages.OnTransportKey(code); }
    void ShowPage(std::uint32_t pageId) { m_pages.ShowPage(pageId); }

    bool busy() const { return m_pages.busy(); }
    std::uint32_t currentPageId() const { return m_pages.currentPageId(); }
    int currentPage() const { return m_pages.currentPage(); }
    CKiroMessageBox *messageBox() const { return m_requests.messageBox(); }
    CKiroListWnd *listWindow() const { return m_requests.listWindow(); }
    CKiroStringWnd *textWindow() const { return m_requests.textWindow(); }
    bool fileDialogOpen() const { return m_requests.fileDialogOpen(); }
    CTransportTool *transportPad() const { return m_requests.transportPad(); }

private:
    void OnDevRequest();
    void OnDevList(const ListContent &list);
    void OnDevProgress(const ProgressContent &progress);
    void OnDevFileProgress(int total, int position);
    void OnDevReport();

    RequestWindows m_requests;
    PageContents m_pages;
};

} // namespace orbanex
