/*
 * Keeps the page on the surface in step with the session: it builds the menu tree, shows the pages
 * of an id, passes the unit's content to the elements shown and writes keys and read-back values
 * into the models. m_shownPage tells which elements content goes to, while m_withControls
 * remembers which ones have controls to take down. m_busy holds back page keys and menu choices
 * from one key until keyTaken. Models are touched inside session callbacks, and the surface is
 * worked on outside them.
 */
#include "services/PageContents.h"

#include "services/MenuTreeRecording.h"
#include "services/PageSurface.h"
#include "services/ServiceHost.h"
#include "services/ServiceRules.h"
#include "session/DeviceSession.h"

#include "ServicesLogging.h"

#include <algorithm>
#include <optional>

namespace orbanex {

PageContents::PageContents(DeviceSession &session, ServiceHost &host) : m_session(session), m_host(host) {}

// Collects plain pointers from m_shownPage in page order. Take them afresh for each use, since
// showPage assigns that list anew.
std::vector<const PageElement *> PageContents::shownElements() const
{
    std::vector<const PageElement *> elements;
    elements.reserve(m_shownPage.size());
    for (const PageElementRef &element : m_shownPage)
        elements.push_back(element.get());
    return elements;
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
    // The callback only records, so no tree call happens while the models are being read; the
    // replay follows after it.
    m_session.withModels([&recording](const SessionModels &models) { buildMenuTree(models.menu, recording); });
    // A new upload replaces the menu of the one before.
    m_host.clearMenuTree();
    recording.replay(m_host.menuTree());
}

void PageContents::onMenuCommand(int commandId)
{
    // A choice made while a key waits for the unit, or while the transport pad is open, is dropped
    // and not queued.
    if (!m_busy)
        showPage(std::uint32_t(commandId));
}

void PageContents::showPage(std::uint32_t pageId)
{
    struct PageToShow {
        int index;
        std::uint32_t autoKey;
        std::vector<PageElementRef> elements;
    };
    std::vector<PageToShow> pages;
    // More than one page can match the id, so the matches are gathered in menu order, each with
    // its index and auto key. The element references are copied here because the controls are
    // built after the callback has ended.
    m_session.withModels([&](const SessionModels &models) {
        for (int index = 0; index < models.menu.pageCount(); ++index) {
            const Page &page = models.menu.page(index);
            if (page.pageId == pageId)
                pages.push_back({index, page.autoKey, {page.used().begin(), page.used().end()}});
        }
    });
    std::vector<PageElementRef> toShow;
    for (const PageToShow &page : pages)
        toShow.insert(toShow.end(), page.elements.begin(), page.elements.end());

    // Another page takes every control down. The page shown again keeps the controls
    // it has; only controls of a description that a new upload replaced go.
    PageSurface &surface = m_host.pageSurface();
    // m_currentPageId still holds the previous id here and in the loop below. Set any earlier, it
    // would make a new page look like the old one shown again, and the scroll position would stay.
    if (pageId != m_currentPageId)
        surface.resetScroll();
    for (const PageElementRef &element : m_withControls) {
        if (pageId != m_currentPageId || std::find(toShow.begin(), toShow.end(), element) == toShow.end())
            surface.removeControl(*element);
    }
    m_withControls = toShow;
    m_currentPageId = pageId;
    for (const PageToShow &page : pages) {
        m_currentPage = page.index;
        // Set before the auto key is pressed, so the content that answers the key finds this
        // page's elements. When two pages match, the second one's elements are the ones left here.
        m_shownPage = page.elements;
        for (const PageElementRef &element : page.elements)
            surface.createControl(*element);
        if (page.autoKey != 0)
            pressPageKey(page.autoKey);
    }
}

void PageContents::pressPageKey(std::uint32_t autoKey)
{
    // No user picked a list line for this key, so choice is set to kNone.
    m_session.updateModels([autoKey](SessionModels &models) {
        models.status.bytes.keyCode = autoKeyBytes(autoKey);
        models.status.bytes.choice = kNone;
    });
    m_busy = true;
    showBusy();
}

// ------------------------------------------------------------------ keys and status

void PageContents::onKeyPress(std::uint32_t keyCode)
{
    if (m_busy)
        return;
    // The page's last list element decides the choice sent with the key.
    std::optional<ListSelection> selection;
    for (const PageElement *element : shownElements()) {
        if (element->kind == ElementKind::ListBox)
            selection = m_host.pageSurface().listSelection(*element);
    }
    {
        // Held only for the update of the session, so the unit's replies wait no longer.
        const auto lock = m_session.lockSession(kKeyLockWait);
        if (!lock.owns_lock()) {
            qCWarning(lcServices, "A key press was dropped: the session stayed busy for %lld ms",
                      static_cast<long long>(kKeyLockWait.count()));
            return;
        }
        m_session.updateModels([&](SessionModels &models) {
            models.status.bytes.setKeyCode(keyCode);
            if (selection) {
                models.status.bytes.choice = selection->line > 0 ? std::uint8_t(selection->line) : kNone;
                if (selection->line > 0)
                    models.status.replyText = selection->text;
            }
        });
    }
    // Set only after the session took the key: a press dropped at the lock leaves the page ready
    // for another try.
    m_busy = true;
    showBusy();
}

void PageContents::keyTaken()
{
    m_busy = false;
    m_host.showStatus(ReadyText, StatusPicture::Ready);
    m_host.stopWorkBar();
}

// Does not look at m_busy, which opening the pad has set to hold back page keys; the pad's own
// keys still have to get through.
void PageContents::onTransportKey(int code)
{
    const auto lock = m_session.lockSession(kKeyLockWait);
    if (!lock.owns_lock()) {
        qCWarning(lcServices, "A transport key was dropped: the session stayed busy for %lld ms",
                  static_cast<long long>(kKeyLockWait.count()));
        return;
    }
    m_session.updateModels([code](SessionModels &models) {
        models.status.bytes.keyCode = transportKeyBytes(code);
        models.status.bytes.choice = kNone;
        models.status.replyText.clear();
    });
    // Esc ends the busy state that transportPadOpened began, so page keys work again without
    // waiting for keyTaken.
    if (code == kTransportEscCode)
        m_busy = false;
}

void PageContents::transportPadOpened()
{
    m_busy = true;
}

// ---------------------------------------------------------------- page contents

void PageContents::fillList(int listId, const QByteArrayList &lines)
{
    // There is no stop at the first match: each shown element with this id gets the lines.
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
    // File progress names no element, so it goes to each progress bar of the page.
    for (const PageElement *element : shownElements()) {
        if (element->kind == ElementKind::ProgressBar)
            m_host.pageSurface().setProgress(*element, total, position);
    }
}

void PageContents::readBack(int firstId, int lastId)
{
    // Taken before the models are entered, so the callback works from the snapshot and reads no
    // control.
    const PageSnapshot page = m_host.pageSurface().snapshot(shownElements());
    m_session.updateModels([&](SessionModels &models) { buildReadback(page, firstId, lastId, models.data); });
}

Report PageContents::takeReport()
{
    const PageSnapshot page = m_host.pageSurface().snapshot(shownElements());
    return m_session.updateModels([&](SessionModels &models) { return buildReport(page, models.report); });
}

} // namespace orbanex
