/*
 * Drives a DeviceSession in tests without a real device. Frames are encoded, fed to a MemoryPort
 * and served by one PollOnce() call on the test's thread; the reply is decoded from the bytes
 * written. start() comes first where a test needs a running session with a known reply size.
 */
#pragma once

#include "session/DeviceSession.h"
#include "testing/DequeByteSource.h"
#include "testing/MemoryPort.h"
#include "testing/RecordingEventSink.h"
#include "testing/SessionTestAccess.h"

#include <QMetaType>

#include <cstring>
#include <optional>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

struct Frame {
    char letter = 0;
    int flag = 0;
    Bytes data;
};
using Frames = std::vector<Frame>;
using Records = std::vector<orbanex::RecordingEventSink::Record>;
Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(Frames)
Q_DECLARE_METATYPE(Records)

inline Bytes bytesOf(const char *text)
{
    // Stops at the first zero byte, so data with 0x00 in it has to be given as a byte list.
    return Bytes(text, text + std::strlen(text));
}

inline Bytes operator+(Bytes a, const Bytes &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A session on an in-memory port with a recording event receiver. exchange() puts one
// frame on the line, runs one poll step (PollOnce: no reader runs) and decodes what the
// session answered.
struct SessionFixture {
    struct Reply {
        char letter = 0;
        Bytes data;
    };

    explicit SessionFixture(bool withReceiver = true)
    {
        auto owned = std::make_unique<orbanex::MemoryPort>();
        port = owned.get();
        // The session owns the port; the port member only borrows it and dangles once the session
        // is reset.
        session = std::make_unique<orbanex::DeviceSession>(std::move(owned));
        session->OpenDevice("/dev/memory");
        if (withReceiver)
            session->setNotifyWindow(&events);
    }

    std::optional<Reply> exchange(char letter, int flag = 0, const Bytes &data = {})
    {
        return exchangeRaw(orbanex::encodeFrame(std::uint8_t(letter), std::uint8_t(flag), data));
    }
    std::optional<Reply> exchange(const Frame &frame) { return exchange(frame.letter, frame.flag, frame.data); }

    std::optional<Reply> exchangeRaw(const Bytes &bytes)
    {
        port->feed(bytes);
        session->PollOnce();
        const Bytes written = port->takeWritten();
        if (written.empty())
            return std::nullopt;
        orbanex::DequeByteSource source(written);
        orbanex::ReceivedFrame frame;
        // A reply counts only if it decodes, has flag 1 and leaves no bytes over; otherwise the
        // raw bytes come back under '?'.
        if (orbanex::readFrame(source, frame) != orbanex::FrameError::None || frame.rxFlag != 1 || source.left() != 0)
            return Reply{'?', written};
        return Reply{char(frame.rxCommand), Bytes(frame.data().begin(), frame.data().end())};
    }

    // Opening frame with the reply size, then 'S' to start the session.
    void start(int maxReply = orbanex::kDefaultMaxReply)
    {
        // The size travels in one byte, so maxReply has to be 0 to 255.
        exchange('H', 0, Bytes{std::uint8_t(maxReply)});
        exchange('S');
        events.take();
    }

    orbanex::RecordingEventSink events; // declared first: outlives the session
    orbanex::MemoryPort *port = nullptr;
    std::unique_ptr<orbanex::DeviceSession> session;
};

// Three key code bytes, request state, choice and menu flag, all unset, then the '^' that ends an
// empty text.
inline const Bytes kIdleStatus{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, '^'};
