/*
 * Formats one exchange as text in the caller's byte array: the received frame and then its reply
 * go through the same layout function, and its helpers append to that one array.
 */
#include "link/TraceRecord.h"

#include <cstdio>

namespace orbanex {

namespace {

template <typename... Args>
void appendFormatted(QByteArray &out, const char *format, Args... args)
{
    char scratch[64];
    const int size = std::snprintf(scratch, sizeof scratch, format, args...);
    // Appending by length keeps a zero byte that %c may print. The text must stay under 64
    // characters, since snprintf returns the untruncated length.
    out.append(scratch, size);
}

// "0xAB," without a formatted print: a frame's data takes one per byte.
void appendHexByte(QByteArray &out, std::uint8_t byte)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const char text[] = {'0', 'x', kDigits[byte >> 4], kDigits[byte & 0xF], ','};
    out.append(text, sizeof text);
}

// The frame 00 0A 02 53 00 55 gives "0x02,0x53,0x00 -  - 0x55," and, on a new line after a tab,
// "2,S,0,"; raw data would follow there.
void appendHalf(QByteArray &out, int lengthByte, std::uint8_t command, std::uint8_t flag,
                std::span<const std::uint8_t> data, std::uint8_t sum)
{
    appendFormatted(out, "0x%02X,0x%02X,0x%02X", unsigned(lengthByte & 0xFF), unsigned(command), unsigned(flag));
    out += " - ";
    for (std::uint8_t byte : data)
        appendHexByte(out, byte);
    out += " - ";
    appendHexByte(out, sum);
    appendFormatted(out, "\r\n\t%d,%c,%d,", lengthByte, char(command), int(flag));
    out.append(reinterpret_cast<const char *>(data.data()), qsizetype(data.size()));
}

} // namespace

void formatTraceRecord(QByteArray &record, const ReceivedFrame &received, const ReplyFrame &reply, std::uint8_t txSum)
{
    // Unlike clear(), this does not give the storage back.
    record.resize(0);
    record.reserve(2200);
    record += "RX - ";
    appendHalf(record, received.rxLength + 2, received.rxCommand, received.rxFlag, received.data(), received.rxSum);
    record += "\r\nTX - ";
    appendHalf(record, reply.replyLength + 2, reply.replyCommand, reply.replyFlag, reply.data(), txSum);
    record += "\r\n";
}

} // namespace orbanex
