#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <optional>

namespace simunit {

// The six status bytes and the reply text of the console's 'A' reply.
struct UnitStatus {
    static constexpr quint32 kNoKey = 0xFFFFFF;
    static constexpr quint8 kNothingAsked = 255;
    static constexpr quint8 kWindowOpen = 1;

    std::array<quint8, 3> keyBytes{0xFF, 0xFF, 0xFF};
    quint8 requestState = kNothingAsked;
    quint8 choice = 255;
    quint8 menuLoaded = 255;
    QByteArray replyText;

    quint32 keyCode() const { return quint32(keyBytes[0]) << 16 | quint32(keyBytes[1]) << 8 | keyBytes[2]; }
    bool hasKey() const { return keyCode() != kNoKey; }
    bool isTransportKey() const { return keyBytes[0] == 0xFE; }
    // The window the unit asked for was answered (done, first or second answer).
    bool requestAnswered() const { return requestState >= 2 && requestState <= 4; }

    // The data of an 'A' reply: six bytes, an optional text, then '^'.
    static std::optional<UnitStatus> parse(QByteArrayView data);

    bool operator==(const UnitStatus &) const = default;
};

} // namespace simunit
