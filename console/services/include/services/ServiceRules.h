#pragma once

#include "session/Replies.h"
#include "session/UnitWire.h"

#include <optional>

namespace orbanex {

// The window a request letter opens and which of the console window's slots
// holds it while it is open.
enum class RequestSlot { MessageBox, ListWindow, TextWindow, FileDialog, TransportPad };

struct RequestRule {
    char letter = 0;
    RequestSlot slot = RequestSlot::MessageBox;
    bool modal = false;
    // The box a message box row shows; none for the other windows.
    std::optional<MessageBoxKind> boxKind;
    // The request state after a modal run ended by the first (accepting) button and
    // by anything else; none for modeless rows, which report nothing when they end.
    std::optional<RequestState> acceptedState;
    std::optional<RequestState> otherState;
};

// The row of the request table for a request letter; none for unknown letters.
std::optional<RequestRule> requestRule(int letter);

// What the unit reads when a modal window of this rule ended: the accepting button
// gives the rule's accepted state and the answer's reply (the chosen line, the typed
// text), anything else the other state and no reply, so an earlier reply stays.
struct RequestAnswer {
    RequestState state = RequestState::Cancelled;
    RequestReply reply;
};
RequestAnswer requestAnswer(const RequestRule &rule, bool accepted, RequestReply reply = {});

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

} // namespace orbanex
