// Device events through the Qt receiver: posted ones arrive in order on the window
// thread with the content of their own frame, sent ones hold the reader until handled,
// a flood of values is merged so a read-back behind it is answered at once, the reader
// waits while the window is far behind, and closing never hangs on any of it.
#include "SessionFixture.h"
#include "session/QtEventSink.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <thread>

using namespace orbanex;

namespace {

// Closing returns at once when nothing holds it up; a close that waited on the window
// would not return at all, so the bound only has to tell the two apart on a busy machine.
constexpr qint64 kCloseBoundMs = 10000;

struct Handled {
    DeviceMessage message;
    bool sent;
    bool onWindowThread;
    bool operator==(const Handled &) const = default;
};

Handled postedHere(DeviceEvent event, qintptr wParam = 0, EventContent content = {})
{
    return {{event, wParam, 0, std::move(content)}, false, true};
}

// A session served by a running reader, with the Qt receiver on this (the window) thread.
struct LiveSession {
    LiveSession()
    {
        port->setReadTimeout(std::chrono::milliseconds(20));
        fixture.session->setNotifyWindow(&sink);
        QObject::connect(&sink, &QtEventSink::deviceEvent, &sink, [this](const DeviceMessage &message, bool sent) {
            handled.push_back({message, sent, QThread::currentThread() == sink.thread()});
            if (message.event == WM_DEV_READBACK) {
                fixture.session->updateModels([](SessionModels &models) {
                    models.data.appendReadback("ok");
                    models.data.finishReadback();
                });
            }
        });
        fixture.session->StartReader();
    }
    ~LiveSession() { fixture.session->ClosePort(); }

    void feed(char letter, const Bytes &data = {}) { port->feed(encodeFrame(std::uint8_t(letter), 1, data)); }
    void collectWritten()
    {
        const Bytes now = port->takeWritten();
        written.insert(written.end(), now.begin(), now.end());
    }
    bool wroteFrame(const Bytes &frame)
    {
        collectWritten();
        return std::search(written.begin(), written.end(), frame.begin(), frame.end()) != written.end();
    }
    // Reply frames written so far, of one letter or (0) of any.
    int repliesWritten(char letter = 0)
    {
        collectWritten();
        DequeByteSource source(written);
        int count = 0;
        ReceivedFrame frame;
        while (readFrame(source, frame) == FrameError::None) {
            if (letter == 0 || frame.rxCommand == std::uint8_t(letter))
                ++count;
        }
        return count;
    }
    // Waits without running this thread's event loop, so no event is handled meanwhile;
    // false when the condition did not come true within a generous bound.
    template <typename Condition>
    static bool waitWithoutEvents(Condition condition)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > 30000)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    void waitUntilLineIsRead()
    {
        QVERIFY(waitWithoutEvents([this] { return port->pendingInput() == 0; }));
    }

    QtEventSink sink;
    SessionFixture fixture{false};
    MemoryPort *port = fixture.port;
    std::vector<Handled> handled;
    Bytes written;
};

} // namespace

Q_DECLARE_METATYPE(std::vector<Handled>)

class TestQtEventSink : public QObject {
    Q_OBJECT
private slots:
    void sentEventHoldsTheReaderUntilHandled();
    void postedEventsArriveInOrder();
    void postedContentsAreTheirFramesOwn_data();
    void postedContentsAreTheirFramesOwn();
    void floodOfValuesIsMergedAndReadbackStaysPrompt();
    void readerWaitsWhileTheWindowIsFarBehind();
    void closingWhileTheReaderWaitsOnASentEvent();
    void closingWhileTheReaderWaitsForRoom();
    void sendOnTheWindowThreadIsDirect();
};

void TestQtEventSink::sentEventHoldsTheReaderUntilHandled()
{
    LiveSession live;
    live.feed('S');
    live.feed('R', {1, 2});
    live.waitUntilLineIsRead();
    // The reader waits for the window: no 'O' reply before the event loop runs.
    QVERIFY(!live.wroteFrame(encodeFrame('O', 1, bytesOf("ok^"))));
    QTRY_VERIFY(live.wroteFrame(encodeFrame('O', 1, bytesOf("ok^"))));
    QCOMPARE(live.handled, (std::vector<Handled>{{{WM_DEV_READBACK, 1, 2, {}}, true, true}}));
}

