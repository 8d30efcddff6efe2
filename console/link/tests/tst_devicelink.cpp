// The reader side of the link: poll step, link-alive counting, a device the system takes
// away, the reader thread's start and stop, the bounded session lock, and port open/close
// results.
#include "link/DeviceLink.h"
#include "testing/CpuLoad.h"
#include "testing/MemoryPort.h"

#include <QElapsedTimer>
#include <QtTest>

#include <cerrno>
#include <functional>
#include <future>
#include <optional>
#include <thread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace orbanex;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Answers every frame with 'K' and counts what it saw. The link's own frame fields are
// only seen through the step, so the handler keeps what the tests look at.
class AckHandler final : public FrameHandler {
public:
    void HandleHello(StepContext &step) override
    {
        ++hellos;
        if (onHello)
            onHello(step);
    }
    bool isSessionStarted() const override { return true; }
    void Dispatch(StepContext &step) override
    {
        ++dispatched;
        lastCommand = step.received().rxCommand;
        step.reply().replyCommand = 'K';
        step.reply().replyFlag = 1;
        step.reply().replyLength = 0;
    }
    int hellos = 0;
    int dispatched = 0;
    std::uint8_t lastCommand = 0;
    std::function<void(StepContext &)> onHello;
};

// A link given its handler, as DeviceSession holds them: the handler declared first,
// so the link (whose destructor stops the reader) goes first.
struct Fixture {
    Fixture()
    {
        auto owned = std::make_unique<MemoryPort>();
        port = owned.get();
        link = std::make_unique<DeviceLink>(handler, std::move(owned));
        link->OpenDevice("/dev/memory");
    }
    AckHandler handler;
    MemoryPort *port = nullptr;
    std::unique_ptr<DeviceLink> link;
};

const Bytes kFrameS{0x00, 0x0A, 0x02, 0x53, 0x00, 0x55};
const Bytes kReplyK{0x00, 0x0A, 0x02, 0x4B, 0x01, 0x4E};

} // namespace

class TestDeviceLink : public QObject {
    Q_OBJECT
private slots:
    void goodFrameIsAnsweredBadFrameIsNot();
    void linkDiesAtTheHundredAndFirstFailure();
    void oneGoodFrameRevivesTheLink();
    void pollOnceWithoutPortReportsNoPort();
    void pollOnceIsRefusedWhileTheReaderRuns();
    void pollOnceIsRefusedWhileTheLockIsHeld();
    void portClosedElsewhereEndsTheReader();
    void stopReaderWhileWaitingForAByte();
    void deviceTakenAwayLosesTheLinkAtOnce();
    void windowThreadGetsTheLockWhileTheReaderWaits();
    void waiterGetsTheLockAtTheNextStepBoundary();
    void failedOpenLeavesNoPort();
    void stepWriterRefusesOversizedData();
    void comPortNames_data();
    void comPortNames();
};

void TestDeviceLink::goodFrameIsAnsweredBadFrameIsNot()
{
    Fixture f;
    f.port->feed(Bytes{0x00, 0x0A, 0x02, 0x53, 0x00, 0x56}); // checksum off by one
    QCOMPARE(f.link->PollOnce(), PollResult::Stepped);
    QVERIFY(f.port->takeWritten().empty());
    QCOMPARE(f.handler.hellos, 0);
    f.port->feed(kFrameS);
    QCOMPARE(f.link->PollOnce(), PollResult::Stepped);
    QCOMPARE(f.port->takeWritten(), kReplyK);
    QCOMPARE(f.handler.dispatched, 1);
    QCOMPARE(f.handler.lastCommand, std::uint8_t('S'));
}

void TestDeviceLink::linkDiesAtTheHundredAndFirstFailure()
{
    Fixture f;
    f.port->feed(kFrameS);
    f.link->PollOnce();
    QVERIFY(f.link->IsLinkAlive());
    for (int failure = 1; failure <= kFailedReadsTolerated; ++failure) {
        QCOMPARE(f.link->PollOnce(), PollResult::Stepped);
        QVERIFY2(f.link->IsLinkAlive(), qPrintable(QString("dead after %1 failures").arg(failure)));
    }
    QCOMPARE(f.link->failCount(), 100);
    f.link->PollOnce();
    QVERIFY(!f.link->IsLinkAlive());
    QCOMPARE(f.link->failCount(), 101);
}

