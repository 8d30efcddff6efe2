#include "services/PageContents.h"

#include "services/MenuTreeRecording.h"
#include "services/PageSurface.h"
#include "services/ServiceHost.h"
#include "session/DeviceSession.h"
#include "session/SessionModels.h"

#include "ServicesLogging.h"

#include <optional>

namespace orbanex {

PageContents::PageContents(DeviceSession &session, ServiceHost &host) : m_session(session), m_host(host) {}

std::vector<const PageElement *> PageContents::shownElements() const
{
    // Elements are never changed or freed once parsed, so they can be used after
    // the model lock is let go.
    return m_session.withModels([this](const SessionModels &models) {
        std::vector<const PageElement *> elements;
        if (m_currentPage < 0 || m_currentPage >= models.menu.pageCount())
            return elements;
        for (const auto &element : models.menu.page(m_currentPage).used())
            elements.push_back(element.get());
        return elements;
    });
}

void PageContents::showBusy()
{
    m_host.showStatus(BusyText, StatusPicture::Busy);
    m_host.startWorkBar();
}

// ----------------------------------------------------------------- menu and pages

void PageContents::showMenu()
{
    m_host.showStatusText(ReadyText);
    // Icon ids were derived from the icon types when the description was parsed.
    MenuTreeRecording recording;
    m_session.withModels([&recording](const SessionModels &models) { buildMenuTree(models.menu, recording); });
    recording.replay(m_host.menuTree());
}

void PageContents::onMenuCommand(int commandId)
{
    if (!m_busy)
        showPage(std::uint32_t(commandId));
}

void PageContents::showPage(std::uint32_t pageId)
{
    struct PageToShow {
        int index;
        std::uint32_t autoKey;
        std::vector<const PageElement *> elements;
    };
    std::vector<const PageElement *> allElements;
    std::vector<PageToShow> pages;
    m_session.withModels([&](const SessionModels &models) {
        for (int index = 0; index < models.menu.pageCount(); ++index) {
            const Page &page = models.menu.page(index);
            PageToShow shown{index, page.autoKey, {}};
            for (const auto &element : page.used()) {
                allElements.push_back(element.get());
                shown.elements.push_back(element.get());
            }
            if (page.pageId == pageId)
                pages.push_back(std::move(shown));
        }
    });

    PageSurface &surface = m_host.pageSurface();
    if (pageId != m_currentPageId) {
        surface.resetScroll();
        for (const PageElement *element : allElements)
            surface.removeControl(*element);
    }
    m_currentPageId = pageId;
    for (const PageToShow &page : pages) {
        m_currentPage = page.index;
        for (const PageElement *element : page.elements)
            surface.createControl(*element);
        if (page.autoKey != 0) {
            m_session.pressPageKey(page.autoKey);
            m_busy = true;
            showBusy();
        }
    }
    // The page's last list element decides the choice sent with its keys.
    const PageElement *keyList = nullptr;
    for (const PageElement *element : shownElements()) {
        if (element->kind == ElementKind::ListBox)
            keyList = element;
    }
    surface.setKeyList(keyList);
}

// ------------------------------------------------------------------ keys and status

void PageContents::onKeyPress(std::uint32_t keyCode, const std::optional<ListSelection> &listLine)
{
    if (m_busy)
        return;
    if (!m_session.pressKey(keyCode, listLine)) {
        qCWarning(lcServices, "A key press was dropped: the session stayed busy for %lld ms",
                  static_cast<long long>(kKeyLockWait.count()));
        return;
    }
    m_busy = true;
    showBusy();
}

void PageContents::keyTaken()
{
    m_busy = false;
    m_host.showStatus(ReadyText, StatusPicture::Ready);
    m_host.stopWorkBar();
}

void PageContents::onTransportKey(TransportKey key)
{
    if (!m_session.pressTransportKey(key)) {
        qCWarning(lcServices, "A transport key was dropped: the session stayed busy for %lld ms",
                  static_cast<long long>(kKeyLockWait.count()));
        return;
    }
    if (key == TransportKey::Esc)
        m_busy = false;
}

void PageContents::transportPadOpened()
{
    m_busy = true;
}

// ---------------------------------------------------------------- page contents

void PageContents::fillList(int listId, const QByteArrayList &lines)
{
    for (const PageElement *element : shownElements()) {
        if (element->id == listId)
            m_host.pageSurface().fillList(*element, lines);
    }
}

void PageContents::showText(const TextContent &text)
{
    for (const PageElement *element : shownElements()) {
        if (element->id == text.elementId)
            m_host.pageSurface().setText(*element, text.text);
    }
}

void PageContents::showData(const DataContent &data)
{
    const std::vector<const PageElement *> elements = shownElements();
    for (const DataText &set : data.texts) {
        if (set.index > int(elements.size()))
            break; // the texts come by rising index
        for (const PageElement *element : elements) {
            if (element->id == set.index)
                m_host.pageSurface().setData(*element, set.text);
        }
    }
}

void PageContents::showProgress(int elementId, int total, int position)
{
    for (const PageElement *element : shownElements()) {
        if (element->id == elementId)
            m_host.pageSurface().setProgress(*element, total, position);
    }
}

void PageContents::showFileProgress(int total, int position)
{
    for (const PageElement *element : shownElements()) {
        if (element->kind == ElementKind::ProgressBar)
            m_host.pageSurface().setProgress(*element, total, position);
    }
}

void PageContents::readBack(int firstId, int lastId)
{
    const PageSnapshot page = m_host.pageSurface().snapshot(shownElements());
    m_session.giveReadback(readbackValues(page, firstId, lastId));
}

Report PageContents::takeReport()
{
    const PageSnapshot page = m_host.pageSurface().snapshot(shownElements());
    return buildReport(page, m_session.reportCodes());
}

} // namespace orbanex
