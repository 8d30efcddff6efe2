#pragma once

#include "services/MenuTreeBuilder.h"

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <vector>

class CKiroListWnd;
class CKiroMessageBox;
class CKiroStringWnd;
class CTransportTool;
class QWidget;

namespace orbanex {

class DeviceSession;
class FileChooser;
struct PageElement;
struct RequestRule;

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
    virtual void resetPageScroll() = 0;
    virtual void createElementControl(const PageElement &element) = 0;
    virtual void removeElementControl(const PageElement &element) = 0;
    virtual QWidget *elementControl(const PageElement &element) const = 0;
    // The choice box of a 'c' element: its current choice, its caption, and
    // showing the choice with the given text.
    virtual QString choiceOf(QWidget *choiceBox) const = 0;
    virtual QString choiceCaptionOf(QWidget *choiceBox) const = 0;
    virtual void selectChoice(QWidget *choiceBox, const QString &text) = 0;
};

// The console window's side of the session with the unit: menus and pages, keys
// and the busy state, the windows the unit asks for, the transport pad, the file
// services and the page contents. The window routes every device event and the
// private messages WM_MENU_COMMAND, WM_KEY_PRESS and WM_TRANSPORT_KEY here; all of
// it runs on the window thread.
class SessionServices {
public:
    static inline const QString ReadyText = QStringLiteral("Orbanex ready...");
    static inline const QString BusyText = QStringLiteral("Function in progress, please wait...");

    SessionServices(DeviceSession &session, ServiceHost &host, FileChooser &chooser);
    ~SessionServices();
    SessionServices(const SessionServices &) = delete;
    SessionServices &operator=(const SessionServices &) = delete;

    // A device event (orbanex::DeviceEvent) with its parameters.
    void handleDeviceEvent(int event, qintptr wParam, qintptr lParam);

    void OnDevMenu();
    void OnDevRequest();
    void OnDevList(int listId);
    void OnDevText();
    void OnDevKeyTaken();
    void OnDevData();
    void OnDevReadback(int firstId, int lastId);
    void OnDevProgress();
    void OnDevFileProgress(int total, int position);
    void OnDevClose();
    void OnDevReport();
    // WM_MENU_COMMAND: the tree menu's item opens its page unless a function runs.
    void OnMenuCommand(int commandId);
    void OnKeyPress(std::uint32_t keyCode);
    void OnTransportKey(int code);
    void ShowPage(std::uint32_t pageId);

    bool busy() const { return m_busy; }
    std::uint32_t currentPageId() const { return m_currentPageId; }
    int currentPage() const { return m_currentPage; }
    CKiroMessageBox *messageBox() const { return m_messageBox.get(); }
    CKiroListWnd *listWindow() const { return m_listWindow.get(); }
    CKiroStringWnd *textWindow() const { return m_textWindow.get(); }
    bool fileDialogOpen() const { return m_fileDialogOpen; }
    CTransportTool *transportPad() const { return m_transportPad.get(); }

private:
    std::vector<const PageElement *> shownElements() const;
    void setRequestState(std::uint8_t state);
    void showBusy();
    void runMessageBox(const RequestRule &rule, const QString &text);
    void openModelessBox(int letter, int kind, const QString &text);
    void runListWindow(const QString &title);
    void runTextWindow(const QString &title);
    void runFileRequest(int letter, const QByteArray &filter);
    void openTransportPad();

    DeviceSession &m_session;
    ServiceHost &m_host;
    FileChooser &m_chooser;
    bool m_busy = false;
    std::uint32_t m_currentPageId = 0;
    int m_currentPage = -1;
    std::unique_ptr<CKiroMessageBox> m_messageBox;
    std::unique_ptr<CKiroListWnd> m_listWindow;
    std::unique_ptr<CKiroStringWnd> m_textWindow;
    bool m_fileDialogOpen = false;
    std::unique_ptr<CTransportTool> m_transportPad;
};

} // namespace orbanex
