#pragma once

#include "live/PageValues.h"

#include <QElapsedTimer>
#include <QObject>

#include <cstdint>

namespace orbanex {

class DeviceSession;
struct DeviceMessage;

namespace live {

// The value boxes of the page the console shows, followed event by event after
// the console has handled each device event. It only reads the session's page
// descriptions; it changes no model and sends nothing to the unit.
class LiveValues : public QObject {
    Q_OBJECT
public:
    explicit LiveValues(const DeviceSession &session);

    // The console handled `message` and now shows the page with this id and index
    // (index -1: none).
    void afterDeviceEvent(const DeviceMessage &message, std::uint32_t pageId, int pageIndex);

    const PageValues &page() const { return m_page; }
    // Milliseconds on the clock of pageStarted and valuesUpdated.
    qint64 now() const { return m_clock.elapsed(); }

signals:
    // Another page is shown: page() has its value boxes, all empty.
    void pageStarted(qint64 milliseconds);
    // The unit set values of page()'s boxes.
    void valuesUpdated(qint64 milliseconds);

private:
    void startPage(std::uint32_t pageId, int pageIndex);

    const DeviceSession &m_session;
    PageValues m_page;
    std::uint32_t m_pageId = 0;
    int m_pageIndex = -1;
    QElapsedTimer m_clock;
};

} // namespace live
} // namespace orbanex
