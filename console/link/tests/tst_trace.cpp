// The traffic trace: the exact bytes of a record, and opening/closing the trace file.
#include "link/DeviceLink.h"
#include "testing/MemoryPort.h"
#include "link/TraceRecord.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace orbanex;
using Bytes = std::vector<std::uint8_t>;

namespace {

ReceivedFrame received(std::uint8_t command, std::uint8_t flag, const Bytes &data)
{
    ReceivedFrame frame;
    frame.rxCommand = command;
    frame.rxFlag = flag;
    frame.rxLength = int(data.size());
    std::copy(data.begin(), data.end(), frame.rxData.begin());
    frame.rxSum = frameChecksum(std::uint8_t(data.size() + 2), command, flag, data);
    return frame;
}

ReplyFrame replyOf(std::uint8_t command, const Bytes &data)
{
    ReplyFrame reply;
    reply.replyCommand = command;
    reply.replyFlag = 1;
    reply.replyLength = int(data.size());
    std::copy(data.begin(), data.end(), reply.replyData.begin());
    return reply;
}

// Replies to every frame with 'A' carrying the frame's own data.
class EchoLink : public DeviceLink, public FrameHandler {
public:
    explicit EchoLink(std::unique_ptr<SerialPort> port) : DeviceLink(std::move(port)) { setFrameHandler(this); }
    ~EchoLink() override { ClosePort(); }
    void HandleHello() override {}
    bool isSessionStarted() const override { return true; }
    void Dispatch() override
    {
        reply() = replyOf('A', Bytes(received().data().begin(), received().data().end()));
    }
};

} // namespace

class TestTrace : public QObject {
    Q_OBJECT
private slots:
    void recordBytes_data();
    void recordBytes();
    void traceFileFollowsOpenAndClose();
    void uncreatableTraceLeavesTracingOff();
};

void TestTrace::recordBytes_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("expected");

    const Bytes status{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x5E};
    QTest::newRow("status poll answered") << formatTraceRecord(received('S', 0, {}), replyOf('A', status), 0xA5)
                                          << QByteArray("RX - 0x02,0x53,0x00 -  - 0x55,\r\n\t2,S,0,\r\n"
                                                        "TX - 0x09,0x41,0x01 - 0xFF,0xFF,0xFF,0xFF,0xFF,0x01,0x5E, "
                                                        "- 0xA5,\r\n\t9,A,1,\xFF\xFF\xFF\xFF\xFF\x01^\r\n");
    const Bytes raw{0x00, '\r', '\n', 'a'};
    const QByteArray rawText("\x00\r\na", 4);
    QTest::newRow("raw data copied unchanged")
        << formatTraceRecord(received('T', 1, raw), replyOf('K', {}), 0x4E)
        << QByteArray("RX - 0x06,0x54,0x01 - 0x00,0x0D,0x0A,0x61, - 0xD3,\r\n\t6,T,1,") + rawText
               + QByteArray("\r\nTX - 0x02,0x4B,0x01 -  - 0x4E,\r\n\t2,K,1,\r\n");
}

void TestTrace::recordBytes()
{
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, expected);
    QCOMPARE(record, expected);
}

void TestTrace::traceFileFollowsOpenAndClose()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Verbose.txt");
    auto owned = std::make_unique<MemoryPort>();
    MemoryPort *port = owned.get();
    EchoLink link(std::move(owned));
    QVERIFY(link.OpenDevice("/dev/memory"));

    const auto exchange = [&](const Bytes &data) {
        port->feed(encodeFrame('D', 0, data));
        link.PollStep();
    };
    exchange({1}); // before the trace: no record
    QVERIFY(link.OpenTrace(path));
    QVERIFY(link.isTracing());
    exchange({2});
    port->feed(Bytes{0x00, 0x0A, 0x03, 'D', 0x00, 0x07, 0x00}); // bad checksum: no record
    link.PollStep();
    exchange({3});
    QVERIFY(link.CloseTrace());
    QVERIFY(!link.isTracing());
    exchange({4});

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray contents = file.readAll();
    file.close();
    QCOMPARE(contents.count("RX - "), 2);
    QVERIFY(contents.startsWith("RX - 0x03,0x44,0x00 - 0x02, - 0x49,"));
    QVERIFY(contents.contains("RX - 0x03,0x44,0x00 - 0x03, - 0x4A,"));

    // Switching the trace on again with the same name starts an empty file.
    QVERIFY(link.OpenTrace(path));
    QVERIFY(link.CloseTrace());
    QCOMPARE(QFileInfo(path).size(), 0);
}

void TestTrace::uncreatableTraceLeavesTracingOff()
{
    QTemporaryDir dir;
    EchoLink link(std::make_unique<MemoryPort>());
    QVERIFY(link.OpenTrace(dir.filePath("missing/folder/Verbose.txt")));
    QVERIFY(!link.isTracing());
}

QTEST_GUILESS_MAIN(TestTrace)
#include "tst_trace.moc"
