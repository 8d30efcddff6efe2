#pragma once

#include "services/ServiceRules.h"

#include <QByteArray>
#include <QByteArrayList>

#include <memory>
#include <optional>

class CKiroListWnd;
class CKiroMessageBox;
class CKiroStringWnd;
class CTransportTool;
class QWidget;

namespace orbanex {

class DeviceSession;
class FileChooser;

// The windows the unit asks for, each in its own slot: the message box, the list
// window, the text window, the file dialogs and the transport pad. Opening one
// sets the request state the unit polls, the answer sets it again; a close request
// ends what it names.
class RequestWindows {
public:
    RequestWindows(DeviceSession &session, QWidget *owner, FileChooser &chooser);
    ~RequestWindows();
    RequestWindows(const RequestWindows &) = delete;
    RequestWindows &operator=(const RequestWindows &) = delete;

    // Opens what the unit's request asks for unless its slot is taken, and returns
    // the slot it served; a modal window or file dialog has run to its end by then.
    std::optional<RequestSlot> OnDevRequest();
    void OnDevClose();

    // The lines of the list window (list 0) came.
    void fillListWindow(const QByteArrayList &lines);
    // File progress shown in the open message box, if it is a progress box; false
    // when no message box is open.
    bool showFileProgress(int total, int position);
    void showTransportProgress(int total, int position);
    // The page report saved where the user chooses, unless a file dialog is open.
    void runReportSave(const QByteArray &text);

    CKiroMessageBox *messageBox() const { return m_messageBox.get(); }
    CKiroListWnd *listWindow() const { return m_listWindow.get(); }
    CKiroStringWnd *textWindow() const { return m_textWindow.get(); }
    bool fileDialogOpen() const { return m_fileDialogOpen; }
    CTransportTool *transportPad() const { return m_transportPad.get(); }

private:
    bool open(const RequestRule &rule, int letter, const QByteArray &text);
    void setRequestState(std::uint8_t state);
    void runMessageBox(const RequestRule &rule, const QString &text);
    void openModelessBox(int letter, int kind, const QString &text);
    void runListWindow(const QString &title);
    void runTextWindow(const QString &title);
    void runFileRequest(int letter, const QByteArray &filter);
    void openTransportPad();

    DeviceSession &m_session;
    QWidget *m_owner;
    FileChooser &m_chooser;
    std::unique_ptr<CKiroMessageBox> m_messageBox;
    std::unique_ptr<CKiroListWnd> m_listWindow;
    std::unique_ptr<CKiroStringWnd> m_textWindow;
    bool m_fileDialogOpen = false;
    std::unique_ptr<CTransportTool> m_transportPad;
};

} // namespace orbanex
