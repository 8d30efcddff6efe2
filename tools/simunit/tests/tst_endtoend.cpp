// The console's real reader thread serves the simulated unit over a real pseudo-terminal: handshake, menu upload, file
// store and fetch, and a noisy line.
#include "session/DeviceSession.h"
#include "simunit/DemoScenario.h"
#include "simunit/PtyLine.h"
#include "simunit/SimulatedUnit.h"
#include "testing/RecordingEventSink.h"
#include "testing/SessionTestAccess.h"

#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

using namespace orbanex;
using namespace simunit;

namespace {

constexpr int kNoReplyWaitMs = 300;
// How long one step of the demo may take to reach the console on a busy machine.
constexpr int kDemoStepMs = 20000;
// Longer than the console's per-byte timeout, so a reader stuck inside a damaged
// frame gives up before the next frame starts.
constexpr int kResyncQuietMs = kByteTimeoutMs + 500;

QByteArray hex(const char *digits)
{
    return QByteArray::fromHex(digits);
}

// Every byte value, and the start pair 00 0A inside the data now and then.
QByteArray fileContents(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 256) & 0xFF);
    for (int i = 0; i + 1 < size; i += 97) {
        bytes[i] = '\x00';
        bytes[i + 1] = '\x0A';
    }
    return bytes;
}

// Stands in for the console window: records the device events and answers the file
// requests at once, the way a user would: 'o' opens the offered file, 's' keeps what
// would be written to disk, and the list window takes the third line it is given.
class WindowStandIn : public RecordingEventSink {
public:
    explicit WindowStandIn(DeviceSession &session) : m_session(session) {}

    void offerFile(const QByteArray &name, const QByteArray &contents)
    {
        std::lock_guard lock(m_mutex);
        m_offeredName = name;
        m_offered = contents;
    }
    QByteArray saved() const
    {
        std::lock_guard lock(m_mutex);
        return m_saved;
    }

    void post(DeviceMessage message) override
    {
        const DeviceEvent event = message.event;
        const auto *list = std::get_if<ListContent>(&message.content);
        if (event == WM_DEV_LIST && list && list->listId == 0) { // the list window's lines: pick the third
            const QByteArray third = list->lines.value(2);
            SessionTestAccess(m_session).updateModels([&third](SessionModels &models) {
                models.status.bytes.choice = 3;
                models.status.replyText = third;
                models.status.bytes.requestState = 2;
            });
        }
        RecordingEventSink::post(std::move(message));
        std::lock_guard lock(m_mutex);
        if (event != WM_DEV_REQUEST)
            return;
        SessionTestAccess(m_session).updateModels([this](SessionModels &models) {
            const int letter = models.request.requestLetter();
            if (letter == 'o' && models.file.load(m_offered, m_offeredName))
                models.status.bytes.requestState = 2;
            if (letter == 's') {
                const auto contents = models.file.contents();
                m_saved = QByteArray(reinterpret_cast<const char *>(contents.data()), qsizetype(contents.size()));
                models.status.bytes.requestState = 2;
            }
        });
    }

private:
    DeviceSession &m_session;
    mutable std::mutex m_mutex;
    QByteArray m_offeredName;
    QByteArray m_offered;
    QByteArray m_saved;
};

// A console session with its reader running on the slave side of a fresh pair, and
// the simulated unit on the master side.
struct Rig {
    PtyLine line;
    std::unique_ptr<DeviceSession> session;
    std::unique_ptr<WindowStandIn> window;
    std::unique_ptr<SimulatedUnit> unit;

    bool start()
    {
        if (!line.open())
            return false;
        session = std::make_unique<DeviceSession>();
        window = std::make_unique<WindowStandIn>(*session);
        unit = std::make_unique<SimulatedUnit>(line);
        if (!session->OpenDevice(line.slavePath().toStdString()))
            return false;
        session->setNotifyWindow(window.get());
        session->StartReader();
        return line.waitForConsole(2000);
    }

