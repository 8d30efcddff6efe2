// Fuzz target: the unit's side of a whole session, a script of frames played on an
// in-memory port and served poll step by poll step. A stand-in window takes the device
// events through the console's queue of waiting events, answers the unit's requests
// (file dialogs included, in a scratch folder), reads the shown page's controls back
// and saves reports.
//
// The script is a list of records:
//   FF n          the last frame again, n times: a few bytes fill a 5000-byte list or
//                 text, or queue hundreds of events
//   FA n          the last frame's data, n x 16 times more, straight into the model its
//                 command fills ('E': the 393216-byte file buffer, 'C': the 50000-byte
//                 menu description, 'L' and 'T': the 5000-byte list and text) as that
//                 many more such frames would, without putting them on the line; the
//                 frames after it then cross the buffer's limit
//   FE n bytes    n raw bytes on the line (noise, broken frames)
//   FD a          the user's answer to the next questions, choices and file dialogs
//   FC n          from now on the window takes n waiting events after each step (255, the
//                 start: all of them; 0: none, it is busy until the queue is full or the
//                 reader waits for it)
//   FB            tracing on or off
//   c f n data    anything else: a good frame, command c, flag f, n data bytes
//
// Checks: every reply is a well-formed frame, status and read-back replies end as
// they must; no more than the queue's room of events ever waits; what the window
// shows through the queue, where newer contents replace waiting ones, is what it
// would show had it taken every event at once, whenever the reader waits for the
// window and at the end; a file stored for the unit holds its bytes, a file read for
// it lands whole in the file buffer, and nothing is written outside the scratch folder.
#include "FuzzCheck.h"
#include "Scratch.h"
#include "ScratchChooser.h"
#include "link/SerialPort.h"
#include "services/FileServices.h"
#include "services/PageReading.h"
#include "services/ServiceRules.h"
#include "services/UnitText.h"
#include "session/DeviceSession.h"
#include "session/ListWindowLines.h"
#include "session/PendingMessages.h"
#include "session/QtEventSink.h"
#include "testing/DequeByteSource.h"

#include <map>
#include <span>
#include <string_view>
#include <vector>

using namespace orbanex;

namespace {

constexpr std::uint8_t kRepeatOp = 0xFF;
constexpr std::uint8_t kRawOp = 0xFE;
constexpr std::uint8_t kAnswerOp = 0xFD;
constexpr std::uint8_t kPaceOp = 0xFC;
constexpr std::uint8_t kTraceOp = 0xFB;
constexpr std::uint8_t kBulkOp = 0xFA;
constexpr int kBulkTimes = 16;
constexpr std::uint8_t kTakeAll = 0xFF;
// File dialogs the user answers in one input; later ones are cancelled. Each answered
// dialog writes or reads up to the whole file buffer, and a flood of requests would
// spend the input on the file system while taking the same paths again.
constexpr int kAnsweredFileDialogs = 4;
// Bounds one input's work: every byte on the line is a step of the session and the
// window, so the buffers are filled with FA instead. The queue's room for 256 events
// still fills from the line.
constexpr std::size_t kMaxLineBytes = std::size_t(4) * 1024;

// The line in memory, for the one thread that plays the script: a read of an empty
// line fails at once, as a silent line does after its timeout. Unlike the tests'
// shared port it takes no lock per byte, which would cost more than the step itself
// when the script fills the file buffer.
class ScriptPort final : public SerialPort {
public:
    bool open(const std::string &) override { return m_open = true; }
    bool close() override
    {
        m_open = false;
        return true;
    }
    bool isOpen() const override { return m_open; }
    // Traced, this read took a third of the time of a script filling the file buffer.
    HARNESS_UNTRACED bool readByte(std::uint8_t &byte) override
    {
        if (!m_open || m_next == m_input.size())
            return false;
        byte = m_input[m_next++];
        return true;
    }
    bool write(std::span<const std::uint8_t> bytes) override
    {
        m_written.insert(m_written.end(), bytes.begin(), bytes.end());
        return m_open;
    }
    SystemError error() const override { return {}; }

    void feed(std::span<const std::uint8_t> bytes)
    {
        if (m_next == m_input.size()) {
            m_input.clear();
            m_next = 0;
        }
        m_input.insert(m_input.end(), bytes.begin(), bytes.end());
    }
    std::size_t pendingInput() const { return m_input.size() - m_next; }
    const std::vector<std::uint8_t> &written() const { return m_written; }

private:
    std::vector<std::uint8_t> m_input;
    std::size_t m_next = 0;
    std::vector<std::uint8_t> m_written;
    bool m_open = false;
};

// What the window shows of the device events: the page, and on it the texts, data,
// progress and lists the unit sent; the list window's lines; the file progress.
struct Shown {
    std::uint32_t pageId = 0;
    bool pageShown = false;
    std::map<int, QByteArray> texts;
    std::map<int, QByteArray> data;
    std::map<int, std::pair<int, int>> progress;
    std::map<int, QByteArrayList> lists;
    ListContent listWindow; // the lines it keeps, and how many it dropped
    std::pair<qintptr, qintptr> fileProgress;

