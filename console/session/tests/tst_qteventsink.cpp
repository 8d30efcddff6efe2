// Device events through the Qt receiver: posted ones arrive in order on the window
// thread, sent ones hold the reader until handled, and closing never hangs on them.
#include "SessionFixture.h"
#include "session/QtEventSink.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <thread>

using namespace orbanex;

namespace {

struct Handled {
    int event;
    qintptr wParam;
    bool sent;
    bool onWindowThread;
    bool operator==(const Handled &) const = default;
};

// A session served by a running reader, with the Qt receiver on this (the window) thread.
struct LiveSession {
    LiveSession()
    {
        port->setReadTimeout(std::chrono::milliseconds(20));
        fixture.session->setNotifyWindow(&sink);
        QObject::connect(&sink, &QtEventSink::deviceEvent, &sink,
                         [this](int event, qintptr wParam, qintptr, bool sent) {
                             handled.push_back({event, wParam, sent, QThread::currentThread() == sink.thread()});
                             if (event == WM_DEV_READBACK) {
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
    bool wroteFrame(const Bytes &frame)
    {
        const Bytes now = port->takeWritten();
        written.insert(written.end(), now.begin(), now.end());
        return std::search(written.begin(), written.end(), frame.begin(), frame.end()) != written.end();
    }
    void waitUntilLineIsRead()
    {
        while (port->pendingInput() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    QtEventSink sink;
    SessionFixture fixture{false};
    MemoryPort *port = fixture.port;
    std::vector<Handled> handled;
    Bytes written;
};

} // namespace

class TestQtEventSink : public QObject {
    Q_OBJECT
private slots:
    void sentEventHoldsTheReaderUntilHandled();
    void postedEventsArriveInOrder();
    void closingWhileTheReaderWaitsOnASentEvent();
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
    QCOMPARE(live.handled, (std::vector<Handled>{{WM_DEV_READBACK, 1, true, true}}));
}

void TestQtEventSink::postedEventsArriveInOrder()
{
    LiveSession live;
    live.feed('J', {0, 1});
    live.feed('J', {0, 2});
    live.feed('X');
    live.waitUntilLineIsRead();
    QVERIFY(live.wroteFrame(encodeFrame('K', 1, {}))); // posted: the reader went on
    QTRY_COMPARE(live.handled.size(), std::size_t(3));
    QCOMPARE(live.handled, (std::vector<Handled>{{WM_DEV_SHOW_PAGE, 1, false, true},
                                                 {WM_DEV_SHOW_PAGE, 2, false, true},
                                                 {WM_DEV_REQUEST, 0, false, true}}));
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
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!live.fixture.session->isReaderRunning());
    // The abandoned event is not handled afterwards.
    QCoreApplication::processEvents();
    QCOMPARE(live.handled.size(), std::size_t(0));

    // A restarted reader delivers sent events again.
    QVERIFY(live.fixture.session->OpenDevice("/dev/memory"));
    live.fixture.session->StartReader();
    live.feed('Y');
    QTRY_COMPARE(live.handled.size(), std::size_t(1));
    QCOMPARE(live.handled.front(), (Handled{WM_DEV_KEY_TAKEN, 0, true, true}));
}

void TestQtEventSink::sendOnTheWindowThreadIsDirect()
{
    QtEventSink sink;
    int calls = 0;
    connect(&sink, &QtEventSink::deviceEvent, this, [&](int, qintptr, qintptr, bool sent) {
        QVERIFY(sent);
        ++calls;
    });
    sink.send(WM_DEV_CLOSE, 0, 0);
    QCOMPARE(calls, 1);
}

QTEST_GUILESS_MAIN(TestQtEventSink)
#include "tst_qteventsink.moc"
