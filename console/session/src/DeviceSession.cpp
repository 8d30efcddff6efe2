/*
 * Answers the frames the unit sends: a frame changes the shared models, may raise an event for the
 * attached window, and leaves its answer in the reply fields of the step. HandleHello settles the
 * reply size during the opening exchange, and Dispatch handles the frame letters. Contents split
 * over several frames are joined with the help of the previous letter and flag. The reply builders
 * hold the model mutex only while they copy data, and raise their events outside it.
 */
#include "session/DeviceSession.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace orbanex {

namespace {

std::uint8_t byteAt(std::span<const std::uint8_t> data, std::size_t index)
{
    // Parameter bytes the unit left out read as 0, so short 'J' and 'R' frames need no checks of
    // their own.
    return index < data.size() ? data[index] : 0;
}

} // namespace

DeviceSession::DeviceSession(std::unique_ptr<SerialPort> port) : m_link(m_protocol, std::move(port)) {}

SessionProtocol::SessionProtocol() : m_models(std::make_unique<SessionModels>())
{
    // Gives the read-back its limit for the default reply size; HandleHello sets it again when the
    // unit names a size.
    m_models->data.setReadbackLimit(effectiveMaxReply());
}

// Takes no lock itself, so it can be called with the model mutex held, as replyStatus does.
int SessionProtocol::effectiveMaxReply() const
{
    return std::min(m_maxReply.load(), kMaxEffectiveMaxReply);
}

void SessionProtocol::readerStopping()
{
    // The pointer is loaded once, so the test and the call use the same sink even when the window
    // is changed in between. The other event methods do the same.
    if (DeviceEventSink *sink = m_notifyWindow.load())
        sink->cancelSends();
}

void SessionProtocol::readerStarting()
{
    if (DeviceEventSink *sink = m_notifyWindow.load())
        sink->resumeSends();
}

void SessionProtocol::betweenSteps()
{
    if (DeviceEventSink *sink = m_notifyWindow.load())
        sink->waitForRoom();
}

void SessionProtocol::post(DeviceEvent event, qintptr wParam, qintptr lParam, EventContent content)
{
    // With no window attached the event and its content are dropped, and the frame is answered all
    // the same.
    if (DeviceEventSink *sink = m_notifyWindow.load())
        sink->post(DeviceMessage{event, wParam, lParam, std::move(content)});
}

// Carries no content. It serves the steps where the window acts before the reply goes out, such as
// the read-back, whose text is fetched after this returns.
void SessionProtocol::send(DeviceEvent event, qintptr wParam, qintptr lParam)
{
    if (DeviceEventSink *sink = m_notifyWindow.load())
        sink->send(event, wParam, lParam);
}

// Answers 'H' at most once. The first frame with another letter ends the opening for good, and
// later 'H' frames are left to Dispatch.
void SessionProtocol::HandleHello(StepContext &step)
{
    if (m_sessionStarted)
        return;
    const ReceivedFrame &frame = step.received();
    if (frame.rxCommand != 'H') {
        m_sessionStarted = true;
        return;
    }
    if (m_helloAnswered)
        return;
    // An opening frame without data keeps the default reply size.
    if (frame.rxLength > 0) {
        // Stored before the update, because the lambda works out the read-back limit from it
        // through effectiveMaxReply.
        m_maxReply = frame.rxData[0];
        updateModels([this](SessionModels &models) { models.data.setReadbackLimit(effectiveMaxReply()); });
    }
    step.writeFrame('H', 1, {});
    m_helloAnswered = true;
}

namespace {

// Data beyond kMaxTxDataBytes is cut off. Bytes in replyData behind replyLength keep their old
// values, so readers must go by the length.
void setReply(ReplyFrame &out, std::uint8_t letter, std::span<const std::uint8_t> data = {})
{
    out.replyCommand = letter;
    out.replyFlag = 1;
    out.replyLength = int(std::min(data.size(), std::size_t(kMaxTxDataBytes)));
    std::copy_n(data.begin(), out.replyLength, out.replyData.begin());
}

} // namespace

