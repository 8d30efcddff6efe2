#pragma once

#include "simunit/MenuDescription.h"
#include "simunit/UnitLine.h"
#include "simunit/UnitStatus.h"

#include "link/FrameCodec.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QList>

#include <optional>

namespace simunit {

struct Frame {
    quint8 command = 0;
    quint8 flag = 0;
    QByteArray data;
};

// One thing the unit put on the line and what came back for it.
struct Exchange {
    Frame sent;           // command 0 for noise written as raw bytes
    QByteArray sentBytes; // exactly what was written
    bool written = false;
    std::optional<Frame> reply; // the decoded reply frame, if a good one came
    QByteArray replyBytes;      // every byte read while waiting for the reply
    orbanex::FrameError replyError = orbanex::FrameError::NoByte;
    qint64 writtenNs = 0;        // steady clock when the write call returned
    qint64 firstReplyByteNs = 0; // steady clock when the first reply byte was read; 0 if none

    bool answeredWith(char command) const { return reply && reply->command == quint8(command); }
};

// A file pulled from the console with 'G' and 'F'.
struct PulledFile {
    QByteArray name; // as the 'N' reply gave it ("" when the reply was '^' alone)
    qint64 declaredSize = -1;
    QByteArray bytes;
    QList<int> chunkSizes; // data bytes of every 'I' reply, the closing empty one included
    bool complete = false; // the empty 'I' came
};

// The handheld unit's side of the protocol over a UnitLine. Every call writes one
// frame (or noise) and waits a bounded time for the console's reply; every exchange
// is kept in the journal with its raw bytes, so tests can assert on what went over
// the wire. The unit's frames carry at most kMaxFrameData bytes, the most the
// console's receive buffer takes.
class SimulatedUnit {
public:
    static constexpr int kMaxFrameData = orbanex::kMaxRxDataBytes;
    static constexpr int kDefaultReplyTimeoutMs = 1000;

    explicit SimulatedUnit(UnitLine &line);

    void setReplyTimeout(int ms) { m_replyTimeoutMs = ms; }
    // Journal keeping can be switched off for long runs such as benchmarks.
    void setJournalling(bool on) { m_journalling = on; }
    const QList<Exchange> &journal() const { return m_journal; }
    void clearJournal() { m_journal.clear(); }
    const Exchange &last() const { return m_last; }

    // Sends one frame and waits for its reply (timeoutMs < 0: the reply timeout).
    // Data beyond kMaxFrameData is cut off.
    const Exchange &exchange(char command, quint8 flag = 0, QByteArrayView data = {}, int timeoutMs = -1);

    // Noise: raw bytes, then a quiet wait of quietMs in which any reply is recorded.
    // The wait lets the console's reader run out of its per-byte timeout, as a real
    // unit waiting in vain for a reply would.
    const Exchange &sendNoise(QByteArrayView bytes, int quietMs);
    // A well-formed frame whose checksum byte is off by one.
    const Exchange &sendWrongChecksum(char command, quint8 flag, QByteArrayView data, int quietMs);
    // 00 0A, the length byte as given (such as 0xFF), then the rest.
    const Exchange &sendBadLength(quint8 lengthByte, QByteArrayView rest, int quietMs);

    static QByteArray encode(char command, quint8 flag, QByteArrayView data);

    enum class HelloResult { Answered, SessionRunning, NoAnswer };
    // 'H' with the reply size; 'H' back opens the session, 'A' back means the console
    // has served this unit before (a reconnection) and keeps its earlier size.
    HelloResult hello(quint8 maxReply);

    std::optional<UnitStatus> status(); // 'S'
    // The description in 'C' frames of at most frameData bytes, flag 1 on the last.
    bool uploadMenu(const MenuDescription &menu, int frameData);
    bool takeKey();                                                                             // 'Y'
    bool showPage(quint16 pageId);                                                              // 'J'
    std::optional<UnitStatus> sendData(quint8 first, quint8 last, const QByteArrayList &texts); // 'D'
    bool sendText(quint8 elementId, QByteArrayView text, int frameData = kMaxFrameData);        // 'T'
    bool sendList(quint8 listId, const QByteArrayList &lines, int frameData = kMaxFrameData);   // 'L'
    std::optional<UnitStatus> sendProgress(quint8 elementId, int total, int position);          // 'P'
    std::optional<QByteArray> readBack(quint8 firstId, quint8 lastId);                          // 'R' -> 'O' data
    bool report(QByteArrayView codes, int timeoutMs);                                           // 'W', a 0 is appended

    bool request(char letter, QByteArrayView text); // 'B'
    bool repeatRequest();                           // 'X'
    bool closeRequest();                            // 'Z'
    // Polls 'S' every pollMs until the window the unit asked for was answered or
    // timeoutMs ran out. When the console shows no window at all (the state stays
    // "nothing asked" for unopenedMs), gives up early. Returns the last status.
    std::optional<UnitStatus> awaitAnswer(int timeoutMs, int pollMs, int unopenedMs);

    // 'N' with the name and size, then 'E' frames of at most frameData bytes
    // (flag 2 on the first, 0 on the others).
    bool pushFile(QByteArrayView name, QByteArrayView bytes, int frameData = kMaxFrameData);
    // 'G', then 'F' until the empty 'I' (at most enough requests for the file buffer).
    PulledFile pullFile();
    // pushFile, request 's' with the filter, wait for the answer, 'Z'.
    std::optional<UnitStatus> storeFile(QByteArrayView name, QByteArrayView bytes, QByteArrayView filter,
                                        int answerTimeoutMs, int frameData = kMaxFrameData);
    // Request 'o' with the filter, wait for the answer, 'Z', and pull the file when
    // the console read one (state 2).
    std::optional<PulledFile> fetchFile(QByteArrayView filter, int answerTimeoutMs);

private:
    const Exchange &transmit(Frame sent, QByteArray bytes, int timeoutMs);
    bool acknowledged(char command, quint8 flag, QByteArrayView data);
    std::optional<UnitStatus> statusFrom(const Exchange &exchange) const;

    UnitLine &m_line;
    int m_replyTimeoutMs = kDefaultReplyTimeoutMs;
    bool m_journalling = true;
    bool m_lineDirty = false;
    Exchange m_last;
    QList<Exchange> m_journal;
};

} // namespace simunit
