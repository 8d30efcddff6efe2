/*
 * Opens the window a unit asks for, writes its state and result into the session models, and
 * closes it on demand. openRequested() finds the rule for the request and open() picks the slot; a
 * slot holds one window at a time, so a request for a busy one is dropped. Modal windows block
 * their run function, yet fillListWindow() and closeRequested() can reach them through the members
 * while they run. The run function that made a modal window also frees it, so others may only
 * reject it.
 */
#include "window/RequestWindows.h"

#include "services/FileServices.h"
#include "services/UnitText.h"
#include "session/DeviceSession.h"
#include "widgets/CTransportTool.h"
#include "widgets/kirolistwnd.h"
#include "widgets/kiromessagebox.h"
#include "widgets/kiroprogress.h"
#include "widgets/kirostringwnd.h"

#include <QListWidget>

namespace orbanex {

// The QObject has no parent; owner serves only as the parent handed to the windows opened here.
RequestWindows::RequestWindows(DeviceSession &session, QWidget *owner, FileChooser &chooser)
    : QObject(nullptr), m_session(session), m_owner(owner), m_chooser(chooser)
{
}

RequestWindows::~RequestWindows() = default;

void RequestWindows::setRequestState(RequestState state)
{
    m_session.updateModels([state](SessionModels &models) { models.status.bytes.setRequestState(state); });
}

// Returns the slot only if its window was opened, and nothing for an unknown letter or a busy
// slot. For a modal window the return comes after it has closed.
std::optional<RequestSlot> RequestWindows::openRequested()
{
    // Letter and text are read in one call so that they belong to the same request, and copied so
    // that the models are not held while a modal window runs.
    const auto [letter, text] = m_session.withModels([](const SessionModels &models) {
        return std::pair{models.request.requestLetter(), models.request.text()};
    });
    const std::optional<RequestRule> rule = requestRule(letter);
    if (rule && open(*rule, letter, text))
        return rule->slot;
    return std::nullopt;
}

bool RequestWindows::open(const RequestRule &rule, int letter, const QByteArray &text)
{
    switch (rule.slot) {
    case RequestSlot::MessageBox:
        if (m_messageBox)
            return false;
        if (rule.modal)
            runMessageBox(rule, unitText(text));
        else
            openModelessBox(letter, rule.boxKind, unitText(text));
        return true;
    case RequestSlot::ListWindow:
        if (m_listWindow)
            return false;
        runListWindow(unitText(text));
        return true;
    case RequestSlot::TextWindow:
        if (m_textWindow)
            return false;
        runTextWindow(unitText(text));
        return true;
    case RequestSlot::FileDialog:
        if (m_fileDialogOpen)
            return false;
        runFileRequest(letter, text);
        return true;
    case RequestSlot::TransportPad:
        if (m_transportPad)
            return false;
        openTransportPad();
        return true;
    }
    return false;
}

// A modal rule must carry both acceptedState and otherState, because one of them is dereferenced
// whichever way the box ends.
void RequestWindows::runMessageBox(const RequestRule &rule, const QString &text)
{
    m_messageBox = std::make_unique<CKiroMessageBox>(text, rule.boxKind, m_owner);
    // Set before DoModal(), which does not return until the box is answered.
    setRequestState(RequestState::Open);
    const int result = m_messageBox->DoModal();
    setRequestState(result == kiro::IDOK ? *rule.acceptedState : *rule.otherState);
    m_messageBox.reset();
}

// Unlike the modal run, this returns with the box still up: m_messageBox keeps it, and the slot
// stays busy, until closeRequested() lets it go.
void RequestWindows::openModelessBox(int letter, int kind, const QString &text)
{
    m_messageBox = std::make_unique<CKiroMessageBox>(m_owner);
    m_messageBox->Create(text, kind, m_owner);
    m_messageBox->show();
    if (letter == 'w')
        m_messageBox->StartWorkBar();
    if (letter == 'p') {
        // A starting range only; showFileProgress() replaces it with the real total on a box of
        // the progress kind.
        m_messageBox->SetProgressRange(0, 1000);
        m_messageBox->SetProgressPos(0);
    }
    setRequestState(RequestState::Open);
}

void RequestWindows::runListWindow(const QString &title)
{
    m_listWindow = std::make_unique<CKiroListWnd>(m_owner, title);
    // The row bookkeeping starts afresh with each window, or lines dropped from an earlier list
    // would shift the numbers of this one.
    m_listRows = {};
    setRequestState(RequestState::Open);
    const int result = m_listWindow->DoModal();
    // The number of the chosen line among all the unit sent, dropped ones included.
    const auto selection = int(m_listRows.lineNumber(m_listWindow->selection()));
    // The reply and the state that announces it are written in a single update. After a cancel,
    // choice and replyText keep their former values.
    m_session.updateModels([&](SessionModels &models) {
        if (result == kiro::IDOK) {
            // Lines are numbered from 1, so a number of 0 or less means that nothing was chosen
            // and the reply is empty.
            models.status.bytes.choice = selection > 0 ? std::uint8_t(selection) : kNone;
            models.status.replyText = selection > 0 ? models.list.lineByNumber(selection) : QByteArray();
        }
        models.status.bytes.setRequestState(result == kiro::IDOK ? RequestState::Done : RequestState::Cancelled);
    });
    m_listWindow.reset();
}

void RequestWindows::runTextWindow(const QString &title)
{
    m_textWindow = std::make_unique<CKiroStringWnd>(m_owner, title);
    setRequestState(RequestState::Open);
    const int result = m_textWindow->DoModal();
    const QByteArray typed = toUnit(m_textWindow->result());
    m_session.updateModels([&](SessionModels &models) {
        // A cancelled window leaves the previous replyText as it was.
        if (result == kiro::IDOK)
            models.status.replyText = typed;
        models.status.bytes.setRequestState(result == kiro::IDOK ? RequestState::Done : RequestState::Cancelled);
    });
    m_textWindow.reset();
}

// No window object is kept for a file dialog, so a flag marks the slot busy. saveReport() uses the
// same flag, which keeps the two from running at once.
void RequestWindows::runFileRequest(int letter, const QByteArray &filter)
{
    m_fileDialogOpen = true;
    setRequestState(RequestState::Open);
    // The letter 'o' opens a file; any other letter that reaches this slot saves one.
    const RequestState state =
        letter == 'o' ? runOpenRequest(m_session, m_chooser, filter) : runSaveRequest(m_session, m_chooser, filter);
    setRequestState(state);
    m_fileDialogOpen = false;
}

// The pad is modeless and, unlike the other windows, sets no request state.
void RequestWindows::openTransportPad()
{
    m_transportPad = std::make_unique<CTransportTool>(m_owner);
    connect(m_transportPad.get(), &CTransportTool::transportKey, this, &RequestWindows::transportKey);
    m_transportPad->show();
}

void RequestWindows::closeRequested()
{
    const int letter = m_session.withModels([](const SessionModels &models) { return models.request.requestLetter(); });
    // The plan works from the current letter and from which windows exist. The pointers are used
    // below without a further check, so it must name only windows that are present.
    const ClosePlan plan = closePlan(letter, m_messageBox != nullptr, m_listWindow != nullptr, m_textWindow != nullptr,
                                     m_transportPad != nullptr);
    if (plan.destroyMessageBox) {
        // A box in its modal run (a question kept open while the unit sent a
        // modeless request that was dropped) is ended instead; its run then reports
        // the answer as cancelled and lets the box go.
        if (m_messageBox->isModalRun())
            m_messageBox->reject();
        else
            m_messageBox.reset();
    }
    // Rejecting only ends the modal run; runListWindow() then reports Cancelled and frees the
    // window. Resetting the pointer here would destroy it under its own DoModal().
    if (plan.cancelListWindow)
        m_listWindow->reject();
    if (plan.cancelTextWindow)
        m_textWindow->reject();
    if (plan.destroyTransportPad)
        m_transportPad.reset();
}

// Lines that arrive while no list window is open are ignored.
void RequestWindows::fillListWindow(const ListContent &list)
{
    if (!m_listWindow)
        return;
    QListWidget *rows = m_listWindow->list();
    // The notice row comes off while rows go and come, so every removal is at the top,
    // where taking rows off costs nothing however long the list.
    std::unique_ptr<QListWidgetItem> notice(m_listRows.dropped() > 0 ? rows->takeItem(0) : nullptr);
    // The old notice has to be off by now: add() may change dropped(), which told whether row 0
    // was a notice.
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
    // A notice taken off above is used again; one is made only when the first lines are dropped.
    if (!notice) {
        notice = std::make_unique<QListWidgetItem>();
        notice->setFlags(Qt::ItemIsEnabled); // shown, never chosen
    }
    notice->setText(change.notice);
    // The list widget owns an inserted item, so the unique_ptr must give it up.
    rows->insertItem(0, notice.release());
}

// Returns true whenever a message box is open, even one of a kind that shows no progress; false
// means that no box was there to take it.
bool RequestWindows::showFileProgress(int total, int position)
{
    if (!m_messageBox)
        return false;
    if (m_messageBox->GetKind() == CKiroMessageBox::ProgressMessage) {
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

// A report is dropped, not queued, while a file dialog is open.
void RequestWindows::saveReport(const QByteArray &text)
{
    if (m_fileDialogOpen)
        return;
    m_fileDialogOpen = true;
    // The qualification is needed: inside the class, the plain name finds this method instead of
    // the free function.
    orbanex::saveReport(m_chooser, text);
    m_fileDialogOpen = false;
}

} // namespace orbanex
