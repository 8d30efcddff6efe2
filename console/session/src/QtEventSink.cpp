#include "session/QtEventSink.h"

#include <QThread>

namespace orbanex {

QtEventSink::QtEventSink(QObject *parent) : QObject(parent) {}

void QtEventSink::scheduleDeliveryLocked()
{
    // One delivery call waits in the event loop at a time; it schedules the next before
    // it emits, so a nested event loop in a handler goes on with the queue in order.
    if (m_deliveryScheduled)
        return;
    m_deliveryScheduled = true;
    QMetaObject::invokeMethod(
        this, [this] { deliverNext(); }, Qt::QueuedConnection);
}

void QtEventSink::post(DeviceMessage message)
{
    std::lock_guard lock(m_mutex);
    m_pending.post(std::move(message));
    scheduleDeliveryLocked();
}

void QtEventSink::send(DeviceEvent event, qintptr wParam, qintptr lParam)
{
    if (QThread::currentThread() == thread()) {
        emit deviceEvent(DeviceMessage{event, wParam, lParam, {}}, true);
        return;
    }
    std::unique_lock lock(m_mutex);
    if (m_cancelled)
        return;
    const std::uint64_t serial = ++m_lastSendSerial;
    m_pending.send(DeviceMessage{event, wParam, lParam, {}}, serial);
    scheduleDeliveryLocked();
    m_handled.wait(lock, [&] { return m_handledSerial >= serial || m_cancelled; });
    if (m_handledSerial < serial)
        m_abandonedUpTo = serial;
}

void QtEventSink::deliverNext()
{
    std::optional<PendingMessages::Entry> next;
    {
        std::lock_guard lock(m_mutex);
        m_deliveryScheduled = false;
        next = m_pending.takeFirst();
        if (!m_pending.empty())
            scheduleDeliveryLocked();
    }
    m_room.notify_all();
    if (!next)
        return;
    const std::uint64_t serial = next->sendSerial;
    if (serial == 0) {
        emit deviceEvent(next->message, false);
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        if (serial <= m_abandonedUpTo)
            return;
    }
    emit deviceEvent(next->message, true);
    {
        std::lock_guard lock(m_mutex);
        m_handledSerial = serial;
    }
    m_handled.notify_all();
}

void QtEventSink::waitForRoom()
{
    std::unique_lock lock(m_mutex);
    m_room.wait(lock, [this] { return m_pending.size() < kRoomLimit || m_cancelled; });
}

void QtEventSink::cancelSends()
{
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
    }
    m_handled.notify_all();
    m_room.notify_all();
}

void QtEventSink::resumeSends()
{
    std::lock_guard lock(m_mutex);
    m_cancelled = false;
}

} // namespace orbanex
