#include "session/QtEventSink.h"

#include <QThread>

#include <memory>

namespace orbanex {

namespace {

struct PendingSend {
    bool handled = false;
    bool abandoned = false;
};

} // namespace

QtEventSink::QtEventSink(QObject *parent) : QObject(parent) {}

void QtEventSink::post(DeviceEvent event, qintptr wParam, qintptr lParam)
{
    QMetaObject::invokeMethod(
        this, [this, event, wParam, lParam] { emit deviceEvent(event, wParam, lParam, false); }, Qt::QueuedConnection);
}

void QtEventSink::send(DeviceEvent event, qintptr wParam, qintptr lParam)
{
    if (QThread::currentThread() == thread()) {
        emit deviceEvent(event, wParam, lParam, true);
        return;
    }
    auto pending = std::make_shared<PendingSend>();
    {
        std::lock_guard lock(m_mutex);
        if (m_cancelled)
            return;
    }
    QMetaObject::invokeMethod(
        this,
        [this, pending, event, wParam, lParam] {
            {
                std::lock_guard lock(m_mutex);
                if (pending->abandoned)
                    return;
            }
            emit deviceEvent(event, wParam, lParam, true);
            {
                std::lock_guard lock(m_mutex);
                pending->handled = true;
            }
            m_handled.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(m_mutex);
    m_handled.wait(lock, [&] { return pending->handled || m_cancelled; });
    if (!pending->handled)
        pending->abandoned = true;
}

void QtEventSink::cancelSends()
{
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
    }
    m_handled.notify_all();
}

void QtEventSink::resumeSends()
{
    std::lock_guard lock(m_mutex);
    m_cancelled = false;
}

} // namespace orbanex
