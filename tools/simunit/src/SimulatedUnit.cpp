/*
 * Plays the unit's side of a command and reply protocol towards the console. Operations build a
 * command letter, a flag and data, and pass through exchange() to transmit(), which writes the
 * bytes, reads one reply frame and records both in m_last; the deliberately malformed sends reach
 * transmit() through sendNoise(). The reply's letter then decides the result. Returned Exchange
 * references point at m_last, so they hold only until the next transmission. Multi-step operations
 * such as storeFile() and fetchFile() depend on their order of calls.
 */
#include "simunit/SimulatedUnit.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <thread>
#include <vector>

namespace simunit {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFileBufferBytes = 393216;
constexpr int kPollGapMs = 200;
constexpr int kNoWindowGraceMs = 3000;

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

std::span<const std::uint8_t> bytesOf(QByteArrayView data)
{
    return {reinterpret_cast<const std::uint8_t *>(data.data()), std::size_t(data.size())};
}

// Feeds the shared frame reader from the unit's line: the first byte may take the
// whole reply timeout, every further byte the console's per-byte timeout. Every
// byte read is recorded, and the moment the first one arrived.
class RecordingSource final : public orbanex::ByteSource {
public:
    RecordingSource(UnitLine &line, int firstByteTimeoutMs, Exchange &exchange)
        : m_line(line), m_firstByteTimeoutMs(firstByteTimeoutMs), m_exchange(exchange)
    {
    }

    bool readByte(std::uint8_t &byte) override
    {
        // The exchange must start with empty replyBytes, since that is what selects the long
        // timeout and the time stamp for the first byte.
        const bool first = m_exchange.replyBytes.isEmpty();
        const auto got = m_line.readByte(first ? m_firstByteTimeoutMs : orbanex::kByteTimeoutMs);
        if (!got)
            return false;
        if (first)
            m_exchange.firstReplyByteNs = nowNs();
        m_exchange.replyBytes.append(char(*got));
        byte = *got;
        return true;
    }

private:
    UnitLine &m_line;
    int m_firstByteTimeoutMs;
    Exchange &m_exchange;
};

QByteArray payload(quint8 first, QByteArrayView rest)
{
    QByteArray data;
    data.append(char(first));
    data.append(rest);
    return data;
}

} // namespace

SimulatedUnit::SimulatedUnit(UnitLine &line) : m_line(line) {}

QByteArray SimulatedUnit::encode(char command, quint8 flag, QByteArrayView data)
{
    const std::vector<std::uint8_t> frame = orbanex::encodeFrame(std::uint8_t(command), flag, bytesOf(data));
    return QByteArray(reinterpret_cast<const char *>(frame.data()), qsizetype(frame.size()));
}

// Only bytes goes out on the line; sent is kept for the record. A negative timeoutMs selects
// m_replyTimeoutMs, while 0 is used as given.
const Exchange &SimulatedUnit::transmit(Frame sent, QByteArray bytes, int timeoutMs)
{
    // A reply that came too late or broken would be taken for the next one.
    if (m_lineDirty)
        m_line.discardInput();

    Exchange exchange;
    exchange.sent = std::move(sent);
    exchange.sentBytes = std::move(bytes);
    exchange.written = m_line.write(exchange.sentBytes);
    exchange.writtenNs = nowNs();
    if (exchange.written) {
        RecordingSource source(m_line, timeoutMs < 0 ? m_replyTimeoutMs : timeoutMs, exchange);
        orbanex::ReceivedFrame frame;
        exchange.replyError = orbanex::readFrame(source, frame);
        if (exchange.replyError == orbanex::FrameError::None) {
            const auto data = frame.data();
            exchange.reply = Frame{frame.rxCommand, frame.rxFlag,
                                   QByteArray(reinterpret_cast<const char *>(data.data()), qsizetype(data.size()))};
        }
    }
    // Set after a failed write, a missing reply or a broken one, and cleared by a valid frame. It
    // must be computed before exchange is moved into m_last.
    m_lineDirty = !exchange.reply;
    m_last = std::move(exchange);
    if (m_journalling)
        m_journal.append(m_last);
    return m_last;
}

