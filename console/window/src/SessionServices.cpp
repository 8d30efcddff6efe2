/*
 * Routes each device event to the request windows or to the pages. handleDeviceEvent() selects by
 * event number and takes the arguments from wParam and lParam or from the typed content. Where
 * both sides may be concerned, the OnDev methods decide: some choose one side, some try the
 * request windows first, and some tell both.
 */
#include "window/SessionServices.h"

#include "session/DeviceSession.h"

namespace orbanex {

SessionServices::SessionServices(DeviceSession &session, ServiceHost &host, FileChooser &chooser)
    : m_requests(session, host.hostWindow(), chooser), m_pages(session, host)
{
}

void SessionServices::handleDeviceEvent(const DeviceMessage &message)
{
    const qintptr wParam = message.wParam;
    const qintptr lParam = message.lParam;
    const EventContent &content = message.content;
    switch (message.event) {
    case WM_DEV_MENU:
        m_pages.OnDevMenu();
        break;
    case WM_DEV_REQUEST:
        OnDevRequest();
        break;
    case WM_DEV_LIST:
        // get_if gives null when the message carries another kind of content, and the event is
        // then ignored, as it is for the other typed events below.
        if (const auto *list = std::get_if<ListContent>(&content))
            OnDevList(*list);
        break;
    case WM_DEV_TEXT:
        if (const auto *text = std::get_if<TextContent>(&content))
            m_pages.showText(*text);
        break;
    case WM_DEV_KEY_TAKEN:
        m_pages.OnDevKeyTaken();
        break;
    case WM_DEV_DATA:
        if (const auto *data = std::get_if<DataContent>(&content))
            m_pages.showData(*data);
        break;
    case WM_DEV_READBACK:
        m_pages.OnDevReadback(int(wParam), int(lParam));
        break;
    case WM_DEV_PROGRESS:
        if (const auto *progress = std::get_if<ProgressContent>(&content))
            OnDevProgress(*progress);
        break;
    case WM_DEV_FILE_PROGRESS:
        OnDevFileProgress(int(wParam), int(lParam));
        break;
    case WM_DEV_CLOSE:
        m_requests.OnDevClose();
        break;
    case WM_DEV_SHOW_PAGE:
        m_pages.ShowPage(std::uint32_t(wParam));
        break;
    case WM_DEV_REPORT:
        OnDevReport();
        break;
    default:
        break;
    }
}

void SessionServices::OnDevRequest()
{
    // An empty result equals neither slot, so a request that was not served has no further effect
    // here.
    const std::optional<RequestSlot> served = m_requests.OnDevRequest();
    if (served == RequestSlot::TransportPad)
        m_pages.transportPadOpened();
    else if (served == RequestSlot::FileDialog)
        OnDevFileProgress(0, 0);
}

void SessionServices::OnDevList(const ListContent &list)
{
    // List 0 is the list window's.
    if (list.listId == 0)
        m_requests.fillListWindow(list.lines);
    else
        m_pages.fillList(list.listId, list.lines);
}

void SessionServices::OnDevProgress(const ProgressContent &progress)
{
    // There is no else: the pages are told of the transport progress as well.
    if (progress.elementId == kTransportProgressElement)
        m_requests.showTransportProgress(progress.total, progress.position);
    m_pages.showProgress(progress.elementId, progress.total, progress.position);
}

void SessionServices::OnDevFileProgress(int total, int position)
{
    // The pages show file progress only when the request windows report that they did not take it.
    if (!m_requests.showFileProgress(total, position))
        m_pages.showFileProgress(total, position);
}

void SessionServices::OnDevReport()
{
    // The report is taken even if it turns out to hold no codes; only the saving depends on
    // hadCodes.
    const Report report = m_pages.takeReport();
    if (report.hadCodes)
        m_requests.runReportSave(report.text);
}

} // namespace orbanex
