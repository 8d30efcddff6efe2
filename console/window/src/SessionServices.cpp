#include "window/SessionServices.h"

#include "session/DeviceSession.h"

namespace orbanex {

SessionServices::SessionServices(DeviceSession &session, ServiceHost &host, FileChooser &chooser)
    : m_session(session), m_requests(session, host.hostWindow(), chooser), m_pages(session, host)
{
}

void SessionServices::handleDeviceEvent(int event, qintptr wParam, qintptr lParam)
{
    switch (event) {
    case WM_DEV_MENU:
        m_pages.OnDevMenu();
        break;
    case WM_DEV_REQUEST:
        OnDevRequest();
        break;
    case WM_DEV_LIST:
        OnDevList(int(wParam));
        break;
    case WM_DEV_TEXT:
        m_pages.OnDevText();
        break;
    case WM_DEV_KEY_TAKEN:
        m_pages.OnDevKeyTaken();
        break;
    case WM_DEV_DATA:
        m_pages.OnDevData();
        break;
    case WM_DEV_READBACK:
        m_pages.OnDevReadback(int(wParam), int(lParam));
        break;
    case WM_DEV_PROGRESS:
        OnDevProgress();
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
    const std::optional<RequestSlot> served = m_requests.OnDevRequest();
    if (served == RequestSlot::TransportPad)
        m_pages.transportPadOpened();
    else if (served == RequestSlot::FileDialog)
        OnDevFileProgress(0, 0);
}

void SessionServices::OnDevList(int listId)
{
    const QByteArrayList lines = m_session.withModels([](const SessionModels &models) {
        QByteArrayList copied;
        for (int i = 0; i < models.list.lineCount(); ++i)
            copied << models.list.line(i);
        return copied;
    });
    // List 0 is the list window's.
    if (listId == 0)
        m_requests.fillListWindow(lines);
    else
        m_pages.fillList(listId, lines);
}

void SessionServices::OnDevProgress()
{
    const auto [id, first, second] = m_session.withModels([](const SessionModels &models) {
        return std::tuple{models.progress.elementId(), models.progress.first(), models.progress.second()};
    });
    if (id == kTransportProgressElement)
        m_requests.showTransportProgress(first, second);
    m_pages.showProgress(id, first, second);
}

void SessionServices::OnDevFileProgress(int total, int position)
{
    if (!m_requests.showFileProgress(total, position))
        m_pages.showFileProgress(total, position);
}

void SessionServices::OnDevReport()
{
    const Report report = m_pages.takeReport();
    if (report.hadCodes)
        m_requests.runReportSave(report.text);
}

} // namespace orbanex
