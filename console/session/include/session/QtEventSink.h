#pragma once

#include "session/DeviceEvents.h"
#include "session/PendingMessages.h"

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace orbanex {

// Delivers device events to the thread this object lives in (the console window's)
// as the signal deviceEvent, one per turn of that thread's event loop and in the order
// they were raised. Posted and sent events share one queue (PendingMessages, which
// lets a newer content replace one still waiting). A sender waits until its event has
// been handled, unless sends are cancelled: cancelSends() releases a waiting sender at
// once and makes later sends return without delivery, so the window thread can stop
// the reader (and join it) even while the reader waits for that very thread. An event
// whose sender gave up is dropped. A send from the object's own thread is handled
// directly. The reader waits for room (waitForRoom) while kRoomLimit events wait.
class QtEventSink : public QObject, public DeviceEventSink {
    Q_OBJECT
public:
    static constexpr std::size_t kRoomLimit = 256;

    explicit QtEventSink(QObject *parent = nullptr);

    void post(DeviceMessage message) override;
    void send(DeviceEvent event, qintptr wParam, qintptr lParam) override;
    void waitForRoom() override;
    void cancelSends() override;
    void resumeSends() override;

signals:
    // `sent` tells the handler that the reader is waiting for it.
    void deviceEvent(const orbanex::DeviceMessage &message, bool sent);

private:
    void scheduleDeliveryLocked();
    void deliverNext();

    std::mutex m_mutex;
    std::condition_variable m_handled; // a sent event was handled, or sends were cancelled
    std::condition_variable m_room;    // the window took an event, or sends were cancelled
    PendingMessages m_pending;
    bool m_deliveryScheduled = false;
    bool m_cancelled = false;
    std::uint64_t m_lastSendSerial = 0;
    std::uint64_t m_handledSerial = 0;
    std::uint64_t m_abandonedUpTo = 0;
};

} // namespace orbanex
