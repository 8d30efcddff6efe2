#include "services/ServiceRules.h"

#include "session/StatusBytes.h"

namespace orbanex {

namespace {

constexpr std::array<RequestRule, 11> kRequestTable{{
    {'y', RequestSlot::MessageBox, true, 1, 3, 4},
    {'k', RequestSlot::MessageBox, true, 2, 2, 4},
    {'q', RequestSlot::MessageBox, true, 6, 3, 4},
    {'t', RequestSlot::MessageBox, false, 3, 0, 0},
    {'w', RequestSlot::MessageBox, false, 4, 0, 0},
    {'p', RequestSlot::MessageBox, false, 5, 0, 0},
    {'l', RequestSlot::ListWindow, true, 0, 2, 4},
    {'n', RequestSlot::TextWindow, true, 0, 2, 4},
    {'o', RequestSlot::FileDialog, true, 0, 2, 4},
    {'s', RequestSlot::FileDialog, true, 0, 2, 4},
    {'a', RequestSlot::TransportPad, false, 0, 0, 0},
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
