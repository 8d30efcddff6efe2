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

// The windows the unit asks for, each in its own slot, owned by the console window:
// the message box, the list window, the text window and the transport pad, whose
// keys come out of transportKey(). They show what the unit asks and return what the
// user answered; they tell the unit nothing themselves.
class RequestWindows final : public QObject, public UnitRequests {
    Q_OBJECT
public:
    explicit RequestWindows(QWidget *owner);
    ~RequestWindows() override;

    bool slotTaken(RequestSlot slot) const override;
    bool runMessageBox(MessageBoxKind kind, const QString &text) override;
    void openModelessBox(MessageBoxKind kind, const QString &text) override;
    std::optional<int> runListWindow(const QString &title) override;
    std::optional<QByteArray> runTextWindow(const QString &title) override;
    void openTransportPad() override;
    void close(const ClosePlan &plan) override;
    void fillListWindow(const ListContent &list) override;
    bool showFileProgress(int total, int position) override;
    void showTransportProgress(int total, int position) override;

    CKiroMessageBox *messageBox() const { return m_messageBox.get(); }
    CKiroListWnd *listWindow() const { return m_listWindow.get(); }
    CKiroStringWnd *textWindow() const { return m_textWindow.get(); }
    CTransportTool *transportPad() const { return m_transportPad.get(); }

signals:
    void transportKey(TransportKey key);

private:
    QWidget *m_owner;
    std::unique_ptr<CKiroMessageBox> m_messageBox;
    std::unique_ptr<CKiroListWnd> m_listWindow;
    ListWindowRows m_listRows; // of the list window open now
    std::unique_ptr<CKiroStringWnd> m_textWindow;
    std::unique_ptr<CTransportTool> m_transportPad;
};

} // namespace orbanex
