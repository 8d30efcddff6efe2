/*
 * Carries device events from other threads to the thread this object lives in. post() queues and
 * returns, while send() queues and blocks until deliverNext() has emitted the event or
 * cancelSends() is called. Both share one PendingMessages queue under m_mutex, so their events
 * keep one order. deliverNext() takes one entry per queued call and emits it with the mutex
 * released, so a handler may post again.
 */
#include "session/QtEventSink.h"

#include "SessionLog.h"

#include <QThread>

namespace orbanex {

QtEventSink::QtEventSink(QObject *parent) : QObject(parent) {}

// Call with m_mutex held; the queued call runs deliverNext() later on this object's thread.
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
    const std::size_t waiting = m_pending.size();
    const int event = message.event;
    m_pending.post(std::move(message));
    // A newer value that wholly replaced waiting ones leaves the queue no longer.
    if (m_pending.size() <= waiting)
        qCDebug(lcSession) << "Event" << event << "replaced" << waiting + 1 - m_pending.size() << "waiting event(s)";
    scheduleDeliveryLocked();
}

void QtEventSink::send(DeviceEvent event, qintptr wParam, qintptr lParam)
{
    // On the sink's own thread the wait below would never end, since deliverNext() runs there too;
    // the event is emitted at once, ahead of those still waiting.
    if (QThread::currentThread() == thread()) {
        emit deviceEvent(DeviceMessage{event, wParam, lParam, {}}, true);
        return;
    }
    std::unique_lock lock(m_mutex);
    if (m_cancelled) {
        qCInfo(lcSession) << "Sent event" << int(event) << "dropped: sends are cancelled";
        return;
    }
    const std::uint64_t serial = ++m_lastSendSerial;
    m_pending.send(DeviceMessage{event, wParam, lParam, {}}, serial);
    scheduleDeliveryLocked();
    m_handled.wait(lock, [&] { return m_handledSerial >= serial || m_cancelled; });
    if (m_handledSerial < serial) {
        // The entry may still be queued; this mark makes deliverNext() drop it, since nobody waits
        // for it any more.
        m_abandonedUpTo = serial;
        qCInfo(lcSession) << "Sent event" << int(event) << "given up: sends were cancelled before it was handled";
    }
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
        if (serial <= m_abandonedUpTo) {
            qCDebug(lcSession) << "Event" << int(next->message.event) << "dropped: its sender gave up";
            return;
        }
    }
    emit deviceEvent(next->message, true);
    {
        std::lock_guard lock(m_mutex);
        // Set only after the emit has returned, so the sender wakes once its event was handled.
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