void TestQtEventSink::postedEventsArriveInOrder()
{
    LiveSession live;
    live.feed('J', {0, 1});
    live.feed('X');
    live.feed('J', {0, 2});
    // Posted: the reader answers all three without waiting for the window.
    QTRY_COMPARE(live.repliesWritten('K'), 3);
    QTRY_COMPARE(live.handled.size(), std::size_t(3));
    QCOMPARE(live.handled, (std::vector<Handled>{postedHere(WM_DEV_SHOW_PAGE, 1),
                                                 {{WM_DEV_REQUEST, 0, 1, {}}, false, true},
                                                 postedHere(WM_DEV_SHOW_PAGE, 2)}));
}

void TestQtEventSink::postedContentsAreTheirFramesOwn_data()
{
    // Frames the reader answers before the window gets to the first event; each event
    // must still show what its own frame carried.
    QTest::addColumn<Frames>("frames");
    QTest::addColumn<std::vector<Handled>>("expected");
    QTest::newRow("two texts around a status poll")
        << Frames{{'T', 1, Bytes{3} + bytesOf("abc^")}, {'S', 1, {}}, {'T', 1, Bytes{4} + bytesOf("def^")}}
        << std::vector<Handled>{postedHere(WM_DEV_TEXT, 0, TextContent{3, "abc"}),
                                postedHere(WM_DEV_TEXT, 0, TextContent{4, "def"})};
    QTest::newRow("two data") << Frames{{'D', 1, Bytes{3, 3} + bytesOf("x^")}, {'D', 1, Bytes{4, 4} + bytesOf("y^")}}
                              << std::vector<Handled>{postedHere(WM_DEV_DATA, 0, DataContent{{{3, "x"}}}),
                                                      postedHere(WM_DEV_DATA, 0, DataContent{{{4, "y"}}})};
    QTest::newRow("two lists") << Frames{{'L', 1, Bytes{7} + bytesOf("a|b^")}, {'L', 1, Bytes{8} + bytesOf("c^")}}
                               << std::vector<Handled>{postedHere(WM_DEV_LIST, 7, ListContent{7, {"a", "b"}}),
                                                       postedHere(WM_DEV_LIST, 8, ListContent{8, {"c"}})};
    QTest::newRow("two progress values") << Frames{{'P', 1, Bytes{3} + bytesOf("10|1|")},
                                                   {'P', 1, Bytes{4} + bytesOf("10|2|")}}
                                         << std::vector<Handled>{
                                                postedHere(WM_DEV_PROGRESS, 0, ProgressContent{3, 10, 1}),
                                                postedHere(WM_DEV_PROGRESS, 0, ProgressContent{4, 10, 2})};
}

void TestQtEventSink::postedContentsAreTheirFramesOwn()
{
    QFETCH(Frames, frames);
    QFETCH(std::vector<Handled>, expected);
    LiveSession live;
    for (const Frame &frame : frames)
        live.port->feed(encodeFrame(std::uint8_t(frame.letter), std::uint8_t(frame.flag), frame.data));
    QVERIFY(live.waitWithoutEvents([&] { return live.repliesWritten() == int(frames.size()); }));
    QTRY_COMPARE(live.handled.size(), expected.size());
    QCOMPARE(live.handled, expected);
}