    bool operator==(const Shown &) const = default;

    void take(const DeviceMessage &message)
    {
        switch (message.event) {
        case WM_DEV_SHOW_PAGE: {
            // Another page has new controls; the page shown again keeps its controls and
            // what they show (the window starts on page 0). The list window stays.
            const auto shown = std::uint32_t(message.wParam);
            if (shown != pageId) {
                ListContent keptListWindow = std::move(listWindow);
                const auto keptFileProgress = fileProgress;
                *this = {};
                listWindow = std::move(keptListWindow);
                fileProgress = keptFileProgress;
            }
            pageId = shown;
            pageShown = true;
            break;
        }
        case WM_DEV_LIST:
            if (const auto *list = std::get_if<ListContent>(&message.content)) {
                if (list->listId == 0)
                    appendListWindowLines(listWindow, *list);
                else
                    lists[list->listId] = list->lines;
            }
            break;
        case WM_DEV_TEXT:
            if (const auto *text = std::get_if<TextContent>(&message.content))
                texts[text->elementId] = text->text;
            break;
        case WM_DEV_DATA:
            if (const auto *set = std::get_if<DataContent>(&message.content)) {
                for (const DataText &text : set->texts)
                    data[text.index] = text.text;
            }
            break;
        case WM_DEV_PROGRESS:
            if (const auto *bar = std::get_if<ProgressContent>(&message.content))
                progress[bar->elementId] = {bar->total, bar->position};
            break;
        case WM_DEV_FILE_PROGRESS:
            fileProgress = {message.wParam, message.lParam};
            break;
        default:
            break;
        }
    }
};

// The shown page's controls as the read-back and the report see them: the elements of
// the page the unit described, holding what the unit sent them; a list box's selected
// line is the user's answer.
class ShownPage final : public PageView {
public:
    ShownPage(std::vector<PageElement> elements, const Shown &shown, std::uint8_t answer)
        : m_elements(std::move(elements)), m_shown(shown), m_answer(answer)
    {
    }

    int elementCount() const override { return int(m_elements.size()); }
    std::uint8_t elementId(int index) const override { return at(index).id; }
    ElementKind elementKind(int index) const override { return at(index).kind; }
    bool hasControl(int index) const override
    {
        return std::string_view("bceklpstx").find(char(elementKind(index))) != std::string_view::npos;
    }
    QByteArray value(int index) const override
    {
        const PageElement &element = at(index);
        switch (element.kind) {
        case ElementKind::ListBox: {
            const auto list = m_shown.lists.find(element.id);
            if (list == m_shown.lists.end() || list->second.isEmpty())
                return {};
            const qsizetype line = m_answer % (list->second.size() + 1);
            return line == 0 ? QByteArray() : list->second[line - 1];
        }
        case ElementKind::ValueBox:
            if (const auto data = m_shown.data.find(element.id); data != m_shown.data.end())
                return data->second;
            return element.secondText();
        default:
            if (const auto text = m_shown.texts.find(element.id); text != m_shown.texts.end())
                return text->second;
            return element.kind == ElementKind::ChoiceBox ? element.secondText() : element.text;
        }
    }
    QByteArray caption(int index) const override { return at(index).firstText(); }

private:
    const PageElement &at(int index) const { return m_elements[std::size_t(index)]; }

    std::vector<PageElement> m_elements;
    const Shown &m_shown;
    std::uint8_t m_answer;
};

// The console window as the reader sees it: posted events wait in the console's queue
// until the window takes them; a sent event is taken after everything waiting before
// it, as the window's event loop does.
class Window final : public DeviceEventSink {
public:
    Window(DeviceSession &session, const QString &folder) : m_session(session) { m_chooser.folder = folder; }

    std::uint8_t answer = 0;

    void post(DeviceMessage message) override
    {
        m_atOnce.take(message);
        m_waiting.post(std::move(message));
    }

