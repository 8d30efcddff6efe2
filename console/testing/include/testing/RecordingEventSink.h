#pragma once

#include "session/DeviceEvents.h"

#include <functional>
#include <mutex>
#include <vector>

namespace orbanex {

// Records every device event in order; a sent event is first handed to the optional
// handler (on the sending thread), standing in for the console window.
class RecordingEventSink : public DeviceEventSink {
public:
    struct Record {
        DeviceEvent event;
        qintptr wParam;
        qintptr lParam;
        bool sent;
        EventContent content = {}; // what a posted content event carries
        bool operator==(const Record &) const = default;
    };
    using Handler = std::function<void(DeviceEvent, qintptr, qintptr)>;

    void post(DeviceMessage message) override;
    void send(DeviceEvent event, qintptr wParam, qintptr lParam) override;

    void setSentHandler(Handler handler);
    std::vector<Record> records() const;
    std::vector<Record> take();

private:
    mutable std::mutex m_mutex;
    std::vector<Record> m_records;
    Handler m_sentHandler;
};

} // namespace orbanex
