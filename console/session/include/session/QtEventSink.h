#pragma once

#include "session/DeviceEvents.h"

#include <QObject>

#include <condition_variable>
#include <mutex>

namespace orbanex {

// Delivers device events to the thread this object lives in (the console window's)
// as the signal deviceEvent. Posted events are queued. A sent event is queued too,
// and the sending thread waits until the handler has run, unless sends are cancelled:
// cancelSends() releases a waiting sender at once and makes later sends return
// without delivery, so the window thread can stop the reader (and join it) even while
// the reader waits for that very thread. An event whose sender gave up is dropped.
// A send from the object's own thread is handled directly.
class QtEventSink : public QObject, public DeviceEventSink {
    Q_OBJECT
public:
    explicit QtEventSink(QObject *parent = nullptr);

    void post(DeviceEvent event, qintptr wParam, qintptr lParam) override;
    void send(DeviceEvent event, qintptr wParam, qintptr lParam) override;
    void cancelSends() override;
    void resumeSends() override;

signals:
    // `sent` tells the handler that the reader is waiting for it.
    void deviceEvent(int event, qintptr wParam, qintptr lParam, bool sent);

private:
    std::mutex m_mutex;
    std::condition_variable m_handled;
    bool m_cancelled = false;
};

} // namespace orbanex
