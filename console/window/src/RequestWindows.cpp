#include "window/RequestWindows.h"

#include "services/UnitText.h"
#include "widgets/CTransportTool.h"
#include "widgets/kirolistwnd.h"
#include "widgets/kiromessagebox.h"
#include "widgets/kiroprogress.h"
#include "widgets/kirostringwnd.h"

#include <QListWidget>

namespace orbanex {

RequestWindows::RequestWindows(QWidget *owner) : QObject(nullptr), m_owner(owner) {}

RequestWindows::~RequestWindows() = default;

bool RequestWindows::slotTaken(RequestSlot slot) const
{
    switch (slot) {
    case RequestSlot::MessageBox:
        return m_messageBox != nullptr;
    case RequestSlot::ListWindow:
        return m_listWindow != nullptr;
    case RequestSlot::TextWindow:
        return m_textWindow != nullptr;
    case RequestSlot::TransportPad:
        return m_transportPad != nullptr;
    case RequestSlot::FileDialog:
        break;
    }
    return false;
}

bool RequestWindows::runMessageBox(MessageBoxKind kind, const QString &text)
{
    m_messageBox = std::make_unique<CKiroMessageBox>(text, kind, m_owner);
    const bool accepted = m_messageBox->DoModal() == kiro::IDOK;
    m_messageBox.reset();
    return accepted;
}

void RequestWindows::openModelessBox(MessageBoxKind kind, const QString &text)
{
    m_messageBox = std::make_unique<CKiroMessageBox>(m_owner);
    m_messageBox->Create(text, kind, m_owner);
    m_messageBox->show();
    if (kind == MessageBoxKind::BusyMessage)
        m_messageBox->StartWorkBar();
    if (kind == MessageBoxKind::ProgressMessage) {
        m_messageBox->SetProgressRange(0, 1000);
        m_messageBox->SetProgressPos(0);
    }
}

std::optional<int> RequestWindows::runListWindow(const QString &title)
{
    m_listWindow = std::make_unique<CKiroListWnd>(m_owner, title);
    m_listRows = {};
    const int result = m_listWindow->DoModal();
    // The number of the chosen line among all the unit sent, dropped ones included.
    const auto selection = int(m_listRows.lineNumber(m_listWindow->selection()));
    m_listWindow.reset();
    if (result != kiro::IDOK)
        return std::nullopt;
    return std::max(selection, 0);
}

std::optional<QByteArray> RequestWindows::runTextWindow(const QString &title)
{
    m_textWindow = std::make_unique<CKiroStringWnd>(m_owner, title);
    const int result = m_textWindow->DoModal();
    const QByteArray typed = toUnit(m_textWindow->result());
    m_textWindow.reset();
    if (result != kiro::IDOK)
        return std::nullopt;
    return typed;
}

void RequestWindows::openTransportPad()
{
    m_transportPad = std::make_unique<CTransportTool>(m_owner);
    connect(m_transportPad.get(), &CTransportTool::transportKey, this, &RequestWindows::transportKey);
    m_transportPad->show();
}

void RequestWindows::close(const ClosePlan &plan)
{
    if (plan.destroyMessageBox) {
        // A box in its modal run (a question kept open while the unit sent a
        // modeless request that was dropped) is ended instead; its run then reports
        // the answer as cancelled and lets the box go.
        if (m_messageBox->isModalRun())
            m_messageBox->reject();
        else
            m_messageBox.reset();
    }
    if (plan.cancelListWindow)
        m_listWindow->reject();
    if (plan.cancelTextWindow)
        m_textWindow->reject();
    if (plan.destroyTransportPad)
        m_transportPad.reset();
}

void RequestWindows::fillListWindow(const ListContent &list)
{
    if (!m_listWindow)
        return;
    QListWidget *rows = m_listWindow->list();
    // The notice row comes off while rows go and come, so every removal is at the top,
    // where taking rows off costs nothing however long the list.
    std::unique_ptr<QListWidgetItem> notice(m_listRows.dropped() > 0 ? rows->takeItem(0) : nullptr);
    const ListWindowRows::Change change = m_listRows.add(list);
    if (change.removeRows > 0)
        rows->model()->removeRows(0, int(change.removeRows)); // one removal, however many rows
    QStringList texts;
    texts.reserve(change.append.size());
    for (const QByteArray &line : change.append)
        texts << unitText(line);
    rows->addItems(texts); // one insertion, however many lines
    if (change.notice.isEmpty())
        return;
    if (!notice) {
        notice = std::make_unique<QListWidgetItem>();
        notice->setFlags(Qt::ItemIsEnabled); // shown, never chosen
    }
    notice->setText(change.notice);
    rows->insertItem(0, notice.release());
}

bool RequestWindows::showFileProgress(int total, int position)
{
    if (!m_messageBox)
        return false;
    if (m_messageBox->GetKind() == MessageBoxKind::ProgressMessage) {
        m_messageBox->SetProgressRange(0, total);
        m_messageBox->SetProgressPos(position);
    }
    return true;
}

void RequestWindows::showTransportProgress(int total, int position)
{
    if (!m_transportPad)
        return;
    CKiroProgress *bar = m_transportPad->progressBar();
    bar->SetRange(0, total);
    bar->SetPos(position);
}

} // namespace orbanex