    void send(DeviceEvent event, qintptr wParam, qintptr lParam) override
    {
        takeAll();
        const DeviceMessage message{event, wParam, lParam, {}};
        m_atOnce.take(message);
        m_shown.take(message);
        require(m_shown == m_atOnce);
        switch (event) {
        case WM_DEV_READBACK: {
            const ShownPage page = shownPage();
            m_session.updateModels(
                [&](SessionModels &models) { buildReadback(page, int(wParam), int(lParam), models.data); });
            break;
        }
        case WM_DEV_REPORT:
            saveTheReport();
            break;
        case WM_DEV_CLOSE:
            closeWindows();
            break;
        default:
            break;
        }
    }

    // Events the window takes after each step.
    void setPace(std::uint8_t eventsPerStep) { m_pace = eventsPerStep == kTakeAll ? SIZE_MAX : eventsPerStep; }

    // Between two steps: the window takes what its pace allows, and the reader goes on
    // once fewer than the room's worth of events wait.
    void betweenSteps()
    {
        require(m_waiting.size() <= QtEventSink::kRoomLimit);
        for (std::size_t i = 0; i < m_pace && !m_waiting.empty(); ++i)
            takeOne();
        while (m_waiting.size() >= QtEventSink::kRoomLimit)
            takeOne();
    }

    void takeAll()
    {
        while (!m_waiting.empty())
            takeOne();
    }

    void checkShown() const { require(m_shown == m_atOnce); }

private:
    void takeOne()
    {
        const std::optional<PendingMessages::Entry> next = m_waiting.takeFirst();
        require(next.has_value());
        m_shown.take(next->message);
        if (next->message.event == WM_DEV_REQUEST && next->message.lParam == 0)
            openRequest();
        else if (next->message.event == WM_DEV_SHOW_PAGE)
            pressAutoKey(std::uint32_t(next->message.lParam));
    }

    ShownPage shownPage() const
    {
        std::vector<PageElement> elements = m_session.withModels([&](const SessionModels &models) {
            std::vector<PageElement> copied;
            const int index = m_shown.pageShown ? models.menu.findPage(m_shown.pageId) : -1;
            if (index >= 0) {
                for (const auto &element : models.menu.page(index).used())
                    copied.push_back(*element);
            }
            return copied;
        });
        return ShownPage(std::move(elements), m_shown, answer);
    }

    // The key the page change carries: the shown page's, or a superseded page's.
    void pressAutoKey(std::uint32_t autoKey)
    {
        if (autoKey == 0)
            return;
        m_session.updateModels([autoKey](SessionModels &models) {
            const auto key = autoKeyBytes(autoKey);
            // A zero byte of the key goes out as 255: no key byte on the wire is 0.
            require(key[0] != 0 && key[1] != 0 && key[2] != 0);
            models.status.bytes.keyCode = key;
        });
    }

    void saveTheReport()
    {
        const ShownPage page = shownPage();
        const Report report =
            m_session.updateModels([&](SessionModels &models) { return buildReport(page, models.report); });
        // Saving takes the same path for every report, and a flood of report requests
        // would spend the input on the file system: the first report of an input is saved.
        if (!report.hadCodes || m_reportSaved)
            return;
        m_reportSaved = true;
        if (saveReport(m_chooser, report.text))
            require(fileContents(m_chooser.savedPath) == report.text);
    }

    void openRequest()
    {
        const auto [letter, text] = m_session.withModels([](const SessionModels &models) {
            return std::pair{models.request.requestLetter(), models.request.text()};
        });
        const std::optional<RequestRule> rule = requestRule(letter);
        if (!rule)
            return;
        // A request opens no second window in a slot that holds one.
        if ((rule->slot == RequestSlot::MessageBox && m_messageBoxLetter != 0)
            || (rule->slot == RequestSlot::TransportPad && m_transportPadOpen))
            return;
        if (!rule->modal) {
            if (rule->slot == RequestSlot::MessageBox)
                m_messageBoxLetter = letter;
            else
                openTransportPad();
            return;
        }
        RequestState state = *rule->otherState;
        QByteArray reply;
        std::uint8_t choice = kNone;
        switch (rule->slot) {
        case RequestSlot::MessageBox:
            state = answer % 2 == 0 ? *rule->acceptedState : *rule->otherState;
            break;
        case RequestSlot::ListWindow:
            if (!m_shown.listWindow.lines.isEmpty() && answer % 2 == 0) {
                const qsizetype line = answer / 2 % m_shown.listWindow.lines.size();
                reply = m_shown.listWindow.lines[line];
                choice = std::uint8_t(std::min<qsizetype>(line + 1, 254));
                state = *rule->acceptedState;
            }
            break;
        case RequestSlot::TextWindow:
            // The user keeps the start of the offered text.
            reply = toUnit(unitText(text)).left(answer);
            require(reply == text.left(answer));
            state = *rule->acceptedState;
            break;
        case RequestSlot::FileDialog:
            state = letter == 'o' ? openFile(text) : storeFile(text);
            ++m_fileDialogs;
            break;
        case RequestSlot::TransportPad:
            break;
        }
        m_session.updateModels([&](SessionModels &models) {
            models.status.bytes.setRequestState(state);
            models.status.bytes.choice = choice;
            models.status.replyText = reply;
        });
    }

