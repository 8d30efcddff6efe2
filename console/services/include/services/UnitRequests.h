#pragma once

#include "services/ServiceRules.h"
#include "session/DeviceEvents.h"
#include "session/UnitWire.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <optional>

namespace orbanex {

// The windows the unit asks for (message box, list window, text window, file
// dialogs, transport pad), as the session services drive them. Each has its own
// slot. A modal window runs to its end and returns what the user answered; what the
// answer means to the unit is the services' business.
class UnitRequests {
public:
    virtual ~UnitRequests() = default;

    // Whether the slot holds an open window now. The file dialogs are the services' own.
    virtual bool slotTaken(RequestSlot slot) const = 0;

    // A question, notice or source choice: true when ended by its first (accepting)
    // button, false for anything else.
    virtual bool runMessageBox(MessageBoxKind kind, const QString &text) = 0;
    // A box that waits for no answer; a busy box shows its work bar at once, a
    // progress box its bar at 0 of 1000.
    virtual void openModelessBox(MessageBoxKind kind, const QString &text) = 0;
    // The list window: the chosen line (1-based, 0 when none is selected), or nothing
    // when cancelled.
    virtual std::optional<int> runListWindow(const QString &title) = 0;
    // The text window: the typed text in the unit's 8-bit text, or nothing when cancelled.
    virtual std::optional<QByteArray> runTextWindow(const QString &title) = 0;
    virtual void openTransportPad() = 0;

    // Ends the windows the unit's close request names.
    virtual void close(const ClosePlan &plan) = 0;
    // The lines of the list window (list 0) came.
    virtual void fillListWindow(const ListContent &list) = 0;
    // File progress shown in the open message box, if it is a progress box; false
    // when no message box is open.
    virtual bool showFileProgress(int total, int position) = 0;
    virtual void showTransportProgress(int total, int position) = 0;
};

} // namespace orbanex
