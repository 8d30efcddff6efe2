// The reader side of the link: poll step, link-alive counting, the reader thread's
// start and stop, the bounded session lock, and port open/close results.
#include "link/DeviceLink.h"
#include "testing/MemoryPort.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace orbanex;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Answers every frame with 'K' and counts what it saw.
class AckHandler : public FrameHandler {
public:
    explicit AckHandler(std::function<void()> dispatch) : m_dispatch(std::move(dispatch)) {}
    void HandleHello() override { ++hellos; }
    bool isSessionStarted() const override { return true; }
    void Dispatch() override
    {
        ++dispatched;
        m_dispatch();
    }
    int hellos = 0;
    int dispatched = 0;

private:
    std::function<void()> m_dispatch;
};

class TestLink : public DeviceLink {
public:
    explicit TestLink(std::unique_ptr<MemoryPort> port)
        : DeviceLink(std::move(port)), handler([this] {
              reply().replyCommand = 'K';
              reply().replyFlag = 1;
              reply().replyLength = 0;
          })
    {
        setFrameHandler(&handler);
    }
    ~TestLink() override { ClosePort(); }
    AckHandler handler;
};

struct Fixture {
    Fixture()
    {
        auto owned = std::make_unique<MemoryPort>();
        port = owned.get();
        link = std::make_unique<TestLink>(std::move(owned));
        link->OpenDevice("/dev/memory");
    }
    MemoryPort *port = nullptr;
    std::unique_ptr<TestLink> link;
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
    void pollStepWithoutPortReturnsZero();
    void portClosedElsewhereEndsTheReader();
    void stopReaderWhileWaitingForAByte();
    void windowThreadGetsTheLockWhileTheReaderWaits();
    void failedOpenLeavesNoPort();
    void writeFrameRefusesOversizedData();
    void comPortNames_data();
    void comPortNames();
};

void TestDeviceLink::goodFrameIsAnsweredBadFrameIsNot()
{
    Fixture f;
    f.port->feed(Bytes{0x00, 0x0A, 0x02, 0x53, 0x00, 0x56}); // checksum off by one
    QCOMPARE(f.link->PollStep(), 1);
    QVERIFY(f.port->takeWritten().empty());
    QCOMPARE(f.link->handler.hellos, 0);
    f.port->feed(kFrameS);
    QCOMPARE(f.link->PollStep(), 1);
    QCOMPARE(f.port->takeWritten(), kReplyK);
    QCOMPARE(f.link->handler.dispatched, 1);
    QCOMPARE(f.link->received().rxCommand, std::uint8_t('S'));
    QCOMPARE(f.link->txSum(), std::uint8_t(0x4E));
}

void TestDeviceLink::linkDiesAtTheHundredAndFirstFailure()
{
    Fixture f;
    f.port->feed(kFrameS);
    f.link->PollStep();
    QVERIFY(f.link->IsLinkAlive());
    for (int failure = 1; failure <= kFailedReadsTolerated; ++failure) {
        QCOMPARE(f.link->PollStep(), 1);
        QVERIFY2(f.link->IsLinkAlive(), qPrintable(QString("dead after %1 failures").arg(failure)));
    }
    QCOMPARE(f.link->failCount(), 100);
    f.link->PollStep();
    QVERIFY(!f.link->IsLinkAlive());
    QCOMPARE(f.link->failCount(), 101);
}

void TestDeviceLink::oneGoodFrameRevivesTheLink()
{
    Fixture f;
    for (int i = 0; i < 150; ++i)
        f.link->PollStep();
    QVERIFY(!f.link->IsLinkAlive());
    f.port->feed(kFrameS);
    f.link->PollStep();
    QVERIFY(f.link->IsLinkAlive());
    QCOMPARE(f.link->failCount(), 0);
}

void TestDeviceLink::pollStepWithoutPortReturnsZero()
{
    Fixture f;
    QCOMPARE(f.link->ClosePort(), 1);
    f.port->feed(kFrameS);
    QCOMPARE(f.link->PollStep(), 0);
    QVERIFY(!f.link->ReadFrame());
    QCOMPARE(f.link->ClosePort(), 1);
}

void TestDeviceLink::portClosedElsewhereEndsTheReader()
{
    Fixture f;
    f.port->setReadTimeout(std::chrono::milliseconds(20));
    f.link->StartReader();
    f.port->feed(kFrameS);
    QTRY_VERIFY(f.link->IsLinkAlive());
    QCOMPARE(f.port->takeWritten(), kReplyK);
    f.port->close();
    QTRY_VERIFY(!f.link->isReaderRunning());
}

void TestDeviceLink::stopReaderWhileWaitingForAByte()
{
    Fixture f;
    f.port->setReadTimeout(std::chrono::milliseconds(kByteTimeoutMs));
    f.port->feed(kFrameS);
    f.link->StartReader();
    QTRY_VERIFY(f.link->IsLinkAlive());
    QElapsedTimer clock;
    clock.start();
    f.link->StopReader();
    // A reader blocked in a read notices the stop after that read's timeout at most.
    QVERIFY2(clock.elapsed() < 3 * kByteTimeoutMs, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!f.link->isReaderRunning());
    QVERIFY(!f.link->IsLinkAlive());
    QVERIFY(f.link->isPortOpen());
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

void TestDeviceLink::failedOpenLeavesNoPort()
{
    Fixture f;
    f.port->setOpenError("No such file or directory");
    QVERIFY(!f.link->OpenDevice("/dev/ttyUSB9"));
    QCOMPARE(f.link->openErrorText(), std::string("No such file or directory"));
    QVERIFY(!f.link->isPortOpen());
    QCOMPARE(f.link->ClosePort(), 1);
    f.port->setOpenError({});
    QVERIFY(f.link->OpenPort(3));
    QCOMPARE(f.port->openedPath(), std::string("/dev/ttyS2"));
    QVERIFY(!f.link->OpenPort(0));
    QVERIFY(!f.link->isPortOpen());
    QVERIFY(!f.link->openErrorText().empty());
}

void TestDeviceLink::writeFrameRefusesOversizedData()
{
    Fixture f;
    const Bytes tooLong(kMaxTxDataBytes + 1, 1);
    QVERIFY(!f.link->WriteFrame('I', 1, tooLong));
    QVERIFY(f.port->takeWritten().empty());
    QVERIFY(f.link->WriteFrame('I', 1, Bytes(kMaxTxDataBytes, 1)));
    QCOMPARE(f.port->takeWritten().size(), std::size_t(kMaxTxDataBytes + 6));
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