void TestDeviceLink::oneGoodFrameRevivesTheLink()
{
    Fixture f;
    for (int i = 0; i < 150; ++i)
        f.link->PollOnce();
    QVERIFY(!f.link->IsLinkAlive());
    f.port->feed(kFrameS);
    f.link->PollOnce();
    QVERIFY(f.link->IsLinkAlive());
    QCOMPARE(f.link->failCount(), 0);
}

void TestDeviceLink::pollOnceWithoutPortReportsNoPort()
{
    Fixture f;
    QCOMPARE(f.link->ClosePort(), 1);
    f.port->feed(kFrameS);
    QCOMPARE(f.link->PollOnce(), PollResult::NoPort);
    QCOMPARE(f.handler.hellos, 0);
    QVERIFY(f.port->takeWritten().empty());
    QCOMPARE(f.link->ClosePort(), 1);
}

void TestDeviceLink::pollOnceIsRefusedWhileTheReaderRuns()
{
    Fixture f;
    f.port->setReadTimeout(std::chrono::milliseconds(20));
    f.link->StartReader();
    QVERIFY(f.link->isReaderRunning());
    QCOMPARE(f.link->PollOnce(), PollResult::Refused);
    f.link->StopReader();
    // Once the reader is gone, steps run on the calling thread again.
    f.port->feed(kFrameS);
    QCOMPARE(f.link->PollOnce(), PollResult::Stepped);
    QCOMPARE(f.port->takeWritten(), kReplyK);
}

void TestDeviceLink::pollOnceIsRefusedWhileTheLockIsHeld()
{
    Fixture f;
    f.port->feed(kFrameS);
    std::promise<bool> held;
    std::promise<void> release;
    std::thread holder([&] {
        const auto lock = f.link->lockSession(kKeyLockWait);
        held.set_value(lock.owns_lock());
        release.get_future().wait();
    });
    QVERIFY(held.get_future().get());
    const PollResult whileHeld = f.link->PollOnce();
    release.set_value();
    holder.join();
    QCOMPARE(whileHeld, PollResult::Refused);
    QCOMPARE(f.handler.hellos, 0);
    QCOMPARE(f.link->PollOnce(), PollResult::Stepped);
    QCOMPARE(f.port->takeWritten(), kReplyK);
}

void TestDeviceLink::portClosedElsewhereEndsTheReader()
{
    Fixture f;
    f.port->setReadTimeout(std::chrono::milliseconds(20));
    f.link->StartReader();
    f.port->feed(kFrameS);
    // The link is alive once the frame is read; the reply follows within the same step.
    Bytes written;
    const auto answered = [&] {
        const Bytes now = f.port->takeWritten();
        written.insert(written.end(), now.begin(), now.end());
        return written == kReplyK;
    };
    QTRY_VERIFY(answered());
    QVERIFY(f.link->IsLinkAlive());
    f.port->close();
    QTRY_VERIFY(!f.link->isReaderRunning());
}

void TestDeviceLink::stopReaderWhileWaitingForAByte()
{
    // A read that would wait a minute: stopping must not wait it out.
    constexpr std::chrono::minutes kLongRead{1};
    Fixture f;
    f.port->setReadTimeout(kLongRead);
    f.port->feed(kFrameS);
    f.link->StartReader();
    QTRY_VERIFY(f.link->IsLinkAlive());
    QElapsedTimer clock;
    clock.start();
    f.link->StopReader();
    QVERIFY2(clock.elapsed() < std::chrono::milliseconds(kLongRead).count() / 2,
             qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!f.link->isReaderRunning());
    QVERIFY(!f.link->IsLinkAlive());
    QVERIFY(f.link->isPortOpen());

    // Reads wait again for the next reader.
    f.port->setReadTimeout(std::chrono::milliseconds(0));
    f.port->feed(kFrameS);
    QCOMPARE(f.link->PollOnce(), PollResult::Stepped);
    QVERIFY(f.link->IsLinkAlive());
}

// The link is lost on the first read that finds the device gone, not after the failed
// reads a silent line is allowed; the reader ends, and the next open starts afresh.
void TestDeviceLink::deviceTakenAwayLosesTheLinkAtOnce()
{
    Fixture f;
    f.port->setReadTimeout(std::chrono::minutes(1));
    f.port->feed(kFrameS);
    f.link->StartReader();
    QTRY_VERIFY(f.link->IsLinkAlive());
    QVERIFY(!f.link->isDeviceGone());
    f.port->takeDeviceAway();
    QTRY_VERIFY(!f.link->isReaderRunning());
    QVERIFY(!f.link->IsLinkAlive());
    QVERIFY(f.link->isDeviceGone());
    QVERIFY(f.link->failCount() < kFailedReadsTolerated);
    QVERIFY(f.link->isPortOpen());

    QCOMPARE(f.link->ClosePort(), 1);
    QVERIFY(f.link->OpenDevice("/dev/memory"));
    QVERIFY(!f.link->isDeviceGone());
    f.port->setReadTimeout(std::chrono::milliseconds(0));
    f.port->feed(kFrameS);
    QCOMPARE(f.link->PollOnce(), PollResult::Stepped);
    QVERIFY(f.link->IsLinkAlive());
}

