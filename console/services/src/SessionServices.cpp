#include "services/SessionServices.h"

#include "services/FileServices.h"
#include "services/ServiceRules.h"
#include "services/UnitRequests.h"
#include "services/UnitText.h"
#include "session/DeviceSession.h"
#include "session/SessionModels.h"

namespace orbanex {

SessionServices::SessionServices(DeviceSession &session, ServiceHost &host, UnitRequests &requests,
                                 FileChooser &chooser)
    : m_session(session), m_requests(requests), m_chooser(chooser), m_pages(session, host)
{
}

void SessionServices::onDeviceEvent(const DeviceMessage &message)
{
    const qintptr wParam = message.wParam;
    const qintptr lParam = message.lParam;
    const EventContent &content = message.content;
    switch (message.event) {
    case WM_DEV_MENU:
        m_pages.showMenu();
        break;
    case WM_DEV_REQUEST:
        openRequested();
        break;
    case WM_DEV_LIST:
        if (const auto *list = std::get_if<ListContent>(&content))
            showList(*list);
        break;
    case WM_DEV_TEXT:
        if (const auto *text = std::get_if<TextContent>(&content))
            m_pages.showText(*text);
        break;
    case WM_DEV_KEY_TAKEN:
        m_pages.keyTaken();
        break;
    case WM_DEV_DATA:
        if (const auto *data = std::get_if<DataContent>(&content))
            m_pages.showData(*data);
        break;
    case WM_DEV_READBACK:
        m_pages.readBack(int(wParam), int(lParam));
        break;
    case WM_DEV_PROGRESS:
        if (const auto *progress = std::get_if<ProgressContent>(&content))
            showProgress(*progress);
        break;
    case WM_DEV_FILE_PROGRESS:
        showFileProgress(int(wParam), int(lParam));
        break;
    case WM_DEV_CLOSE:
        closeRequested();
        break;
    case WM_DEV_SHOW_PAGE:
        m_pages.showPage(std::uint32_t(wParam));
        // A page superseded before it was shown still presses its key.
        if (wParam == kNoPage && lParam != 0)
            m_pages.pressPageKey(std::uint32_t(lParam));
        break;
    case WM_DEV_REPORT:
        saveReport();
        break;
    default:
        break;
    }
}

void SessionServices::openRequested()
{
    const auto [letter, text] = m_session.withModels([](const SessionModels &models) {
        return std::pair{models.request.requestLetter(), models.request.text()};
    });
    const std::optional<RequestRule> rule = requestRule(letter);
    if (!rule || !serve(*rule, letter, text))
        return;
    if (rule->slot == RequestSlot::TransportPad)
        m_pages.transportPadOpened();
    else if (rule->slot == RequestSlot::FileDialog)
        showFileProgress(0, 0);
}

bool SessionServices::serve(const RequestRule &rule, int letter, const QByteArray &text)
{
    if (rule.slot == RequestSlot::FileDialog ? m_fileDialogOpen : m_requests.slotTaken(rule.slot))
        return false;
    switch (rule.slot) {
    case RequestSlot::MessageBox:
        if (!rule.modal) {
            m_requests.openModelessBox(*rule.boxKind, unitText(text));
            m_session.requestOpened();
            return true;
        }
        m_session.requestOpened();
        m_session.answerRequest(requestAnswer(rule, m_requests.runMessageBox(*rule.boxKind, unitText(text))).state);
        return true;
    case RequestSlot::ListWindow: {
        m_session.requestOpened();
        const std::optional<int> chosen = m_requests.runListWindow(unitText(text));
        const RequestAnswer answer = requestAnswer(rule, chosen.has_value(), ChosenLine{chosen.value_or(0)});
        m_session.answerRequest(answer.state, answer.reply);
        return true;
    }
    case RequestSlot::TextWindow: {
        m_session.requestOpened();
        const std::optional<QByteArray> typed = m_requests.runTextWindow(unitText(text));
        const RequestAnswer answer = requestAnswer(rule, typed.has_value(), TypedText{typed.value_or(QByteArray())});
        m_session.answerRequest(answer.state, answer.reply);
        return true;
    }
    case RequestSlot::FileDialog:
        runFileRequest(letter, text);
        return true;
    case RequestSlot::TransportPad:
        m_requests.openTransportPad();
        return true;
    }
    return false;
}

void SessionServices::runFileRequest(int letter, const QByteArray &filter)
{
    m_fileDialogOpen = true;
    m_session.requestOpened();
    if (letter == 'o')
        runOpenRequest(m_session, m_chooser, filter);
    else
        runSaveRequest(m_session, m_chooser, filter);
    m_fileDialogOpen = false;
}

void SessionServices::closeRequested()
{
    const int letter = m_session.withModels([](const SessionModels &models) { return models.request.requestLetter(); });
    m_requests.close(
        closePlan(letter, m_requests.slotTaken(RequestSlot::MessageBox), m_requests.slotTaken(RequestSlot::ListWindow),
                  m_requests.slotTaken(RequestSlot::TextWindow), m_requests.slotTaken(RequestSlot::TransportPad)));
}

void SessionServices::showList(const ListContent &list)
{
    // List 0 is the list window's.
    if (list.listId == 0)
        m_requests.fillListWindow(list);
    else
        m_pages.fillList(list.listId, list.lines);
}

void SessionServices::showProgress(const ProgressContent &progress)
{
    if (progress.elementId == kTransportProgressElement)
        m_requests.showTransportProgress(progress.total, progress.position);
    m_pages.showProgress(progress.elementId, progress.total, progress.position);
}

void SessionServices::showFileProgress(int total, int position)
{
    if (!m_requests.showFileProgress(total, position))
        m_pages.showFileProgress(total, position);
}

void SessionServices::saveReport()
{
    const Report report = m_pages.takeReport();
    if (!report.hadCodes || m_fileDialogOpen)
        return;
    m_fileDialogOpen = true;
    orbanex::saveReport(m_chooser, report.text);
    m_fileDialogOpen = false;
}

} // namespace orbanex
