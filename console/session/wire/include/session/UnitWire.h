#pragma once

#include <cstdint>

namespace orbanex {

// The values the console puts on the line for the unit, shared by the session that
// writes them, the services that decide them and the widgets that offer them.

// A status byte that says "nothing": no key byte, no request state, no chosen line.
inline constexpr std::uint8_t kNone = 255;

// What the console reports about the window a request of the unit opened.
enum class RequestState : std::uint8_t {
    Open = 1,        // the window is open
    Done = 2,        // ended by its accepting button, or the file was read or written
    FirstAnswer = 3, // a question's first answer
    Cancelled = 4,   // a question's second answer, or cancelled, refused or failed
};

// The keys of the transport pad by the code the unit hears. STOP empties the key code
// altogether; ESC hands the keys back to the page.
enum class TransportKey : std::uint8_t {
    SlowBack = 1,
    StepBack = 2,
    FastBack = 3,
    SlowForward = 4,
    StepForward = 5,
    FastForward = 6,
    Start = 7,
    End = 8,
    Esc = 9,
    Stop = 255,
};

// The progress the unit sends for this element id is the transport pad's.
inline constexpr int kTransportProgressElement = 255;

// The kinds of the unit's message box. Questions, notices and source choices wait for
// the user's answer; the others stay on screen until the unit closes them.
enum class MessageBoxKind {
    Question = 1,
    Notice = 2,
    PlainMessage = 3,
    BusyMessage = 4,
    ProgressMessage = 5,
    SourceChoice = 6,
};

} // namespace orbanex