    // The user cancels every later file dialog of the input.
    bool fileDialogsSpent() const { return m_fileDialogs >= kAnsweredFileDialogs; }

    void openTransportPad()
    {
        m_transportPadOpen = true;
        const auto key = transportKeyBytes(answer);
        require(key[2] == kNone && (answer == kTransportStopCode) == (key[0] == kNone));
        m_session.updateModels([&](SessionModels &models) { models.status.bytes.keyCode = key; });
    }

    RequestState storeFile(const QByteArray &filter)
    {
        m_chooser.messages.clear();
        m_chooser.cancelSaves = fileDialogsSpent();
        const RequestState state = runSaveRequest(m_session, m_chooser, filter);
        require(state == RequestState::Done || state == RequestState::Cancelled);
        if (m_chooser.cancelSaves) {
            require(state == RequestState::Cancelled && m_chooser.messages.isEmpty());
        } else if (state == RequestState::Done) {
            const QByteArray held = m_session.withModels([](const SessionModels &models) {
                const auto bytes = models.file.contents();
                return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
            });
            require(fileContents(m_chooser.savedPath) == held);
            m_stored = m_chooser.savedPath;
        } else {
            require(m_chooser.messages.size() == 1);
        }
        return state;
    }

    // The user opens the file stored last, a file too long for the buffer or the folder,
    // or cancels once the input's answered dialogs are spent.
    RequestState openFile(const QByteArray &filter)
    {
        switch (fileDialogsSpent() ? -1 : answer % 3) {
        case 0:
            m_chooser.openAnswer = m_stored;
            break;
        case 1:
            m_chooser.openAnswer = tooLongFile();
            break;
        case 2:
            m_chooser.openAnswer = m_chooser.folder;
            break;
        default:
            m_chooser.openAnswer.clear();
            break;
        }
        m_chooser.messages.clear();
        const RequestState state = runOpenRequest(m_session, m_chooser, filter);
        if (state == RequestState::Done) {
            const auto [contents, size] = m_session.withModels([](const SessionModels &models) {
                const auto bytes = models.file.contents();
                return std::pair{QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())),
                                 models.file.declaredSize()};
            });
            require(contents == fileContents(m_chooser.openAnswer) && size == contents.size());
        } else {
            require(state == RequestState::Cancelled
                    && m_chooser.messages.size() == int(!m_chooser.openAnswer.isEmpty()));
        }
        return state;
    }

    static QString tooLongFile()
    {
        static const QString path = [] {
            const QString made = scratchFolder().filePath(QStringLiteral("too-long.bin"));
            QFile file(made);
            require(file.open(QIODevice::WriteOnly) && file.resize(kFileBufferBytes + 1));
            return made;
        }();
        return path;
    }

    void closeWindows()
    {
        const ClosePlan plan = closePlan(m_messageBoxLetter, m_messageBoxLetter != 0, false, false, m_transportPadOpen);
        require(!plan.cancelListWindow && !plan.cancelTextWindow);
        if (plan.destroyMessageBox)
            m_messageBoxLetter = 0;
        if (plan.destroyTransportPad)
            m_transportPadOpen = false;
    }

    DeviceSession &m_session;
    ScratchChooser m_chooser;
    PendingMessages m_waiting;
    Shown m_shown;  // through the queue
    Shown m_atOnce; // had every event been taken at once
    std::size_t m_pace = SIZE_MAX;
    int m_messageBoxLetter = 0;
    bool m_transportPadOpen = false;
    bool m_reportSaved = false;
    int m_fileDialogs = 0;
    QString m_stored;
};

// Plays the script on the port, one step at a time until the line is empty.
class Player {
public:
    Player(DeviceSession &session, ScriptPort &port, Window &window)
        : m_session(session), m_port(port), m_window(window)
    {
    }

