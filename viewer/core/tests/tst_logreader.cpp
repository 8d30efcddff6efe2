// Protects the reading of .fu1/.fue logs into samples and the document's replacement of one log by another.
#include "logfixture.h"
#include "logscope_core/clogscopedoc.h"
#include "safefile_testing/SparseFile.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

using namespace logscope;

namespace {

// This is what a record of 64 zero bytes decodes to. Channels 10, 12 and 13 are temperatures whose
// raw value has 2732 taken off, so a raw 0 reads -2732, while the other channels read 0.
LogSample zeroRecordSample()
{
    LogSample sample;
    for (int temperature : {10, 12, 13})
        sample.values[temperature] = -2732;
    return sample;
}

LogReadResult readBytes(const QByteArray &bytes)
{
    // QBuffer works on a non-const array, hence the local copy. It is declared before the buffer
    // and so outlives it.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    return readLog(buffer);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data first fills the table whose
// rows feed the slot of the same name, once per row. The class has no fields, so no test depends
// on what another left behind.
class TstLogReader : public QObject {
    Q_OBJECT

private slots:
    void recordCountFollowsFileLength_data();
    void recordCountFollowsFileLength();
    void fieldGoesToItsChannel_data();
    void fieldGoesToItsChannel();
    void recordsSplitAcrossReadsDecodeWhole_data();
    void recordsSplitAcrossReadsDecodeWhole();
    void readReturningNothingEndsTheLog();
    void failingReadIsAnError();
    void progressAndCancelBetweenBlocks();
    void missingFileErrorNamesFileAndCause();
    void hugeLogIsRefusedUnread();
    void emptyDocumentHoldsHundredZeroSamples();
    void shorterLogReplacesTheFirst();
};

// The expected count is (length - 2) / 64 rounded down: 2 header bytes, then 64 bytes a record.
// Length 129 leaves 127 bytes after the header, one record and 63 spare; 130 leaves 128, two
// records. Lengths shorter than the header must give 0.
void TstLogReader::recordCountFollowsFileLength_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("records");
    QTest::newRow("empty") << 0 << 0;
    QTest::newRow("one byte") << 1 << 0;
    QTest::newRow("header only") << 2 << 0;
    QTest::newRow("one byte short of a record") << 65 << 0;
    QTest::newRow("one record") << 66 << 1;
    QTest::newRow("63 trailing bytes ignored") << 129 << 1;
    QTest::newRow("two records") << 130 << 2;
    // A read block holds 16384 records, so the last record here has to come from a second block,
    // with 7 spare bytes after it.
    QTest::newRow("more than one read block") << 2 + 64 * 16385 + 7 << 16385;
}

void TstLogReader::recordCountFollowsFileLength()
{
    QFETCH(int, length);
    QFETCH(int, records);
    // The count worked out from the length alone must agree with the number of samples really
    // decoded below.
    QCOMPARE(logRecordCount(length), records);
    QByteArray bytes(length, '\x11');
    const LogReadResult result = readBytes(bytes);
    QVERIFY(result.ok);
    QCOMPARE(result.log.samples.size(), size_t(records));
}

// The offset counts from the start of the record, not of the file, and value is what remains after
// conversion. Coolant 0x0B82 is 2946, and 2946 - 2732 = 214. Two-byte fields are signed: 0xFF9C is
// 65436, and 65436 - 65536 = -100.
void TstLogReader::fieldGoesToItsChannel_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("singleByte");
    QTest::addColumn<int>("raw");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("value");
    // Every field of the record, then the conversions worth a row of their own.
    QTest::newRow("engine speed") << 0 << false << 1234 << 1 << 1234;
    QTest::newRow("road speed") << 2 << true << 88 << 0 << 88;
    QTest::newRow("coolant 214") << 3 << false << 0x0B82 << 12 << 214;
    QTest::newRow("air inlet temp") << 7 << false << 2932 << 10 << 200;
    QTest::newRow("fuel temp") << 15 << false << 3032 << 13 << 300;
    QTest::newRow("pot 1") << 19 << false << 4100 << 4 << 4100;
    QTest::newRow("pot 2") << 21 << false << 4200 << 5 << 4200;
    QTest::newRow("pot 3") << 23 << false << 4300 << 6 << 4300;
    QTest::newRow("pot supply") << 27 << false << 5000 << 7 << 5000;
    QTest::newRow("air inlet pressure") << 29 << false << 14000 << 11 << 14000;
    QTest::newRow("air flow") << 33 << false << 5555 << 9 << 5555;
    QTest::newRow("idle speed error") << 37 << false << 0xFF9C << 2 << -100;
    QTest::newRow("power balance 1") << 39 << false << 1 << 17 << 1;
    QTest::newRow("power balance 2") << 41 << false << 2 << 18 << 2;
    QTest::newRow("power balance 3") << 43 << false << 3 << 19 << 3;
    QTest::newRow("power balance 4") << 45 << false << 4 << 20 << 4;
    QTest::newRow("power balance 5") << 47 << false << 0xFFE7 << 21 << -25;
    QTest::newRow("ambient pressure") << 51 << false << 10130 << 8 << 10130;
    QTest::newRow("EGR modulator") << 53 << false << 7000 << 14 << 7000;
    // Channel order runs against byte order here: the earlier field goes to channel 16, the later
    // one to 15. The two raw values differ, so a swap would show.
    QTest::newRow("bytes 55-56 are the wastegate") << 55 << false << 0x1234 << 16 << 0x1234;
    QTest::newRow("bytes 57-58 are the EGR inlet") << 57 << false << 0x2345 << 15 << 0x2345;
    QTest::newRow("battery is the last field") << 61 << false << 13800 << 3 << 13800;
    QTest::newRow("coolant at 0 C") << 3 << false << 0x0AAC << 12 << 0;
    // The one-byte field is unsigned: 0xFF must read 255, not -1.
    QTest::newRow("road speed 0xFF") << 2 << true << 0xFF << 0 << 255;
    QTest::newRow("engine speed 0x8000") << 0 << false << 0x8000 << 1 << -32768;
    QTest::newRow("raw above 32767 reads negative") << 19 << false << 0xFFFF << 4 << -1;
    // 65535 - 2732 = 62803 is too large for a signed 16-bit value, so it wraps by 65536 to -2733.
    QTest::newRow("temperature wraps in 16 bits") << 3 << false << 0xFFFF << 12 << 0xFFFF - 2732 - 65536;
}