const Exchange &SimulatedUnit::exchange(char command, quint8 flag, QByteArrayView data, int timeoutMs)
{
    // Data beyond kMaxFrameData is cut without notice, so longer content has to be split by the
    // caller.
    if (data.size() > kMaxFrameData)
        data = data.first(kMaxFrameData);
    return transmit(Frame{quint8(command), flag, data.toByteArray()}, encode(command, flag, data), timeoutMs);
}

// Records an empty Frame as sent, because the bytes need not form one. quietMs is how long to wait
// for a first reply byte; if none comes, the line is marked dirty and the next transmission
// discards input first.
const Exchange &SimulatedUnit::sendNoise(QByteArrayView bytes, int quietMs)
{
    return transmit(Frame{}, bytes.toByteArray(), quietMs);
}

const Exchange &SimulatedUnit::sendWrongChecksum(char command, quint8 flag, QByteArrayView data, int quietMs)
{
    QByteArray bytes = encode(command, flag, data);
    // Adding one modulo 256 always changes the last byte, even 0xFF, which becomes 0x00.
    bytes.back() = char(quint8(bytes.back()) + 1);
    return sendNoise(bytes, quietMs);
}

const Exchange &SimulatedUnit::sendBadLength(quint8 lengthByte, QByteArrayView rest, int quietMs)
{
    // The explicit size is needed because the literal starts with a zero byte; without it the
    // array would be empty. lengthByte is sent as given and is not checked against rest.
    QByteArray bytes("\x00\x0A", 2);
    bytes.append(char(lengthByte));
    bytes.append(rest);
    return sendNoise(bytes, quietMs);
}

bool SimulatedUnit::acknowledged(char command, quint8 flag, QByteArrayView data)
{
    return exchange(command, flag, data).answeredWith('K');
}

// Gives no status unless the reply is an 'A' frame; its data is then left to UnitStatus::parse().
std::optional<UnitStatus> SimulatedUnit::statusFrom(const Exchange &exchange) const
{
    if (!exchange.answeredWith('A'))
        return std::nullopt;
    return UnitStatus::parse(exchange.reply->data);
}

// An 'A' reply to 'H' is taken as a session already running. Any other letter, like silence or a
// broken frame, counts as NoAnswer.
SimulatedUnit::HelloResult SimulatedUnit::hello(quint8 maxReply)
{
    const Exchange &reply = exchange('H', 1, QByteArray(1, char(maxReply)));
    if (reply.answeredWith('H'))
        return HelloResult::Answered;
    if (reply.answeredWith('A'))
        return HelloResult::SessionRunning;
    return HelloResult::NoAnswer;
}

std::optional<UnitStatus> SimulatedUnit::status()
{
    return statusFrom(exchange('S', 0));
}

// Each frame must be acknowledged before the next is sent, and only the last carries flag 1. The
// first refusal ends the upload, and an empty menu sends nothing and returns false.
bool SimulatedUnit::uploadMenu(const MenuDescription &menu, int frameData)
{
    const QByteArrayList frames = menu.frames(std::clamp(frameData, 1, kMaxFrameData));
    for (qsizetype i = 0; i < frames.size(); ++i) {
        if (!acknowledged('C', i + 1 == frames.size() ? 1 : 0, frames[i]))
            return false;
    }
    return !frames.isEmpty();
}

bool SimulatedUnit::takeKey()
{
    return acknowledged('Y', 1, {});
}

bool SimulatedUnit::showPage(quint16 pageId)
{
    // High byte first, the same order MenuDescription::page() writes, so both name the same page.
    const char id[2] = {char(pageId >> 8), char(pageId & 0xFF)};
    return acknowledged('J', 1, QByteArrayView(id, 2));
}

// Ids 3 to 5 with texts a, b and c give the bytes 03 05 followed by "a|b|c^". This goes out as a
// single frame, so everything including the '^' must fit in kMaxFrameData.
std::optional<UnitStatus> SimulatedUnit::sendData(quint8 first, quint8 last, const QByteArrayList &texts)
{
    QByteArray data;
    data.append(char(first));
    data.append(char(last));
    data.append(texts.join('|'));
    data.append('^');
    return statusFrom(exchange('D', 1, data));
}