    ~Rig()
    {
        if (session) {
            session->ClosePort();
            session->setNotifyWindow(nullptr);
        }
    }
};

std::vector<RecordingEventSink::Record> eventsOf(const WindowStandIn &window, DeviceEvent event)
{
    std::vector<RecordingEventSink::Record> found;
    for (const auto &record : window.records()) {
        if (record.event == event)
            found.push_back(record);
    }
    return found;
}

} // namespace

class EndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup() { m_rig.reset(); }

    void openingSequence();
    void menuUpload_data();
    void menuUpload();
    void fetchInChunks();
    void storeAndReadBack_data();
    void storeAndReadBack();
    void noisyLine_data();
    void noisyLine();
    void damagedFrameResent();
    void listAnswerInStatus();
    void reopenedPort();
    void demoServesTheConsole();

private:
    SimulatedUnit &unit() { return *m_rig->unit; }
    DeviceSession &session() { return *m_rig->session; }

    std::unique_ptr<Rig> m_rig;
};

void EndToEnd::init()
{
    m_rig = std::make_unique<Rig>();
    if (!m_rig->start())
        QSKIP(qPrintable("no pseudo-terminal for the console: " + m_rig->line.errorText()
                         + (m_rig->session ? m_rig->session->openError().text : QString())));
}

void EndToEnd::openingSequence()
{
    QCOMPARE(unit().hello(128), SimulatedUnit::HelloResult::Answered);
    QCOMPARE(unit().last().replyBytes, hex("000a0248014b"));
    QCOMPARE(session().maxReply(), 128);

    // A repeated hello before the session started gets no answer and changes nothing.
    unit().setReplyTimeout(kNoReplyWaitMs);
    QCOMPARE(unit().hello(100), SimulatedUnit::HelloResult::NoAnswer);
    QVERIFY(unit().last().replyBytes.isEmpty());
    QCOMPARE(session().maxReply(), 128);
    unit().setReplyTimeout(SimulatedUnit::kDefaultReplyTimeoutMs);

    const auto status = unit().status();
    QVERIFY(status);
    QCOMPARE(unit().last().replyBytes, hex("000a094101ffffffffffff5ea3"));
    QVERIFY(session().sessionStarted());

    // From now on 'H' is a status poll and never changes the reply size.
    QCOMPARE(unit().hello(40), SimulatedUnit::HelloResult::SessionRunning);
    QCOMPARE(session().maxReply(), 128);
    QVERIFY(session().IsLinkAlive());
    QVERIFY(m_rig->window->records().empty());
}

void EndToEnd::menuUpload_data()
{
    QTest::addColumn<int>("frameData");
    QTest::newRow("full frames") << SimulatedUnit::kMaxFrameData;
    QTest::newRow("the demo's frames") << DemoScenario::kMenuFrameData;
    QTest::newRow("records cut everywhere") << 7;
}

