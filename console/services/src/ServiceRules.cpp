/*
 * Holds the rules for the unit's requests in one table, by letter: which window serves a request,
 * whether it waits for the user and which state ends it. requestAnswer and closePlan work from
 * those rows and touch no window themselves.
 */
#include "services/ServiceRules.h"

#include <array>

namespace orbanex {

namespace {

constexpr auto kFirst = RequestState::FirstAnswer;
constexpr auto kDone = RequestState::Done;
constexpr auto kCancelled = RequestState::Cancelled;
using Box = MessageBoxKind;

// The last two columns are the states for an accepted and for any other ending. Rows that wait for
// no answer leave both empty.
constexpr std::array<RequestRule, 11> kRequestTable{{
    {'y', RequestSlot::MessageBox, true, Box::Question, kFirst, kCancelled},
    {'k', RequestSlot::MessageBox, true, Box::Notice, kDone, kCancelled},
    {'q', RequestSlot::MessageBox, true, Box::SourceChoice, kFirst, kCancelled},
    {'t', RequestSlot::MessageBox, false, Box::PlainMessage, {}, {}},
    {'w', RequestSlot::MessageBox, false, Box::BusyMessage, {}, {}},
    {'p', RequestSlot::MessageBox, false, Box::ProgressMessage, {}, {}},
    {'l', RequestSlot::ListWindow, true, {}, kDone, kCancelled},
    {'n', RequestSlot::TextWindow, true, {}, kDone, kCancelled},
    {'o', RequestSlot::FileDialog, true, {}, kDone, kCancelled},
    {'s', RequestSlot::FileDialog, true, {}, kDone, kCancelled},
    {'a', RequestSlot::TransportPad, false, {}, {}, {}},
}};

} // namespace

std::optional<RequestRule> requestRule(int letter)
{
    for (const RequestRule &rule : kRequestTable) {
        if (rule.letter == letter)
            return rule;
    }
    return std::nullopt;
}

RequestAnswer requestAnswer(const RequestRule &rule, bool accepted, RequestReply reply)
{
    // Both states are read unchecked, so the rule must come from a row that has them: 'y' fits,
    // 't' does not. A reply is passed on only with an accepted answer.
    if (!accepted)
        return {*rule.otherState, {}};
    return {*rule.acceptedState, std::move(reply)};
}

ClosePlan closePlan(int requestLetter, bool messageBoxOpen, bool listWindowOpen, bool textWindowOpen,
                    bool transportPadOpen)
{
    ClosePlan plan;
    if (messageBoxOpen) {
        // Only the boxes that wait for no answer are closed; a question, notice or
        // source choice stays for the user even when the unit gives up on it.
        const std::optional<RequestRule> rule = requestRule(requestLetter);
        // With 'w' open the box goes; with 'k', or a letter the table lacks, it stays.
        plan.destroyMessageBox = rule && rule->slot == RequestSlot::MessageBox && !rule->modal;
    } else if (listWindowOpen) {
        plan.cancelListWindow = true;
    } else if (textWindowOpen) {
        plan.cancelTextWindow = true;
    }
    // Decided apart from the chain above, so the pad can close along with one of the windows.
    plan.destroyTransportPad = transportPadOpen;
    return plan;
}

} // namespace orbanex