namespace {

// Content that may span several frames: flag 0 on all but the last, flag 1 on it.
QByteArrayList split(const QByteArray &content, int frameData)
{
    QByteArrayList frames;
    // Keeps the step between 1 and the frame limit, so the loop advances and exchange() has
    // nothing to cut off.
    const int step = std::clamp(frameData, 1, SimulatedUnit::kMaxFrameData);
    for (qsizetype at = 0; at < content.size(); at += step)
        frames.append(content.mid(at, step));
    return frames;
}

} // namespace

// The id byte and closing '^' are part of the content, so even an empty text yields a frame. Ten
// bytes of content at frameData 4 go out as 4, 4 and 2 with flags 0, 0 and 1.
bool SimulatedUnit::sendText(quint8 elementId, QByteArrayView text, int frameData)
{
    QByteArray content = payload(elementId, text);
    content.append('^');
    const QByteArrayList frames = split(content, frameData);
    for (qsizetype i = 0; i < frames.size(); ++i) {
        if (!acknowledged('T', i + 1 == frames.size() ? 1 : 0, frames[i]))
            return false;
    }
    return true;
}

// Same framing as sendText(), with the lines joined by '|'. The id is sent once, at the start of
// the content, not in every frame.
bool SimulatedUnit::sendList(quint8 listId, const QByteArrayList &lines, int frameData)
{
    QByteArray content = payload(listId, lines.join('|'));
    content.append('^');
    const QByteArrayList frames = split(content, frameData);
    for (qsizetype i = 0; i < frames.size(); ++i) {
        if (!acknowledged('L', i + 1 == frames.size() ? 1 : 0, frames[i]))
            return false;
    }
    return true;
}

// Both numbers are sent as decimal text, each followed by '|': total 200 and position 50 give the
// id byte and "200|50|".
std::optional<UnitStatus> SimulatedUnit::sendProgress(quint8 elementId, int total, int position)
{
    QByteArray data = payload(elementId, QByteArray::number(total));
    data.append('|');
    data.append(QByteArray::number(position));
    data.append('|');
    return statusFrom(exchange('P', 1, data));
}

// Returns the data of an 'O' reply unparsed; any other outcome gives no value.
std::optional<QByteArray> SimulatedUnit::readBack(quint8 firstId, quint8 lastId)
{
    const char ids[2] = {char(firstId), char(lastId)};
    const Exchange &reply = exchange('R', 1, QByteArrayView(ids, 2));
    if (!reply.answeredWith('O'))
        return std::nullopt;
    return reply.reply->data;
}

// The codes are closed with a zero byte rather than '^', and the caller sets the reply timeout for
// this command.
bool SimulatedUnit::report(QByteArrayView codes, int timeoutMs)
{
    QByteArray data = codes.toByteArray();
    data.append('\0');
    return exchange('W', 1, data, timeoutMs).answeredWith('K');
}

bool SimulatedUnit::request(char letter, QByteArrayView text)
{
    QByteArray data = payload(quint8(letter), text);
    data.append('^');
    return acknowledged('B', 1, data);
}

bool SimulatedUnit::repeatRequest()
{
    return acknowledged('X', 1, {});
}

bool SimulatedUnit::closeRequest()
{
    return acknowledged('Z', 1, {});
}

