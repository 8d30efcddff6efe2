#pragma once

#include "session/StatusBytes.h"

#include <array>
#include <cstdint>
#include <optional>

namespace orbanex {

// The window a request letter opens and which of the console window's slots
// holds it while it is open.
enum class RequestSlot { MessageBox, ListWindow, TextWindow, FileDialog, TransportPad };

struct RequestRule {
    char letter = 0;
    RequestSlot slot = RequestSlot::MessageBox;
    bool modal = false;
    // Message box kind for the message box rows; 0 for the other windows.
    int boxKind = 0;
    // The request state after a modal run ended by the first (accepting) button and
    // by anything else; none for modeless rows, which report nothing when they end.
    std::optional<RequestState> acceptedState;
    std::optional<RequestState> otherState;
};

// The row of the request table for a request letter; none for unknown letters.
std::optional<RequestRule> requestRule(int letter);

// What a close request ('Z') does, given which windows are open and the letter of
// the request held now.
struct ClosePlan {
    bool destroyMessageBox = false; // a modeless box goes; a modal question stays
    bool cancelListWindow = false;
    bool cancelTextWindow = false;
    bool destroyTransportPad = false;
};
ClosePlan closePlan(int requestLetter, bool messageBoxOpen, bool listWindowOpen, bool textWindowOpen,
                    bool transportPadOpen);

// Status bytes written for a page's automatic key: its three bytes high first,
// each 0 sent as 255 so the unit can tell a key byte from "no key".
std::array<std::uint8_t, 3> autoKeyBytes(std::uint32_t autoKey);

// Status bytes written for a transport key: 254 marks a transport key, then the
// key's code, then 255. STOP (code 255) empties the key code altogether.
std::array<std::uint8_t, 3> transportKeyBytes(int code);

inline constexpr int kTransportStopCode = 255;
inline constexpr int kTransportEscCode = 9;
inline constexpr int kTransportProgressElement = 255;

} // namespace orbanex