void EndToEnd::menuUpload()
{
    QFETCH(int, frameData);
    QCOMPARE(unit().hello(DemoScenario::kMaxReply), SimulatedUnit::HelloResult::Answered);
    QCOMPARE(unit().status()->menuLoaded, quint8(255));

    const MenuDescription menu = DemoScenario::menu();
    const auto before = unit().journal().size();
    QVERIFY(unit().uploadMenu(menu, frameData));
    const auto frames = unit().journal().mid(before);
    QCOMPARE(frames.size(), menu.frames(frameData).size());
    QVERIFY(frames.size() > 1);
    for (const Exchange &frame : frames) {
        QCOMPARE(frame.sent.flag, quint8(&frame == &frames.back() ? 1 : 0));
        QCOMPARE(frame.replyBytes, hex("000a024b014e"));
    }

    const auto status = unit().status();
    QVERIFY(status);
    QCOMPARE(status->menuLoaded, quint8(1));
    const auto menuEvents = eventsOf(*m_rig->window, WM_DEV_MENU);
    QCOMPARE(menuEvents.size(), std::size_t(1));
    QVERIFY(!menuEvents.front().sent);

    session().withModels([](const SessionModels &models) {
        const MenuModel &parsed = models.menu;
        // Engine > (Live data, Fast values, Injectors > (Balance test, Injector codes)), Files > 2 items,
        // Settings > 1 item, then two top-level items.
        const QByteArray kinds = "FIIFIIEEFIIEFIEII";
        QCOMPARE(parsed.entryCount(), int(kinds.size()));
        for (int i = 0; i < parsed.entryCount(); ++i) {
            const int expected = kinds[i] == 'F'   ? MenuEntry::Branch
                                 : kinds[i] == 'I' ? MenuEntry::Item
                                                   : MenuEntry::EndOfBranch;
            QCOMPARE(int(parsed.entry(i).kind), expected);
        }
        QCOMPARE(parsed.entry(0).caption(), QByteArray("Engine"));
        QCOMPARE(parsed.entry(1).value, quint32(DemoScenario::kLiveDataPage));
        QCOMPARE(parsed.entry(1).iconType, quint8(2));

        QCOMPARE(parsed.pageCount(), 9);
        const int live = parsed.findPage(DemoScenario::kLiveDataPage);
        QVERIFY(live >= 0);
        const Page &page = parsed.page(live);
        QCOMPARE(page.autoKey, DemoScenario::autoKeyOf(DemoScenario::kLiveDataPage));
        QCOMPARE(page.elementCount, 15);
        const PageElement &speed = *page.elements[1];
        QCOMPARE(speed.kind, orbanex::ElementKind::ValueBox);
        QCOMPARE(speed.firstText(), QByteArray("Engine speed (rpm)"));
        // The wire order is left, top, right, bottom.
        QCOMPARE(speed.left, 2);
        QCOMPARE(speed.top, 10);
        QCOMPARE(speed.right, 60);
        QCOMPARE(speed.bottom, 18);
        const PageElement &freeze = *page.elements[11];
        QCOMPARE(freeze.kind, orbanex::ElementKind::KeyButton);
        QCOMPARE(freeze.keyCode, quint32(0x0B0101));
        QCOMPARE(freeze.iconType, quint8(13));
        QCOMPARE(page.elements[12]->iconType, quint8(0)); // no icon on the wire: 0xFF
        // The console draws an icon key's 80-pixel icon in a box 10 pixels wider and
        // no caption: every icon key of the demo has room for it and a label beside it.
        for (int p = 0; p < parsed.pageCount(); ++p) {
            for (const auto &key : parsed.page(p).used()) {
                if (key->kind != orbanex::ElementKind::KeyButton || key->iconType == 0)
                    continue;
                QVERIFY(key->pixelRect().width() >= 90 && key->pixelRect().height() >= 80);
                const QRect beside = key->pixelRect().adjusted(key->pixelRect().width(), 0, 200, 0);
                bool labelled = false;
                for (const auto &label : parsed.page(p).used())
                    labelled |= label->kind == orbanex::ElementKind::Label && label->firstText() == key->firstText()
                                && beside.intersects(label->pixelRect());
                QVERIFY2(labelled, key->firstText().constData());
            }
        }
    });
}

