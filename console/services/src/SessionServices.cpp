/*
 * Routes each device event to the page or to the window requests, and joins the two where one
 * event concerns both. The event code picks the handler, and its arguments come either from the
 * two message parameters or from the typed content.
 */
#include "services/SessionServices.h"

#include "services/UnitRequests.h"

namespace orbanex {

SessionServices::SessionServices(DeviceSession &session, ServiceHost &host, UnitRequests &requests)
    : m_requests(requests), m_pages(session, host)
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
        // Content of another type than the event calls for is ignored; the same check guards the
        // other events that carry content.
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
        m_requests.closeRequested();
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
    // The slot served decides what the page does: an open pad holds back page keys, and a file
    // dialog sets the file progress back to 0 of 0.
    const std::optional<RequestSlot> served = m_requests.openRequested();
    if (served == RequestSlot::TransportPad)
        m_pages.transportPadOpened();
    else if (served == RequestSlot::FileDialog)
        showFileProgress(0, 0);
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
    // No return follows, so the pad's progress also reaches a page element with the same id.
    if (progress.elementId == kTransportProgressElement)
        m_requests.showTransportProgress(progress.total, progress.position);
    m_pages.showProgress(progress.elementId, progress.total, progress.position);
}

void SessionServices::showFileProgress(int total, int position)
{
    // The page's progress bars are the fallback, used when the requests side reports that it did
    // not show the progress.
    if (!m_requests.showFileProgress(total, position))
        m_pages.showFileProgress(total, position);
}

void SessionServices::saveReport()
{
    const Report report = m_pages.takeReport();
    // Asks for codes, not for text: a code whose element is not on the page gives an empty report,
    // and that is still passed on. Without codes there is nothing to save.
    if (report.hadCodes)
        m_requests.saveReport(report.text);
}

} // namespace orbanex
