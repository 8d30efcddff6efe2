#include "services/ServiceRules.h"

#include "session/StatusBytes.h"

namespace orbanex {

namespace {

constexpr auto kFirst = RequestState::FirstAnswer;
constexpr auto kDone = RequestState::Done;
constexpr auto kCancelled = RequestState::Cancelled;

constexpr std::array<RequestRule, 11> kRequestTable{{
    {'y', RequestSlot::MessageBox, true, 1, kFirst, kCancelled},
    {'k', RequestSlot::MessageBox, true, 2, kDone, kCancelled},
    {'q', RequestSlot::MessageBox, true, 6, kFirst, kCancelled},
    {'t', RequestSlot::MessageBox, false, 3, {}, {}},
    {'w', RequestSlot::MessageBox, false, 4, {}, {}},
    {'p', RequestSlot::MessageBox, false, 5, {}, {}},
    {'l', RequestSlot::ListWindow, true, 0, kDone, kCancelled},
    {'n', RequestSlot::TextWindow, true, 0, kDone, kCancelled},
    {'o', RequestSlot::FileDialog, true, 0, kDone, kCancelled},
    {'s', RequestSlot::FileDialog, true, 0, kDone, kCancelled},
    {'a', RequestSlot::TransportPad, false, 0, {}, {}},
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

ClosePlan closePlan(int requestLetter, bool messageBoxOpen, bool listWindowOpen, bool textWindowOpen,
                    bool transportPadOpen)
{
    ClosePlan plan;
    if (messageBoxOpen) {
        // Only the boxes that wait for no answer are closed; a question, notice or
        // source choice stays for the user even when the unit gives up on it.
        const std::optional<RequestRule> rule = requestRule(requestLetter);
        plan.destroyMessageBox = rule && rule->slot == RequestSlot::MessageBox && !rule->modal;
    } else if (listWindowOpen) {
        plan.cancelListWindow = true;
    } else if (textWindowOpen) {
        plan.cancelTextWindow = true;
    }
    plan.destroyTransportPad = transportPadOpen;
    return plan;
}

std::array<std::uint8_t, 3> autoKeyBytes(std::uint32_t autoKey)
{
    const auto sent = [](std::uint32_t byte) { return byte == 0 ? kNone : std::uint8_t(byte); };
    return {sent((autoKey >> 16) & 0xFF), sent((autoKey >> 8) & 0xFF), sent(autoKey & 0xFF)};
}

std::array<std::uint8_t, 3> transportKeyBytes(int code)
{
    const auto key = std::uint8_t(code);
    return {key == kTransportStopCode ? kNone : std::uint8_t(254), key, kNone};
}

} // namespace orbanex