void TstLogReader::fieldGoesToItsChannel()
{
    QFETCH(int, offset);
    QFETCH(bool, singleByte);
    QFETCH(int, raw);
    QFETCH(int, channel);
    QFETCH(int, value);
    RecordBuilder record;
    if (singleByte)
        record.byte(offset, quint8(raw));
    else
        record.word(offset, quint16(raw));

    // Only one field of the record is set, so the expectation starts from the zero record. On a
    // temperature row the next line replaces the -2732 placed there.
    LogSample expected = zeroRecordSample();
    expected.values[channel] = qint16(value);
    const LogReadResult result = readBytes(logFile({record.bytes()}));
    QVERIFY(result.ok);
    QCOMPARE(result.log.samples.size(), size_t(1));
    QCOMPARE(result.log.samples[0].values, expected.values); // and no other channel touched
}

void TstLogReader::recordsSplitAcrossReadsDecodeWhole_data()
{
    QTest::addColumn<qint64>("chunk");
    QTest::newRow("one byte a read, the header too") << qint64(1);
    QTest::newRow("100 bytes a read") << qint64(100);
}

void TstLogReader::recordsSplitAcrossReadsDecodeWhole()
{
    QFETCH(qint64, chunk);
    constexpr int records = 16384 + 3; // crosses a read block
    QList<QByteArray> list;
    // Word 0 carries the record's index. The byte at offset 2 repeats every 251 records, out of
    // step with the 16384 of a block, so a record displaced by a whole block differs there too.
    for (int i = 0; i < records; ++i)
        list << RecordBuilder().word(0, quint16(i)).word(61, quint16(i >> 16)).byte(2, quint8(i % 251)).bytes();
    // No read lines up with the records. The first 100 bytes hold the header, one record and 34
    // bytes of the next, which must be kept until the rest arrives. The 4 bytes of "tail" must add
    // no sample.
    PieceDevice device(logFile(list, "tail"), chunk);
    const LogReadResult result = readLog(device);
    QVERIFY(result.ok);
    QCOMPARE(result.log.samples.size(), size_t(records));
    for (int i = 0; i < records; ++i) {
        const LogSample &sample = result.log.samples[size_t(i)];
        if (quint16(sample[1]) != quint16(i) || sample[3] != i >> 16 || sample[0] != i % 251)
            QFAIL(qPrintable(QStringLiteral("sample %1 decoded wrong").arg(i)));
    }
}

void TstLogReader::readReturningNothingEndsTheLog()
{
    // The file claims five records but delivers two and a half.
    const QByteArray data =
        logFile({RecordBuilder().word(0, 1).bytes(), RecordBuilder().word(0, 2).bytes()}, QByteArray(32, '\x7F'));
    // The claimed size is 2 + 5 * 64 = 322 bytes, the data only 2 + 2 * 64 + 32 = 162. Running dry
    // is not an error: the two whole records stay, the half one is dropped and nothing is filled
    // in for the missing ones.
    PieceDevice device(data, 4096, 2 + 5 * 64);
    const LogReadResult result = readLog(device);
    QVERIFY(result.ok);
    QCOMPARE(result.log.samples.size(), size_t(2));
    QCOMPARE(result.log.samples[1][1], qint16(2));
}

void TstLogReader::failingReadIsAnError()
{
    // 66 is 2 + 64, the header and one whole record. Unlike a log that merely ends early, a failed
    // read must hand back no samples at all, along with the device's own error text.
    PieceDevice device(logFile(QList<QByteArray>(3, RecordBuilder().bytes())), 64, -1, 66);
    const LogReadResult result = readLog(device);
    QVERIFY(!result.ok);
    QCOMPARE(result.error, QStringLiteral("medium removed"));
    QVERIFY(result.log.samples.empty());
}