// Polls until the request is answered, the deadline passes, or no window was seen open within
// unopenedMs. It returns the last status that could be read, which may be unanswered or absent, so
// callers must check it. Time is checked only between polls, so a call can outlast timeoutMs by a
// pause and a status exchange.
std::optional<UnitStatus> SimulatedUnit::awaitAnswer(int timeoutMs, int pollMs, int unopenedMs)
{
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::milliseconds(timeoutMs);
    bool seenOpen = false;
    std::optional<UnitStatus> latest;
    for (;;) {
        if (const auto polled = status()) {
            latest = polled;
            if (polled->requestAnswered())
                return latest;
            // Remembered across polls: once the window was seen open, only timeoutMs limits the
            // wait.
            seenOpen = seenOpen || polled->requestState == UnitStatus::kWindowOpen;
        }
        const auto now = Clock::now();
        if (now >= deadline || (!seenOpen && now - start >= std::chrono::milliseconds(unopenedMs)))
            return latest;
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
}

// Announces name and size first, as in "a.txt|5^", and sends content only if that is acknowledged.
// A false result can come after part of the content was already delivered.
bool SimulatedUnit::pushFile(QByteArrayView name, QByteArrayView bytes, int frameData)
{
    QByteArray announce = name.toByteArray();
    announce.append('|');
    announce.append(QByteArray::number(bytes.size()));
    announce.append('^');
    if (!acknowledged('N', 1, announce))
        return false;
    const int step = std::clamp(frameData, 1, kMaxFrameData);
    qsizetype at = 0;
    // The body runs at least once, so an empty file still sends one empty 'E' frame. Flag 2 marks
    // the first chunk and 0 the others: 250 bytes at 100 go out as 100, 100 and 50 with flags 2, 0
    // and 0.
    do {
        const QByteArrayView chunk = bytes.sliced(at, std::min<qsizetype>(step, bytes.size() - at));
        if (!acknowledged('E', at == 0 ? 2 : 0, chunk))
            return false;
        at += chunk.size();
    } while (at < bytes.size());
    return true;
}

PulledFile SimulatedUnit::pullFile()
{
    PulledFile file;
    const Exchange &named = exchange('G', 1, {});
    if (!named.answeredWith('N'))
        return file;
    // Taken out of m_last before the 'F' exchanges below overwrite it.
    QByteArray text = named.reply->data;
    if (text.endsWith('^'))
        text.chop(1);
    const qsizetype bar = text.indexOf('|');
    if (bar >= 0) {
        file.name = text.left(bar);
        bool ok = false;
        const qint64 size = text.mid(bar + 1).toLongLong(&ok);
        // A size that is not a number becomes -1, which keeps it apart from a declared size of 0.
        file.declaredSize = ok ? size : -1;
    }
    // Every 'F' but the last moves at least one byte, so the buffer's size bounds the run.
    for (int request = 0; request <= kFileBufferBytes; ++request) {
        const Exchange &chunk = exchange('F', 1, {});
        if (!chunk.answeredWith('I'))
            return file;
        // The empty closing chunk is recorded too, so 250 bytes may appear as 100, 100, 50, 0.
        file.chunkSizes.append(int(chunk.reply->data.size()));
        if (chunk.reply->data.isEmpty()) {
            // Only an empty chunk proves the end of the file. The other returns hand back whatever
            // arrived so far, without setting this.
            file.complete = true;
            return file;
        }
        file.bytes.append(chunk.reply->data);
    }
    return file;
}

// No value means the push or the request was not acknowledged, or no status could be read. A
// returned status may still be unanswered.
std::optional<UnitStatus> SimulatedUnit::storeFile(QByteArrayView name, QByteArrayView bytes, QByteArrayView filter,
                                                   int answerTimeoutMs, int frameData)
{
    if (!pushFile(name, bytes, frameData) || !request('s', filter))
        return std::nullopt;
    auto answer = awaitAnswer(answerTimeoutMs, kPollGapMs, kNoWindowGraceMs);
    // Sent whether or not an answer came, and its own result does not affect the one returned.
    closeRequest();
    return answer;
}

std::optional<PulledFile> SimulatedUnit::fetchFile(QByteArrayView filter, int answerTimeoutMs)
{
    if (!request('o', filter))
        return std::nullopt;
    auto answer = awaitAnswer(answerTimeoutMs, kPollGapMs, kNoWindowGraceMs);
    // The request is closed before the file is pulled, and also when no usable answer came.
    closeRequest();
    if (!answer || answer->requestState != 2)
        return std::nullopt;
    // The transfer may have broken off, so the caller has to check complete in the result.
    return pullFile();
}

} // namespace simunit
