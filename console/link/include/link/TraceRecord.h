#pragma once

#include "link/FrameCodec.h"

#include <QByteArray>

namespace orbanex {

// The reply being built and last sent. A letter the dispatcher does not know is
// answered with the previous reply again; before any reply was built that is this
// start value, a plain acknowledgement 'K'.
struct ReplyFrame {
    std::uint8_t replyCommand = 'K';
    std::uint8_t replyFlag = 1;
    int replyLength = 0;
    std::array<std::uint8_t, kFrameBufferBytes> replyData{};

    std::span<const std::uint8_t> data() const { return {replyData.data(), std::size_t(replyLength)}; }
};

// One record of the traffic trace: the received frame and its reply, each as
// upper-case hexadecimal and then as the raw data bytes, CR LF separated. The record
// replaces what `record` held and keeps its storage, so a trace formats every record
// in one buffer.
void formatTraceRecord(QByteArray &record, const ReceivedFrame &received, const ReplyFrame &reply, std::uint8_t txSum);

} // namespace orbanex
