#pragma once

#include "services/ListWindowRows.h"
#include "services/UnitRequests.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QObject>

#include <memory>
#include <optional>

class QWidget;

namespace orbanex {

class CKiroListWnd;
class CKiroMessageBox;
class CKiroStringWnd;
class CTransportTool;

class DeviceSession;
class FileChooser;

// The windows the unit asks for, each in its own slot, owned by the console window:
// the message box, the list window, the text window, the file dialogs and the
// transport pad, whose keys come out of transportKey().
class RequestWindows final : public QObject, public UnitRequests {
    Q_OBJECT
public:
    RequestWindows(DeviceSession &session, QWidget *owner, FileChooser &chooser);
    ~RequestWindows() override;

    std::optional<RequestSlot> openRequested() override;
    void closeRequested() override;
    void fillListWindow(const ListContent &list) override;
    bool showFileProgress(int total, int position) override;
    void showTransportProgress(int total, int position) override;
    void saveReport(const QByteArray &text) override;

    CKiroMessageBox *messageBox() const { return m_messageBox.get(); }
    CKiroListWnd *listWindow() const { return m_listWindow.get(); }
    CKiroStringWnd *textWindow() const { return m_textWindow.get(); }
    bool fileDialogOpen() const { return m_fileDialogOpen; }
    CTransportTool *transportPad() const { return m_transportPad.get(); }

signals:
    void transportKey(int code);

private:
    bool open(const RequestRule &rule, int letter, const QByteArray &text);
    void setRequestState(RequestState state);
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
    ListWindowRows m_listRows; // of the list window open now
    std::unique_ptr<CKiroStringWnd> m_textWindow;
    bool m_fileDialogOpen = false;
    std::unique_ptr<CTransportTool> m_transportPad;
};

} // namespace orbanex
