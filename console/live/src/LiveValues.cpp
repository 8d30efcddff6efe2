#include "live/LiveValues.h"

#include "session/DeviceSession.h"
#include "session/SessionModels.h"

namespace orbanex::live {

LiveValues::LiveValues(const DeviceSession &session) : m_session(session)
{
    m_clock.start();
}

void LiveValues::afterDeviceEvent(const DeviceMessage &message, std::uint32_t pageId, int pageIndex)
{
    // The console keeps a page's controls, and their values, when the same page is shown again.
    if (pageId != m_pageId)
        startPage(pageId, pageIndex);
    if (message.event != WM_DEV_DATA)
        return;
    if (const auto *data = std::get_if<DataContent>(&message.content); data && m_page.apply(*data))
        emit valuesUpdated(now());
}

void LiveValues::startPage(std::uint32_t pageId, int pageIndex)
{
    m_pageId = pageId;
    m_pageIndex = pageIndex;
    std::vector<ValueBoxColumn> boxes;
    int elementCount = 0;
    // Only the ids and captions are copied, under the model lock: a new upload may replace the page.
    m_session.withModels([&](const SessionModels &models) {
        if (pageIndex < 0 || pageIndex >= models.menu.pageCount())
            return;
        const Page &page = models.menu.page(pageIndex);
        elementCount = page.elementCount;
        for (const auto &element : page.used()) {
            if (element->kind == ElementKind::ValueBox)
                boxes.push_back({element->id, element->firstText()});
        }
    });
    m_page.startPage(std::move(boxes), elementCount);
    emit pageStarted(now());
}

} // namespace orbanex::live
