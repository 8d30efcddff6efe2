#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QtGlobal>

#include <variant>
#include <vector>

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

// WM_DEV_SHOW_PAGE carries the page id (16 bits from the unit) in wParam and, in
// lParam, the key (24 bits) that page presses when shown, 0 for none. A page change
// that the queue found superseded before it was shown carries kNoPage, an id no page
// has: showing it takes the shown page down and builds nothing, and then presses the
// superseded page's key, if it had one.
inline constexpr qintptr kNoPage = 0x10000;

// What a posted content event announces, copied when the frame was parsed: the reader
// may overwrite the models with the next content before the window gets to the event,
// so the window shows this copy, never the model.
struct ListContent { // WM_DEV_LIST
    int listId = 0;
    QByteArrayList lines;
    // List window lines only: how many older lines were dropped in front of `lines`.
    qint64 droppedBefore = 0;
    bool operator==(const ListContent &) const = default;
};
struct TextContent { // WM_DEV_TEXT
    int elementId = 0;
    QByteArray text;
    bool operator==(const TextContent &) const = default;
};
struct DataText {
    int index = 0; // 1-200
    QByteArray text;
    bool operator==(const DataText &) const = default;
};
struct DataContent { // WM_DEV_DATA: the texts whose set flag is on, by rising index
    std::vector<DataText> texts;
    bool operator==(const DataContent &) const = default;
};
struct ProgressContent { // WM_DEV_PROGRESS
    int elementId = 0;
    int total = 0;
    int position = 0;
    bool operator==(const ProgressContent &) const = default;
};
using EventContent = std::variant<std::monostate, ListContent, TextContent, DataContent, ProgressContent>;

// One device event as the window receives it.
struct DeviceMessage {
    DeviceEvent event = WM_DEV_MENU;
    qintptr wParam = 0;
    qintptr lParam = 0;
    EventContent content;
    bool operator==(const DeviceMessage &) const = default;
};

// The receiver of device events (the session's notifyWindow).
class DeviceEventSink {
public:
    virtual ~DeviceEventSink() = default;
    // Queues the event; the reader goes on at once.
    virtual void post(DeviceMessage message) = 0;
    // Returns once the receiver has handled the event, or at once while sends are
    // cancelled (the reader is being stopped by the receiver's own thread).
    virtual void send(DeviceEvent event, qintptr wParam, qintptr lParam) = 0;
    // Called by the reader between two poll steps, without sessionLock: returns once
    // the receiver has room for more posted events, or at once while sends are cancelled.
    virtual void waitForRoom() {}
    virtual void cancelSends() {}
    virtual void resumeSends() {}
};

} // namespace orbanex