void EndToEnd::fetchInChunks()
{
    QCOMPARE(unit().hello(64), SimulatedUnit::HelloResult::Answered);
    const QByteArray contents = fileContents(130);
    m_rig->window->offerFile("LOG01.FU1", contents);

    const auto file = unit().fetchFile("Logs|*.fu1|", 5000);
    QVERIFY(file);
    QVERIFY(file->complete);
    QCOMPARE(file->name, QByteArray("LOG01.FU1"));
    QCOMPARE(file->declaredSize, qint64(130));
    QCOMPARE(file->chunkSizes, (QList<int>{60, 60, 10, 0}));
    QCOMPARE(file->bytes, contents);
    QCOMPARE(unit().last().replyBytes, hex("000a0249014c")); // the closing empty 'I'

    // Request, polls until the answer, 'Z', 'G' and four 'F' in the journal.
    QByteArray letters;
    for (const Exchange &exchange : unit().journal())
        letters.append(char(exchange.sent.command));
    QVERIFY2(letters.startsWith("HBS") && letters.endsWith("ZGFFFF"), letters.constData());

    std::vector<std::pair<qintptr, qintptr>> progress;
    for (const auto &record : eventsOf(*m_rig->window, WM_DEV_FILE_PROGRESS)) {
        QVERIFY(!record.sent);
        progress.emplace_back(record.wParam, record.lParam);
    }
    QCOMPARE(progress, (std::vector<std::pair<qintptr, qintptr>>{{130, 60}, {130, 120}, {130, 130}, {130, 0}}));
}

void EndToEnd::storeAndReadBack_data()
{
    QTest::addColumn<int>("maxReply");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("frameData");
    QTest::newRow("small frames") << 64 << 1000 << 50;
    QTest::newRow("one byte more than a frame")
        << 128 << SimulatedUnit::kMaxFrameData + 1 << SimulatedUnit::kMaxFrameData;
    QTest::newRow("the whole file buffer") << 250 << 393216 << SimulatedUnit::kMaxFrameData;
}

void EndToEnd::storeAndReadBack()
{
    QFETCH(int, maxReply);
    QFETCH(int, size);
    QFETCH(int, frameData);
    QCOMPARE(unit().hello(quint8(maxReply)), SimulatedUnit::HelloResult::Answered);
    unit().status();

    const QByteArray contents = fileContents(size);
    const auto answer = unit().storeFile("MAP.DATA.MAP", contents, "Maps|*.map|", 5000, frameData);
    QVERIFY(answer);
    QCOMPARE(answer->requestState, quint8(2));
    QCOMPARE(m_rig->window->saved(), contents);

    QList<quint8> flags;
    for (const Exchange &exchange : unit().journal()) {
        if (exchange.sent.command == 'E')
            flags.append(exchange.sent.flag);
    }
    QCOMPARE(flags.size(), (size + frameData - 1) / frameData);
    QCOMPARE(flags.count(2), 1);
    QCOMPARE(flags.front(), quint8(2));
    const auto stored = eventsOf(*m_rig->window, WM_DEV_FILE_PROGRESS);
    QCOMPARE(stored.size(), std::size_t(flags.size()));
    QVERIFY(stored.back().sent);
    QCOMPARE(stored.back().wParam, qintptr(size));
    QCOMPARE(stored.back().lParam, qintptr(size));

    const PulledFile file = unit().pullFile();
    QVERIFY(file.complete);
    QCOMPARE(file.name, QByteArray("MAP.DATA.MAP"));
    QCOMPARE(file.declaredSize, qint64(size));
    QCOMPARE(file.bytes.size(), contents.size());
    QVERIFY(file.bytes == contents);
    for (int chunk : file.chunkSizes.first(file.chunkSizes.size() - 1))
        QVERIFY(chunk > 0 && chunk <= maxReply - 4);
}

void EndToEnd::noisyLine_data()
{
    QTest::addColumn<QByteArray>("noise");
    QTest::addColumn<int>("quietMs");
    // Bytes other than 0x00 cost one failed read each; the frame right behind them is read.
    QTest::newRow("stray bytes") << hex("55aa13fe0a") << 0;
    QTest::newRow("wrong checksum") << hex("000a02530056") << kNoReplyWaitMs;
    QTest::newRow("length byte 0xFF") << hex("000aff530011223344") << kResyncQuietMs;
    QTest::newRow("length byte 1") << hex("000a015300") << kResyncQuietMs;
    QTest::newRow("truncated frame") << hex("000a0a4b01414243") << kResyncQuietMs;
}