void TestDeviceLink::windowThreadGetsTheLockWhileTheReaderWaits()
{
    Fixture f;
    f.port->setReadTimeout(std::chrono::milliseconds(30)); // a silent unit
    f.link->StartReader();
    for (int attempt = 0; attempt < 5; ++attempt) {
        const auto lock = f.link->lockSession(kKeyLockWait);
        QVERIFY(lock.owns_lock());
    }
    QVERIFY(f.link->isReaderRunning());
    f.link->ClosePort();
}

void TestDeviceLink::waiterGetsTheLockAtTheNextStepBoundary()
{
    // The reader waits for a silent unit, one read timeout per step, while every core
    // is busy, and the waiting thread runs at the lowest priority, so it is woken late
    // whenever the lock comes free. It still gets the lock every time: the reader hands
    // it over at the end of its step instead of taking it again.
    Fixture f;
    f.port->setReadTimeout(std::chrono::milliseconds(20));
    const CpuLoad load;
    f.link->StartReader();
    const int missed = std::async(std::launch::async, [&f] {
                           setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 19);
                           int notHad = 0;
                           for (int attempt = 0; attempt < 20; ++attempt) {
                               // Each attempt starts while the reader is in a step of its own.
                               const int failedReads = f.link->failCount();
                               while (f.link->failCount() == failedReads)
                                   std::this_thread::yield();
                               if (!f.link->lockSession(kKeyLockWait).owns_lock())
                                   ++notHad;
                           }
                           return notHad;
                       }).get();
    QCOMPARE(missed, 0);
    f.link->ClosePort();
}

void TestDeviceLink::failedOpenLeavesNoPort()
{
    Fixture f;
    f.port->setOpenError(ENOENT);
    QVERIFY(!f.link->OpenDevice("/dev/ttyUSB9"));
    QCOMPARE(f.link->openError().code, ENOENT);
    QCOMPARE(f.link->openError().text, QStringLiteral("No such file or directory"));
    QVERIFY(!f.link->isPortOpen());
    QCOMPARE(f.link->ClosePort(), 1);
    f.port->setOpenError(0);
    QVERIFY(f.link->OpenPort(3));
    QCOMPARE(f.link->openError().code, 0);
    QCOMPARE(f.port->openedPath(), std::string("/dev/ttyS2"));
    QVERIFY(!f.link->OpenPort(0));
    QVERIFY(!f.link->isPortOpen());
    QCOMPARE(f.link->openError().code, EINVAL);
}

void TestDeviceLink::stepWriterRefusesOversizedData()
{
    Fixture f;
    std::size_t size = kMaxTxDataBytes + 1;
    std::optional<bool> written;
    f.handler.onHello = [&](StepContext &step) { written = step.writeFrame('I', 1, Bytes(size, 1)); };
    f.port->feed(kFrameS);
    QCOMPARE(f.link->PollOnce(), PollResult::Stepped);
    QCOMPARE(written, std::optional(false));
    QCOMPARE(f.port->takeWritten(), kReplyK); // only the step's own reply went out

    size = kMaxTxDataBytes;
    f.port->feed(kFrameS);
    QCOMPARE(f.link->PollOnce(), PollResult::Stepped);
    QCOMPARE(written, std::optional(true));
    QCOMPARE(f.port->takeWritten().size(), std::size_t(kMaxTxDataBytes + 6) + kReplyK.size());
}

void TestDeviceLink::comPortNames_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("path");
    QTest::newRow("COM1") << 1 << "/dev/ttyS0";
    QTest::newRow("COM3") << 3 << "/dev/ttyS2";
    QTest::newRow("COM12") << 12 << "/dev/ttyS11";
    QTest::newRow("USB (0) has no name") << 0 << "";
    QTest::newRow("negative") << -4 << "";
}

void TestDeviceLink::comPortNames()
{
    QFETCH(int, number);
    QFETCH(QString, path);
    QCOMPARE(QString::fromStdString(comDevicePath(number)), path);
}

QTEST_GUILESS_MAIN(TestDeviceLink)
#include "tst_devicelink.moc"
