#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <chrono>
#include <optional>

namespace simunit {

// The unit's end of the serial line: bytes out, one byte in with a bounded wait.
// The pseudo-terminal master implements it; tests may put a fake behind it.
class UnitLine {
public:
    virtual ~UnitLine() = default;
    // Writes all bytes in order within a bounded time; false when the line refused.
    virtual bool write(QByteArrayView bytes) = 0;
    // The next byte, or nothing when none came within timeoutMs or the line is down.
    virtual std::optional<quint8> readByte(int timeoutMs) = 0;
    // Drops bytes that arrived and were not read yet.
    virtual void discardInput() = 0;
};

} // namespace simunit