void EndToEnd::noisyLine()
{
    QFETCH(QByteArray, noise);
    QFETCH(int, quietMs);
    QCOMPARE(unit().hello(64), SimulatedUnit::HelloResult::Answered);
    const auto clean = unit().status();
    QVERIFY(clean);
    const QByteArray cleanReply = unit().last().replyBytes;

    const Exchange &damaged = unit().sendNoise(noise, quietMs);
    QVERIFY(damaged.written);
    QVERIFY(damaged.replyBytes.isEmpty());

    // The next good frame is answered exactly as before, and the console still
    // serves the rest of the session.
    QVERIFY(unit().status() == clean);
    QCOMPARE(unit().last().replyBytes, cleanReply);
    QVERIFY(unit().sendText(9, "after the noise"));
    QVERIFY(session().IsLinkAlive());
    QCOMPARE(session().failCount(), 0);
    session().withModels(
        [](const SessionModels &models) { QCOMPARE(models.text.text(), QByteArray("after the noise")); });
}

void EndToEnd::damagedFrameResent()
{
    // A real unit resends a frame that got no reply; only that frame is lost.
    QCOMPARE(unit().hello(64), SimulatedUnit::HelloResult::Answered);
    unit().status();
    const QByteArray contents = fileContents(300);
    QVERIFY(unit().exchange('N', 1, "NOISY.BIN|300^").answeredWith('K'));
    QVERIFY(unit().exchange('E', 2, contents.first(100)).answeredWith('K'));
    QVERIFY(unit().sendWrongChecksum('E', 0, contents.sliced(100, 100), kNoReplyWaitMs).replyBytes.isEmpty());
    QVERIFY(unit().exchange('E', 0, contents.sliced(100, 100)).answeredWith('K'));
    QVERIFY(unit().sendBadLength(0xFF, contents.sliced(200, 20), kResyncQuietMs).replyBytes.isEmpty());
    QVERIFY(unit().exchange('E', 0, contents.sliced(200, 100)).answeredWith('K'));
    const PulledFile file = unit().pullFile();
    QVERIFY(file.complete);
    QCOMPARE(file.bytes, contents);
}

void EndToEnd::listAnswerInStatus()
{
    QCOMPARE(unit().hello(64), SimulatedUnit::HelloResult::Answered);
    QVERIFY(unit().request('l', "Choose a fault"));
    QVERIFY(unit().sendList(0, {"first", "second", "third line", "fourth"}, 10));
    const auto answer = unit().awaitAnswer(5000, 20, 5000);
    QVERIFY(answer);
    QCOMPARE(answer->requestState, quint8(2));
    QCOMPARE(answer->choice, quint8(3));
    QCOMPARE(answer->replyText, QByteArray("third line"));
    QCOMPARE(unit().last().reply->data, hex("ffffff0203ff") + "third line^");
    QVERIFY(unit().closeRequest());
    const auto closed = unit().status();
    QVERIFY(closed);
    QCOMPARE(closed->requestState, quint8(255));
    QVERIFY(closed->replyText.isEmpty());
}

void EndToEnd::reopenedPort()
{
    QCOMPARE(unit().hello(100), SimulatedUnit::HelloResult::Answered);
    QVERIFY(unit().status());
    QCOMPARE(session().ClosePort(), 1);
    QVERIFY(!m_rig->line.consoleAttached());
    QVERIFY(!unit().exchange('S', 0, {}, kNoReplyWaitMs).written);

    // The master stayed open: the console opens the same path again and the session
    // goes on where it was; the hello is now an ordinary status poll.
    QVERIFY2(session().OpenDevice(m_rig->line.slavePath().toStdString()), qPrintable(session().openError().text));
    session().StartReader();
    QVERIFY(m_rig->line.waitForConsole(2000));
    QCOMPARE(unit().hello(100), SimulatedUnit::HelloResult::SessionRunning);
    QCOMPARE(session().maxReply(), 100);
}