void SessionProtocol::replyStatus(ReplyFrame &out)
{
    std::array<std::uint8_t, kFrameBufferBytes> data{};
    int length = 0;
    {
        std::lock_guard lock(m_modelMutex);
        const SessionStatus &status = m_models->status;
        for (std::uint8_t byte : status.bytes.keyCode)
            data[std::size_t(length++)] = byte;
        data[std::size_t(length++)] = status.bytes.requestState;
        data[std::size_t(length++)] = status.bytes.choice;
        data[std::size_t(length++)] = status.bytes.menuLoaded;
        const auto textLength = int(status.replyText.size());
        // A text that does not fit is left out whole, never cut. With an effective maximum of 64
        // the longest text is 52 bytes; six status bytes and the '^' bring the data to 59, which
        // is 5 below the maximum.
        if (textLength > 0 && textLength < effectiveMaxReply() - 11) {
            std::copy(status.replyText.begin(), status.replyText.end(), data.begin() + length);
            length += textLength;
        }
    }
    data[std::size_t(length++)] = '^';
    setReply(out, 'A', {data.data(), std::size_t(length)});
}

void SessionProtocol::replyFileName(ReplyFrame &out)
{
    std::array<std::uint8_t, kFrameBufferBytes> data{};
    int length = 0;
    {
        std::lock_guard lock(m_modelMutex);
        FileModel &file = m_models->file;
        const QByteArray name = file.name();
        char size[16];
        const int sizeLength = std::snprintf(size, sizeof size, "%d", file.declaredSize());
        // The whole reply must fit the frame too: a long name with a ten-digit size
        // would not, even when the name alone is below the limit.
        // Below a size of 6 only an empty name fits.
        const int nameLimit = std::max(1, effectiveMaxReply() - 5);
        // The 2 stands for the '|' and the '^'. A name "a.txt" with size 1200 gives "a.txt|1200^";
        // when either test fails the reply is '^' alone.
        if (name.size() < nameLimit && name.size() + sizeLength + 2 <= kMaxTxDataBytes) {
            std::copy(name.begin(), name.end(), data.begin());
            length = int(name.size());
            data[std::size_t(length++)] = '|';
            std::copy_n(size, sizeLength, data.begin() + length);
            length += sizeLength;
        }
        // Asking for the name restarts the transfer, so the next 'F' gets the first chunk, even
        // when the name did not fit.
        file.rewind();
    }
    data[std::size_t(length++)] = '^';
    setReply(out, 'N', {data.data(), std::size_t(length)});
}

void SessionProtocol::replyFileChunk(ReplyFrame &out)
{
    std::array<std::uint8_t, kFrameBufferBytes> chunk{};
    int count = 0;
    int size = 0;
    int position = 0;
    {
        std::lock_guard lock(m_modelMutex);
        FileModel &file = m_models->file;
        // At least one byte: an empty chunk tells the unit the file is complete.
        const auto taken = file.takeChunk(std::max(1, effectiveMaxReply() - 4));
        count = int(taken.size());
        // Copied under the lock, because the span points into the file buffer, which another frame
        // or a load can overwrite once the lock is gone.
        std::copy(taken.begin(), taken.end(), chunk.begin());
        size = file.size();
        position = file.position();
    }
    setReply(out, 'I', {chunk.data(), std::size_t(count)});
    // The empty chunk at the end reports position 0 instead of the full size, which lets the
    // window tell the end from a last chunk with data.
    post(WM_DEV_FILE_PROGRESS, size, count > 0 ? position : 0);
}