    void play(const std::uint8_t *data, std::size_t size)
    {
        const std::uint8_t *const end = data + size;
        std::vector<std::uint8_t> lastFrame;
        std::uint8_t lastCommand = 0;
        std::uint8_t lastFlag = 0;
        std::span<const std::uint8_t> lastData;
        while (data < end && m_fed < kMaxLineBytes) {
            const std::uint8_t op = *data++;
            if (op == kTraceOp) {
                toggleTrace();
                continue;
            }
            const std::uint8_t count = data < end ? *data++ : 0;
            switch (op) {
            case kRepeatOp:
                for (int i = 0; i < count && !lastFrame.empty() && m_fed < kMaxLineBytes; ++i)
                    feed(lastFrame);
                break;
            case kRawOp: {
                const std::size_t n = std::min<std::size_t>(count, std::size_t(end - data));
                feed({data, n});
                data += n;
                break;
            }
            case kBulkOp:
                fillModel(lastCommand, lastFlag, lastData, count * kBulkTimes);
                break;
            case kAnswerOp:
                m_window.answer = count;
                break;
            case kPaceOp:
                m_window.setPace(count);
                break;
            default: {
                const std::uint8_t flag = count;
                const std::size_t n =
                    data < end ? std::min<std::size_t>({*data++, std::size_t(end - data), std::size_t(kMaxRxDataBytes)})
                               : 0;
                lastFrame = encodeFrame(op, flag, {data, n});
                lastCommand = op;
                lastFlag = flag;
                lastData = {data, n};
                data += n;
                feed(lastFrame);
                break;
            }
            }
        }
    }

    void finish()
    {
        if (m_session.isTracing())
            require(m_session.CloseTrace());
        m_window.takeAll();
        m_window.checkShown();
    }

private:
    void feed(std::span<const std::uint8_t> bytes)
    {
        m_port.feed(bytes);
        m_fed += bytes.size();
        // Every step consumes at least one byte, so this ends. No reader runs, so no
        // step is refused.
        while (m_port.pendingInput() > 0) {
            require(m_session.PollOnce() == PollResult::Stepped);
            m_window.betweenSteps();
        }
    }

    // What `times` more frames like the last would leave in the session's models, each
    // frame's data appended as the session appends it. A frame that starts a file ('E'
    // with flag 2) or closes a menu, list or text (flag 1) would leave what one leaves.
    void fillModel(std::uint8_t command, std::uint8_t flag, std::span<const std::uint8_t> data, int times)
    {
        const bool continues =
            command == 'E' ? flag != 2 : (command == 'C' || command == 'L' || command == 'T') && flag != 1;
        if (data.empty() || !continues)
            return;
        m_session.updateModels([&](SessionModels &models) {
            for (int i = 0; i < times; ++i) {
                switch (command) {
                case 'E':
                    models.file.append(data, false);
                    break;
                case 'C':
                    models.menu.append(data);
                    break;
                case 'L':
                    models.list.append(data);
                    break;
                default:
                    models.text.append(data);
                    break;
                }
            }
        });
    }

    void toggleTrace()
    {
        if (m_session.isTracing())
            require(m_session.CloseTrace());
        else
            require(m_session.OpenTrace(scratchFolder().filePath(QStringLiteral("trace.txt")))
                    == TraceOpenResult::Opened);
    }

    DeviceSession &m_session;
    ScriptPort &m_port;
    Window &m_window;
    std::size_t m_fed = 0;
};

void checkReplies(const std::vector<std::uint8_t> &written)
{
    DequeByteSource replies(written);
    while (!replies.empty()) {
        ReceivedFrame reply;
        require(readFrame(replies, reply) == FrameError::None);
        require(reply.rxFlag == 1 && reply.rxLength <= kMaxTxDataBytes);
        const auto data = reply.data();
        switch (reply.rxCommand) {
        case 'A': // three key bytes, state, choice, menu loaded, the reply text, '^'
            require(data.size() >= 7 && data.back() == '^');
            break;
        case 'N':
            require(!data.empty() && data.back() == '^');
            break;
        case 'O':
            require(data.size() <= std::size_t(kMaxReadbackReply) && (data.empty() || data.back() == '^'));
            break;
        default:
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString folder = emptyScratchFolder(QStringLiteral("files"));
    auto owned = std::make_unique<ScriptPort>();
    ScriptPort *port = owned.get();
    DeviceSession session(std::move(owned));
    require(session.OpenDevice("/dev/fuzz"));
    Window window(session, folder);
    session.setNotifyWindow(&window);

    Player player(session, *port, window);
    player.play(data, size);
    player.finish();
    checkReplies(port->written());

    session.ClosePort();
    session.setNotifyWindow(nullptr);
    // Files go only where the window put them.
    for (const QString &name : scratchContents())
        require(name == u"files" || name == u"trace.txt" || name == u"too-long.bin");
    return 0;
}