void EndToEnd::demoServesTheConsole()
{
    // The demo starts while the console is not there yet.
    QCOMPARE(session().ClosePort(), 1);
    std::atomic<bool> stop{false};
    QStringList log;
    std::mutex logMutex;
    DemoScenario demo(m_rig->line, stop, [&](const QString &line) {
        std::lock_guard lock(logMutex);
        log.append(line);
    });
    std::thread player([&] { demo.run(std::chrono::seconds(30)); });
    const auto finish = qScopeGuard([&] {
        stop = true;
        player.join();
    });
    const auto logged = [&](const QString &line) {
        std::lock_guard lock(logMutex);
        return log.contains(line);
    };
    QTRY_VERIFY_WITH_TIMEOUT(logged(QStringLiteral("Waiting for the console on %1").arg(m_rig->line.slavePath())),
                             kDemoStepMs);

    const auto countOf = [this](DeviceEvent event) { return eventsOf(*m_rig->window, event).size(); };
    const auto openConsole = [this] {
        QVERIFY(session().OpenDevice(m_rig->line.slavePath().toStdString()));
        session().StartReader();
    };
    openConsole();
    QTRY_COMPARE_WITH_TIMEOUT(countOf(WM_DEV_SHOW_PAGE), std::size_t(1), kDemoStepMs);
    QTRY_VERIFY_WITH_TIMEOUT(countOf(WM_DEV_PROGRESS) > 0, kDemoStepMs);
    QCOMPARE(countOf(WM_DEV_MENU), std::size_t(1));
    QVERIFY(countOf(WM_DEV_DATA) > 0);
    session().withModels([](const SessionModels &models) {
        QCOMPARE(models.status.bytes.menuLoaded, quint8(1));
        QVERIFY(models.data.isSet(1));
        QVERIFY(models.data.text(1).toInt() >= 780); // engine speed
        QVERIFY(models.progress.elementId() == 7 || models.progress.elementId() == 8);
        QCOMPARE(models.request.requestLetter(), int('t')); // the welcome notice
    });

    // The store button of the "Store a log" page (id 21), pressed as the window would:
    // the unit takes the key, sends the log and has the console save it.
    const quint32 storeKey = session().withModels([](const SessionModels &models) {
        const Page &page = models.menu.page(models.menu.findPage(21));
        for (const auto &element : page.used()) {
            if (element->kind == orbanex::ElementKind::KeyButton)
                return element->keyCode;
        }
        return quint32(0);
    });
    QVERIFY(storeKey != 0);
    SessionTestAccess(session()).updateModels(
        [storeKey](SessionModels &models) { models.status.bytes.setKeyCode(storeKey); });
    QTRY_COMPARE_WITH_TIMEOUT(m_rig->window->saved().size(), qsizetype(40 * 64), kDemoStepMs);
    QVERIFY(countOf(WM_DEV_KEY_TAKEN) > 0);
    QTRY_COMPARE_WITH_TIMEOUT(session().withModels([](const SessionModels &models) { return models.text.text(); }),
                              QByteArray("Log stored on the PC"), kDemoStepMs);

    // The console closes the port and opens it again: the demo carries on without a
    // second upload and shows its page again.
    QCOMPARE(session().ClosePort(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(logged(QStringLiteral("The console closed the line; waiting for it to come back")),
                             kDemoStepMs);
    openConsole();
    QTRY_COMPARE_WITH_TIMEOUT(countOf(WM_DEV_SHOW_PAGE), std::size_t(2), kDemoStepMs);
    QCOMPARE(countOf(WM_DEV_MENU), std::size_t(1));
}

QTEST_GUILESS_MAIN(EndToEnd)
#include "tst_endtoend.moc"
