/*
 * Appends posted and sent events to one mutex-guarded list, so their relative order is kept;
 * records() copies that list, while take() hands it over and leaves it empty.
 */
#include "testing/RecordingEventSink.h"

#include <utility>

namespace orbanex {

void RecordingEventSink::post(DeviceMessage message)
{
    std::lock_guard lock(m_mutex);
    m_records.push_back({message.event, message.wParam, message.lParam, false, std::move(message.content)});
}

void RecordingEventSink::send(DeviceEvent event, qintptr wParam, qintptr lParam)
{
    Handler handler;
    {
        std::lock_guard lock(m_mutex);
        m_records.push_back({event, wParam, lParam, true});
        // Copied under the lock but run after its release, so the handler can call back into this
        // sink, even take(), without deadlocking.
        handler = m_sentHandler;
    }
    if (handler)
        handler(event, wParam, lParam);
}

void RecordingEventSink::setSentHandler(Handler handler)
{
    std::lock_guard lock(m_mutex);
    m_sentHandler = std::move(handler);
}

std::vector<RecordingEventSink::Record> RecordingEventSink::records() const
{
    std::lock_guard lock(m_mutex);
    return m_records;
}

std::vector<RecordingEventSink::Record> RecordingEventSink::take()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_records, {});
}

} // namespace orbanex
