#include "link/TraceRecord.h"

#include <cstdio>

namespace orbanex {

namespace {

template <typename... Args>
void appendFormatted(QByteArray &out, const char *format, Args... args)
{
    char scratch[64];
    const int size = std::snprintf(scratch, sizeof scratch, format, args...);
    out.append(scratch, size);
}

void appendHalf(QByteArray &out, int lengthByte, std::uint8_t command, std::uint8_t flag,
                std::span<const std::uint8_t> data, std::uint8_t sum)
{
    appendFormatted(out, "0x%02X,0x%02X,0x%02X", unsigned(lengthByte & 0xFF), unsigned(command), unsigned(flag));
    out += " - ";
    for (std::uint8_t byte : data)
        appendFormatted(out, "0x%02X,", unsigned(byte));
    out += " - ";
    appendFormatted(out, "0x%02X,", unsigned(sum));
    appendFormatted(out, "\r\n\t%d,%c,%d,", lengthByte, char(command), int(flag));
    out.append(reinterpret_cast<const char *>(data.data()), qsizetype(data.size()));
}

} // namespace

QByteArray formatTraceRecord(const ReceivedFrame &received, const ReplyFrame &reply, std::uint8_t txSum)
{
    QByteArray out;
    out.reserve(2200);
    out += "RX - ";
    appendHalf(out, received.rxLength + 2, received.rxCommand, received.rxFlag, received.data(), received.rxSum);
    out += "\r\nTX - ";
    appendHalf(out, reply.replyLength + 2, reply.replyCommand, reply.replyFlag, reply.data(), txSum);
    out += "\r\n";
    return out;
}

} // namespace orbanex
