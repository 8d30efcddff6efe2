#pragma once

#include "session/UnitWire.h"

#include <QByteArray>

#include <array>
#include <cstdint>

namespace orbanex {

// The six bytes every 'A' reply reports, in wire order, and the reply text after them.
struct StatusBytes {
    std::array<std::uint8_t, 3> keyCode{kNone, kNone, kNone}; // high byte first
    std::uint8_t requestState = kNone;                        // a RequestState, or kNone
    std::uint8_t choice = kNone;                              // 1-based chosen line
    std::uint8_t menuLoaded = kNone;                          // 1 once the menu description was parsed

    void setKeyCode(std::uint32_t code)
    {
        keyCode = {std::uint8_t(code >> 16), std::uint8_t(code >> 8), std::uint8_t(code)};
    }
    void clearKeyCode() { keyCode = {kNone, kNone, kNone}; }
    void setRequestState(RequestState state) { requestState = std::uint8_t(state); }
};

// StatusBytes plus replyText: the chosen list line or the typed text (8-bit bytes).
struct SessionStatus {
    StatusBytes bytes;
    QByteArray replyText;
};

} // namespace orbanex