void SessionProtocol::replyReadback(ReplyFrame &out, std::uint8_t first, std::uint8_t last)
{
    // Emptied here rather than only by the window, so a unit asking with no window
    // attached gets an empty text instead of the last one.
    updateModels([](SessionModels &models) { models.data.clearReadback(); });
    // Sent without holding the mutex, so the window can fill the read-back through the models
    // during the call. The text is copied only afterwards; fetching it earlier would give the
    // emptied one.
    send(WM_DEV_READBACK, first, last);
    std::array<std::uint8_t, kMaxReadbackReply> text{};
    int length = 0;
    {
        std::lock_guard lock(m_modelMutex);
        const auto readback = m_models->data.readback();
        length = int(std::min(readback.size(), text.size()));
        std::copy_n(readback.begin(), length, text.begin());
    }
    setReply(out, 'O', {text.data(), std::size_t(length)});
}

// Three 'C' frames with flags 0, 1 and 0 show the rule: the second continues the first, the third
// starts afresh.
bool SessionProtocol::continuesContent(std::uint8_t letter) const
{
    // A content runs from its first frame to the one with flag 1, which closes it; the
    // next frame with the same letter starts a new content, and so does another letter
    // in between.
    return m_prevCommand.load() == letter && !m_prevClosedContent;
}

