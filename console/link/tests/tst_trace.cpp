// The traffic trace: the exact bytes of a record, and opening/closing the trace file.
#include "link/DeviceLink.h"
#include "link/TraceRecord.h"
#include "safefile_testing/LinkRace.h"
#include "testing/MemoryPort.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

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

QByteArray recordOf(const ReceivedFrame &frame, const ReplyFrame &reply, std::uint8_t txSum)
{
    QByteArray record;
    formatTraceRecord(record, frame, reply, txSum);
    return record;
}

// Replies to every frame with 'A' carrying the frame's own data.
class EchoHandler final : public FrameHandler {
public:
    void HandleHello(StepContext &) override {}
    bool isSessionStarted() const override { return true; }
    void Dispatch(StepContext &step) override
    {
        const auto data = step.received().data();
        step.reply() = replyOf('A', Bytes(data.begin(), data.end()));
    }
};

// A link answering with EchoHandler; the handler is declared first, so it outlives the link.
struct EchoLink {
    explicit EchoLink(std::unique_ptr<SerialPort> port) : link(handler, std::move(port)) {}
    EchoHandler handler;
    DeviceLink link;
};

} // namespace

class TestTrace : public QObject {
    Q_OBJECT
private slots:
    void recordBytes_data();
    void recordBytes();
    void traceFileFollowsOpenAndClose();
    void uncreatableTraceIsReportedAsFailure_data();
    void uncreatableTraceIsReportedAsFailure();
    void secondOpenKeepsTheTraceOpen();
    void linkFlippingAtTheNameIsNeverFollowed();
};

void TestTrace::recordBytes_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("expected");

    const Bytes status{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x5E};
    const QByteArray statusRecord("RX - 0x02,0x53,0x00 -  - 0x55,\r\n\t2,S,0,\r\n"
                                  "TX - 0x09,0x41,0x01 - 0xFF,0xFF,0xFF,0xFF,0xFF,0x01,0x5E, "
                                  "- 0xA5,\r\n\t9,A,1,\xFF\xFF\xFF\xFF\xFF\x01^\r\n");
    QTest::newRow("status poll answered") << recordOf(received('S', 0, {}), replyOf('A', status), 0xA5) << statusRecord;
    const Bytes raw{0x00, '\r', '\n', 'a'};
    const QByteArray rawText("\x00\r\na", 4);
    QTest::newRow("raw data copied unchanged")
        << recordOf(received('T', 1, raw), replyOf('K', {}), 0x4E)
        << QByteArray("RX - 0x06,0x54,0x01 - 0x00,0x0D,0x0A,0x61, - 0xD3,\r\n\t6,T,1,") + rawText
               + QByteArray("\r\nTX - 0x02,0x4B,0x01 -  - 0x4E,\r\n\t2,K,1,\r\n");
    // The trace formats every record in one buffer: a short record after a long one
    // holds nothing of it.
    QByteArray reused = recordOf(received('T', 1, raw), replyOf('A', status), 0x4E);
    formatTraceRecord(reused, received('S', 0, {}), replyOf('A', status), 0xA5);
    QTest::newRow("buffer of a longer record reused") << reused << statusRecord;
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
    EchoLink echo(std::move(owned));
    DeviceLink &link = echo.link;
    QVERIFY(link.OpenDevice("/dev/memory"));

    const auto exchange = [&](const Bytes &data) {
        port->feed(encodeFrame('D', 0, data));
        QCOMPARE(link.PollOnce(), PollResult::Stepped);
    };
    exchange({1}); // before the trace: no record
    QCOMPARE(link.OpenTrace(path), TraceOpenResult::Opened);
    QVERIFY(link.isTracing());
    exchange({2});
    port->feed(Bytes{0x00, 0x0A, 0x03, 'D', 0x00, 0x07, 0x00}); // bad checksum: no record
    QCOMPARE(link.PollOnce(), PollResult::Stepped);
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
    QCOMPARE(link.OpenTrace(path), TraceOpenResult::Opened);
    QVERIFY(link.CloseTrace());
    QCOMPARE(QFileInfo(path).size(), 0);
}

void TestTrace::uncreatableTraceIsReportedAsFailure_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder that does not exist") << "missing/folder/Verbose.txt"
                                                << "No such file or directory";
    // Opening a pipe for writing would wait for a reader with the session lock held.
    QTest::newRow("named pipe, refused at once") << "pipe"
                                                 << "Not a regular file";
    QTest::newRow("folder") << "folder"
                            << "Not a regular file";
}

void TestTrace::uncreatableTraceIsReportedAsFailure()
{
    QFETCH(QString, entry);
    QTemporaryDir dir;
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600), 0);
    QVERIFY(QDir(dir.path()).mkdir("folder"));
    EchoLink echo(std::make_unique<MemoryPort>());
    DeviceLink &link = echo.link;
    QCOMPARE(link.OpenTrace(dir.filePath(entry)), TraceOpenResult::FileNotCreated);
    QVERIFY(!link.isTracing());
    QTEST(link.traceErrorText(), "reason");
    // A file that can be created afterwards is.
    QCOMPARE(link.OpenTrace(dir.filePath("Verbose.txt")), TraceOpenResult::Opened);
    QVERIFY(link.isTracing());
    QVERIFY(link.CloseTrace());
}

void TestTrace::secondOpenKeepsTheTraceOpen()
{
    QTemporaryDir dir;
    auto owned = std::make_unique<MemoryPort>();
    MemoryPort *port = owned.get();
    EchoLink echo(std::move(owned));
    DeviceLink &link = echo.link;
    QVERIFY(link.OpenDevice("/dev/memory"));
    QCOMPARE(link.OpenTrace(dir.filePath("First.txt")), TraceOpenResult::Opened);
    // While a trace is written, another open changes nothing, even with a bad name.
    QCOMPARE(link.OpenTrace(dir.filePath("missing/folder/Second.txt")), TraceOpenResult::Opened);
    port->feed(encodeFrame('D', 0, Bytes{5}));
    QCOMPARE(link.PollOnce(), PollResult::Stepped);
    QVERIFY(link.CloseTrace());
    QVERIFY(QFileInfo(dir.filePath("First.txt")).size() > 0);
}

// A link to a file outside flips in and out at the trace file's name while the
// trace is switched on and off again and again: the file outside is never
// emptied nor written.
void TestTrace::linkFlippingAtTheNameIsNeverFollowed()
{
    safefile::testing::LinkRace race;
    auto owned = std::make_unique<MemoryPort>();
    MemoryPort *port = owned.get();
    EchoLink echo(std::move(owned));
    DeviceLink &link = echo.link;
    QVERIFY(link.OpenDevice("/dev/memory"));
    race.run(QStringLiteral("Verbose.txt"), [&](const QString &path) {
        if (link.OpenTrace(path) != TraceOpenResult::Opened)
            return;
        port->feed(encodeFrame('D', 0, Bytes{6}));
        QCOMPARE(link.PollOnce(), PollResult::Stepped);
        QVERIFY(link.CloseTrace());
    });
    QVERIFY(race.outsideUntouched());
}

QTEST_GUILESS_MAIN(TestTrace)
#include "tst_trace.moc"