void TestQtEventSink::floodOfValuesIsMergedAndReadbackStaysPrompt()
{
    LiveSession live;
    constexpr int kFrames = 5000;
    for (int i = 0; i < kFrames; ++i) {
        const std::uint8_t index = std::uint8_t(i % 5 + 1);
        live.feed('D', Bytes{index, index} + bytesOf(QByteArray::number(i).append('^').constData()));
    }
    live.feed('R', {1, 5});
    QVERIFY(live.waitWithoutEvents([&] { return live.repliesWritten('A') == kFrames; }));
    // Only the last value of each index is left waiting in front of the read-back.
    QTRY_VERIFY(live.wroteFrame(encodeFrame('O', 1, bytesOf("ok^"))));
    QCOMPARE(live.handled.size(), std::size_t(6));
    for (int index = 1; index <= 5; ++index) {
        const QByteArray last = QByteArray::number(kFrames - 5 + index - 1);
        QCOMPARE(live.handled[std::size_t(index - 1)].message.content, EventContent(DataContent{{{index, last}}}));
    }
    QCOMPARE(live.handled.back().message.event, WM_DEV_READBACK);
}

void TestQtEventSink::readerWaitsWhileTheWindowIsFarBehind()
{
    LiveSession live;
    constexpr int kLists = 500;
    for (int i = 0; i < kLists; ++i) {
        live.feed('L', Bytes{std::uint8_t(i % 250 + 1)} + bytesOf("line^"));
        live.feed('X');
    }
    // A window request is never dropped and nothing merges across it, so the reader
    // stops taking frames once the window has a full queue, until the window catches up.
    QVERIFY(live.waitWithoutEvents([&] { return live.repliesWritten('K') == int(QtEventSink::kRoomLimit); }));
    QVERIFY(live.port->pendingInput() > 0);
    QTRY_COMPARE(live.handled.size(), std::size_t(2 * kLists));
    QCOMPARE(live.repliesWritten('K'), 2 * kLists);
    for (int i = 0; i < kLists; ++i) {
        QCOMPARE(live.handled[std::size_t(2 * i)].message.wParam, qintptr(i % 250 + 1));
        QCOMPARE(live.handled[std::size_t(2 * i + 1)].message.event, WM_DEV_REQUEST);
    }
}

void TestQtEventSink::closingWhileTheReaderWaitsOnASentEvent()
{
    LiveSession live;
    live.feed('S');
    live.feed('Y');
    live.waitUntilLineIsRead(); // the reader now waits for WM_DEV_KEY_TAKEN to be handled
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(live.fixture.session->ClosePort(), 1);
    QVERIFY2(clock.elapsed() < kCloseBoundMs, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!live.fixture.session->isReaderRunning());
    // The abandoned event is not handled afterwards.
    QCoreApplication::processEvents();
    QCOMPARE(live.handled.size(), std::size_t(0));

    // A restarted reader delivers sent events again.
    QVERIFY(live.fixture.session->OpenDevice("/dev/memory"));
    live.fixture.session->StartReader();
    live.feed('Y');
    QTRY_COMPARE(live.handled.size(), std::size_t(1));
    QCOMPARE(live.handled.front(), (Handled{{WM_DEV_KEY_TAKEN, 0, 0, {}}, true, true}));
}

void TestQtEventSink::closingWhileTheReaderWaitsForRoom()
{
    LiveSession live;
    for (std::size_t i = 0; i <= QtEventSink::kRoomLimit; ++i)
        live.feed('X');
    QVERIFY(live.waitWithoutEvents([&] { return live.repliesWritten('K') == int(QtEventSink::kRoomLimit); }));
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(live.fixture.session->ClosePort(), 1);
    QVERIFY2(clock.elapsed() < kCloseBoundMs, qPrintable(QString::number(clock.elapsed())));
    // What was posted before the close is still shown.
    QTRY_COMPARE(live.handled.size(), QtEventSink::kRoomLimit);
}

void TestQtEventSink::sendOnTheWindowThreadIsDirect()
{
    QtEventSink sink;
    int calls = 0;
    connect(&sink, &QtEventSink::deviceEvent, this, [&](const DeviceMessage &, bool sent) {
        QVERIFY(sent);
        ++calls;
    });
    sink.send(WM_DEV_CLOSE, 0, 0);
    QCOMPARE(calls, 1);
}

QTEST_GUILESS_MAIN(TestQtEventSink)
#include "tst_qteventsink.moc"