void SessionProtocol::Dispatch(StepContext &step)
{
    const ReceivedFrame &frame = step.received();
    ReplyFrame &out = step.reply();
    const std::uint8_t letter = frame.rxCommand;
    const std::span<const std::uint8_t> data = frame.data();
    const bool lastFrame = frame.rxFlag == 1;
    // Must be asked before the two assignments below, which overwrite the letter and flag it
    // compares with.
    const bool sameContent = continuesContent(letter);
    // Recorded for unknown letters too, so any other frame in between breaks off a content that
    // was still open.
    m_prevCommand = letter;
    m_prevClosedContent = lastFrame;
    static constexpr std::span<const std::uint8_t> noData;

    switch (letter) {
    case 'B':
        updateModels([&](SessionModels &models) { models.request.set(data); });
        post(WM_DEV_REQUEST, 0, 0);
        setReply(out, 'K', noData);
        break;
    case 'C': {
        // Frames only gather raw bytes until the closing one. The entries and pages parsed before
        // therefore stay in use during an upload, and the event is posted only once the new ones
        // are ready.
        const bool parsed = updateModels([&](SessionModels &models) {
            if (!sameContent)
                models.menu.clearRaw();
            models.menu.append(data);
            if (!lastFrame)
                return false;
            models.menu.parse();
            models.status.bytes.menuLoaded = 1;
            return true;
        });
        if (parsed)
            post(WM_DEV_MENU);
        setReply(out, 'K', noData);
        break;
    }
    case 'D': {
        DataContent content = updateModels([&](SessionModels &models) {
            models.data.parse(data);
            DataContent set;
            // Only flagged texts go out, each with its index, so the window can tell an index set
            // to an empty text from one not sent at all.
            for (int index = 1; index <= kDataIndices; ++index) {
                if (models.data.isSet(index))
                    set.texts.push_back({index, models.data.text(index)});
            }
            return set;
        });
        post(WM_DEV_DATA, 0, 0, std::move(content));
        replyStatus(out);
        break;
    }
    case 'E': {
        // Here flag 2 marks the first frame of a file, and frames with other flags add to the
        // bytes held. The sizes are returned as values, so the event is sent after the update has
        // finished.
        const auto [declared, held] = updateModels([&](SessionModels &models) {
            models.file.append(data, frame.rxFlag == 2);
            return std::pair{models.file.declaredSize(), models.file.size()};
        });
        send(WM_DEV_FILE_PROGRESS, declared, held);
        setReply(out, 'K', noData);
        break;
    }
    case 'F':
        replyFileChunk(out);
        break;
    case 'G':
        replyFileName(out);
        break;
    case 'H':
    case 'S':
        replyStatus(out);
        break;
    case 'J': {
        // High byte first, as in the page records: data bytes 1 and 2 mean page 258. An id without
        // a page gives key 0, and the event is posted all the same.
        const std::uint32_t pageId = std::uint32_t(byteAt(data, 0)) << 8 | byteAt(data, 1);
        // Of several pages with this id, the last one with a key has the last word.
        const std::uint32_t autoKey = withModels([pageId](const SessionModels &models) {
            std::uint32_t key = 0;
            for (int index = 0; index < models.menu.pageCount(); ++index) {
                if (models.menu.page(index).pageId == pageId && models.menu.page(index).autoKey != 0)
                    key = models.menu.page(index).autoKey;
            }
            return key;
        });
        post(WM_DEV_SHOW_PAGE, qintptr(pageId), qintptr(autoKey));
        setReply(out, 'K', noData);
        break;
    }
    case 'L': {
        // Stays empty until the closing frame, so no event shows a half-received list.
        std::optional<ListContent> list = updateModels([&](SessionModels &models) -> std::optional<ListContent> {
            if (!sameContent)
                models.list.clear();
            models.list.append(data);
            if (!lastFrame)
                return std::nullopt;
            models.list.parse();
            ListContent parsed{models.list.listId(), {}};
            for (int i = 0; i < models.list.lineCount(); ++i)
                parsed.lines << models.list.line(i);
            return parsed;
        });
        if (list) {
            // Read before the move, because the order in which function arguments are evaluated is
            // not fixed.
            const int listId = list->listId;
            post(WM_DEV_LIST, listId, 0, std::move(*list));
        }
        setReply(out, 'K', noData);
        break;
    }
    case 'N':
        updateModels([&](SessionModels &models) { models.file.setNameAndSize(data); });
        setReply(out, 'K', noData);
        break;
    case 'P': {
        // The parsed numbers are copied into the event, so a later 'P' frame cannot change what
        // this event reports.
        ProgressContent content = updateModels([&](SessionModels &models) {
            models.progress.parse(data);
            return ProgressContent{models.progress.elementId(), models.progress.first(), models.progress.second()};
        });
        post(WM_DEV_PROGRESS, 0, 0, content);
        replyStatus(out);
        break;
    }
    case 'R':
        replyReadback(out, byteAt(data, 0), byteAt(data, 1));
        break;
    case 'T': {
        std::optional<TextContent> text = updateModels([&](SessionModels &models) -> std::optional<TextContent> {
            // A new content discards raw bytes left from one that was never closed; otherwise the
            // two would run together.
            if (!sameContent)
                models.text.clear();
            models.text.append(data);
            if (!lastFrame)
                return std::nullopt;
            models.text.parse();
            return TextContent{models.text.elementId(), models.text.text()};
        });
        if (text)
            post(WM_DEV_TEXT, 0, 0, std::move(*text));
        setReply(out, 'K', noData);
        break;
    }
    case 'W':
        updateModels([&](SessionModels &models) { models.report.append(data); });
        if (lastFrame)
            send(WM_DEV_REPORT);
        updateModels([](SessionModels &models) { models.report.clear(); });
        setReply(out, 'K', noData);
        break;
    case 'X':
        // The same event as for 'B', told apart by the 1 in lParam. The request held in the model
        // is left as it is.
        post(WM_DEV_REQUEST, 0, 1);
        setReply(out, 'K', noData);
        break;
    case 'Y':
        // Cleared before the event, so a key code the window sets while handling it survives for
        // the next status reply.
        updateModels([](SessionModels &models) { models.status.bytes.clearKeyCode(); });
        send(WM_DEV_KEY_TAKEN);
        setReply(out, 'K', noData);
        break;
    case 'Z':
        // Resets the answer to a request but leaves the key code and menuLoaded alone. It comes
        // before the event for the same reason as in 'Y'.
        updateModels([](SessionModels &models) {
            models.status.bytes.requestState = kNone;
            models.status.bytes.choice = kNone;
            models.status.replyText.clear();
        });
        send(WM_DEV_CLOSE);
        setReply(out, 'K', noData);
        break;
    default:
        // Unknown letters get the previous reply again; before any reply was built
        // that is a plain acknowledgement 'K' (the reply fields start that way).
        break;
    }
}

} // namespace orbanex
