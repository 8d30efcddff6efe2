/*
 * Builds and parses the link's frames, with one checksum function for both directions so that they
 * agree on the bytes covered. The two encoders lay out the same bytes and differ in container and
 * data limit. readFrame takes bytes from a ByteSource and gives up at the first that is missing or
 * breaks the format; nothing is remembered between calls.
 */
#include "link/FrameCodec.h"

#include <algorithm>

namespace orbanex {

std::uint8_t frameChecksum(std::uint8_t lengthByte, std::uint8_t command, std::uint8_t flag,
                           std::span<const std::uint8_t> data)
{
    unsigned sum = unsigned(lengthByte) + command + flag;
    for (std::uint8_t byte : data)
        sum += byte;
    // Only the low 8 bits of the total count: 02 + 4B + 01 gives 4E, while a total of 0x155 gives
    // 55.
    return std::uint8_t(sum & 0xFF);
}

int encodeFrame(std::uint8_t command, std::uint8_t flag, std::span<const std::uint8_t> data, FrameBytes &out)
{
    // At the limit of 246 data bytes the length byte is 248 and the frame takes 252 bytes, filling
    // `out` exactly.
    if (data.size() > std::size_t(kMaxTxDataBytes))
        return 0;
    const auto count = int(data.size());
    const auto lengthByte = std::uint8_t(count + 2);
    out[0] = kFrameStart;
    out[1] = kFrameStart2;
    out[2] = lengthByte;
    out[3] = command;
    out[4] = flag;
    std::copy(data.begin(), data.end(), out.begin() + 5);
    out[5 + count] = frameChecksum(lengthByte, command, flag, data);
    return count + 6;
}

std::vector<std::uint8_t> encodeFrame(std::uint8_t command, std::uint8_t flag, std::span<const std::uint8_t> data)
{
    if (data.size() > std::size_t(kMaxRxDataBytes))
        return {};
    // At most 249 + 2 = 251, so the cast to a byte loses nothing.
    const auto lengthByte = std::uint8_t(data.size() + 2);
    std::vector<std::uint8_t> frame{kFrameStart, kFrameStart2, lengthByte, command, flag};
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(frameChecksum(lengthByte, command, flag, data));
    return frame;
}

FrameError readFrame(ByteSource &source, ReceivedFrame &frame)
{
    std::uint8_t byte = 0;
    if (!source.readByte(byte))
        return FrameError::NoByte;
    if (byte != kFrameStart)
        return FrameError::BadStart;
    if (!source.readByte(byte))
        return FrameError::NoByte;
    if (byte != kFrameStart2)
        return FrameError::BadStart;
    std::uint8_t lengthByte = 0;
    if (!source.readByte(lengthByte))
        return FrameError::NoByte;
    // Must come before the body is read: 251 makes the loop store 252 bytes, just filling the
    // buffer, and a value below 2 would make dataLength negative.
    if (lengthByte < kMinLengthByte || lengthByte > kMaxLengthByte)
        return FrameError::BadLength;

    std::array<std::uint8_t, kFrameBufferBytes> buffer{};
    const int toRead = lengthByte + 1; // command, flag, data, checksum
    for (int i = 0; i < toRead; ++i) {
        if (!source.readByte(buffer[std::size_t(i)]))
            return FrameError::NoByte;
    }
    const int dataLength = lengthByte - 2;
    frame.rxCommand = buffer[0];
    frame.rxFlag = buffer[1];
    std::copy_n(buffer.begin() + 2, dataLength, frame.rxData.begin());
    const std::span<const std::uint8_t> data(buffer.data() + 2, std::size_t(dataLength));
    const std::uint8_t sum = frameChecksum(lengthByte, frame.rxCommand, frame.rxFlag, data);
    if (sum != buffer[std::size_t(toRead - 1)])
        return FrameError::BadChecksum;
    // Set only for a good frame. After a bad checksum these two keep their earlier values,
    // although command, flag and data are already overwritten.
    frame.rxSum = sum;
    frame.rxLength = dataLength;
    return FrameError::None;
}

} // namespace orbanex