void TstLogReader::progressAndCancelBetweenBlocks()
{
    constexpr int kRecords = 3 * 16384 + 1;
    const QByteArray bytes = logFile(QList<QByteArray>(kRecords, RecordBuilder().word(0, 900).bytes()));

    ReadControl reported;
    QList<qint64> steps;
    // Progress counts records, not bytes. A failed QCOMPARE returns from the lambda only, so the
    // read would go on, but the step would be missing from the list compared below.
    reported.progress = [&steps](qint64 read, qint64 total) {
        QCOMPARE(total, qint64(kRecords));
        steps << read;
    };
    PieceDevice whole(bytes, bytes.size());
    QVERIFY(readLog(whole, &reported).ok);
    // There is one report per full block and a last one for the single record left over, so the
    // final step equals the total.
    QCOMPARE(steps, QList<qint64>({16384, 2 * 16384, 3 * 16384, kRecords}));

    // A cancel between two blocks ends the read with no samples and no error.
    ReadControl cancelling;
    // The flag goes up inside a progress report, so readLog has to look at it again after
    // reporting. The result then has ok false and an empty error; a caller must check cancelled to
    // tell this from a failure.
    cancelling.progress = [&cancelling](qint64, qint64) { cancelling.cancelRequested = true; };
    PieceDevice again(bytes, bytes.size());
    const LogReadResult result = readLog(again, &cancelling);
    QVERIFY(!result.ok);
    QVERIFY(result.cancelled);
    QVERIFY(result.error.isEmpty());
    QVERIFY(result.log.samples.empty());
}

void TstLogReader::missingFileErrorNamesFileAndCause()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gone.fu1"));
    const LogReadResult result = readLogFile(path);
    QVERIFY(!result.ok);
    // Opening the same missing path directly yields the system's own wording of the cause, so the
    // test need not spell out a text that varies by platform.
    QFile probe(path);
    QVERIFY(!probe.open(QIODevice::ReadOnly));
    QVERIFY2(result.error.contains(path), qPrintable(result.error));
    QVERIFY2(result.error.contains(probe.errorString()), qPrintable(result.error));
}

// A log's length decides how many records it holds before any is read: one
// holding more than the viewer can count is refused without a byte read.
void TstLogReader::hugeLogIsRefusedUnread()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.fu1"));
    // 2^40 bytes would hold 2^34 - 1 records, far above the 2^31 - 1 a signed 32-bit count can
    // reach. The cast to qint64 must come before the shift, which would overflow an int.
    QVERIFY(safefile::testing::makeSparseFile(path, qint64(1) << 40));
    const LogReadResult result = readLogFile(path);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(QStringLiteral("more than the viewer can show")), qPrintable(result.error));
    QVERIFY2(result.error.contains(path), qPrintable(result.error));
}

void TstLogReader::emptyDocumentHoldsHundredZeroSamples()
{
    const CLogscopeDoc doc;
    QCOMPARE(doc.sampleCount(), 0);
    QCOMPARE(doc.sampleCapacity(), 100);
    QVERIFY(doc.titleSuffix().isEmpty());
    // Index 99 is the last of the hundred stored samples and 100 the first past them; both must
    // read as zeros.
    QCOMPARE(doc.sample(99).values, LogSample().values);
    QCOMPARE(doc.sample(100).values, LogSample().values); // outside the store: zeros, not a stray read
}

void TstLogReader::shorterLogReplacesTheFirst()
{
    QList<QByteArray> longLog;
    for (int i = 0; i < 5; ++i)
        longLog << RecordBuilder().word(0, quint16(1000 + i)).bytes();
    CLogscopeDoc doc;
    LogReadResult first = readBytes(logFile(longLog));
    doc.adopt(std::move(first.log), QStringLiteral("/logs/long run.fu1"));
    QCOMPARE(doc.sampleCount(), 5);
    QCOMPARE(doc.titleSuffix(), QStringLiteral(" - long run.fu1"));

    LogReadResult second = readBytes(logFile({RecordBuilder().word(0, 7).bytes(), RecordBuilder().word(0, 8).bytes()}));
    doc.adopt(std::move(second.log), QStringLiteral("/logs/short.fue"));
    QCOMPARE(doc.sampleCount(), 2);
    // The capacity follows the new log exactly; it neither stays at 5 nor falls back to the 100 of
    // an empty document.
    QCOMPARE(doc.sampleCapacity(), 2);
    QCOMPARE(doc.titleSuffix(), QStringLiteral(" - short.fue"));
    QCOMPARE(doc.sample(0)[1], qint16(7));
    QCOMPARE(doc.sample(1)[1], qint16(8));
    // In the first log, samples 2 to 4 held 1002 to 1004 on channel 1. None of that may show
    // through once the shorter log is in.
    for (int i = 2; i < 5; ++i)
        QCOMPARE(doc.sample(i).values, LogSample().values);
}

QTEST_GUILESS_MAIN(TstLogReader)
#include "tst_logreader.moc"
