#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace orbanex {

// A frame on the wire: 00 0A, length L (command + flag + data), command, flag,
// L - 2 data bytes, checksum (L + command + flag + data) mod 256. No escaping.
inline constexpr std::uint8_t kFrameStart = 0x00;
inline constexpr std::uint8_t kFrameStart2 = 0x0A;
inline constexpr int kFrameBufferBytes = 252;                 // receive and send buffers
inline constexpr int kMinLengthByte = 2;                      // command and flag are always there
inline constexpr int kMaxLengthByte = kFrameBufferBytes - 1;  // L + 1 bytes must fit the buffer
inline constexpr int kMaxRxDataBytes = kMaxLengthByte - 2;    // 249
inline constexpr int kMaxTxDataBytes = kFrameBufferBytes - 6; // 246
inline constexpr int kByteTimeoutMs = 500;

// One byte at a time with a bounded wait; implemented by the serial port, by a
// pseudo-terminal's master side and by in-memory fakes in tests.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Waits at most the source's per-byte timeout; false when no byte came.
    virtual bool readByte(std::uint8_t &byte) = 0;
};

// The fields of the last received frame.
struct ReceivedFrame {
    std::uint8_t rxCommand = 0;
    std::uint8_t rxFlag = 0;
    int rxLength = 0; // data bytes, L - 2
    std::array<std::uint8_t, kMaxRxDataBytes + 1> rxData{};
    std::uint8_t rxSum = 0;

    std::span<const std::uint8_t> data() const { return {rxData.data(), std::size_t(rxLength)}; }
};

enum class FrameError {
    None,
    NoByte,    // a read timed out (or the source failed)
    BadStart,  // first byte not 00 or second not 0A
    BadLength, // length byte below 2 or above 251
    BadChecksum,
};

std::uint8_t frameChecksum(std::uint8_t lengthByte, std::uint8_t command, std::uint8_t flag,
                           std::span<const std::uint8_t> data);

using FrameBytes = std::array<std::uint8_t, kFrameBufferBytes>;

// Lays out a whole frame in `out`. Returns its size (data.size() + 6), or 0 when
// the data exceeds kMaxTxDataBytes (nothing is written then).
int encodeFrame(std::uint8_t command, std::uint8_t flag, std::span<const std::uint8_t> data, FrameBytes &out);
// Any frame the format allows (up to 249 data bytes, as the unit may send), as a byte
// vector; empty when the data is longer.
std::vector<std::uint8_t> encodeFrame(std::uint8_t command, std::uint8_t flag, std::span<const std::uint8_t> data);

// Reads one frame, one byte per read. A bad start byte, a missing byte or a bad
// checksum fails with the consumed bytes gone: the next call starts afresh and
// falls back into step at the next 00 0A. A length byte below 2 or above 251 fails
// right after that byte, leaving the rest of the frame unread: the bytes that follow
// may well be the next good frame when the length byte itself was the damage, so
// they are not drained. On failure `frame` may hold parts of the damaged frame.
FrameError readFrame(ByteSource &source, ReceivedFrame &frame);

} // namespace orbanex
