#pragma once

#include "services/ServiceRules.h"
#include "session/DeviceEvents.h"

#include <QByteArray>
#include <QByteArrayList>

#include <optional>

namespace orbanex {

// The windows the unit asks for (message box, list window, text window, file
// dialogs, transport pad), as the session services drive them. Each has its own
// slot; opening one sets the request state the unit polls, and its answer sets it
// again.
class UnitRequests {
public:
    virtual ~UnitRequests() = default;

    // Opens what the unit's request asks for unless its slot is taken, and returns
    // the slot it served; a modal window or file dialog has run to its end by then.
    virtual std::optional<RequestSlot> openRequested() = 0;
    // The unit's close request: ends what it names.
    virtual void closeRequested() = 0;
    // The lines of the list window (list 0) came.
    virtual void fillListWindow(const ListContent &list) = 0;
    // File progress shown in the open message box, if it is a progress box; false
    // when no message box is open.
    virtual bool showFileProgress(int total, int position) = 0;
    virtual void showTransportProgress(int total, int position) = 0;
    // The page report saved where the user chooses, unless a file dialog is open.
    virtual void saveReport(const QByteArray &text) = 0;
};

} // namespace orbanex
