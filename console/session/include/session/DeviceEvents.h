#pragma once

#include <QtGlobal>

namespace orbanex {

// Device events from the reader thread to the console window, numbered as the
// window messages they stand for (WM_USER + 1 ... + 12).
enum DeviceEvent : int {
    WM_DEV_MENU = 1025,
    WM_DEV_REQUEST = 1026,
    WM_DEV_LIST = 1027,
    WM_DEV_TEXT = 1028,
    WM_DEV_KEY_TAKEN = 1029,
    WM_DEV_DATA = 1030,
    WM_DEV_READBACK = 1031,
    WM_DEV_PROGRESS = 1032,
    WM_DEV_FILE_PROGRESS = 1033,
    WM_DEV_CLOSE = 1034,
    WM_DEV_SHOW_PAGE = 1035,
    WM_DEV_REPORT = 1036,
};

// The receiver of device events (the session's notifyWindow).
class DeviceEventSink {
public:
    virtual ~DeviceEventSink() = default;
    // Queues the event; the reader goes on at once.
    virtual void post(DeviceEvent event, qintptr wParam, qintptr lParam) = 0;
    // Returns once the receiver has handled the event, or at once while sends are
    // cancelled (the reader is being stopped by the receiver's own thread).
    virtual void send(DeviceEvent event, qintptr wParam, qintptr lParam) = 0;
    virtual void cancelSends() {}
    virtual void resumeSends() {}
};

} // namespace orbanex
