// Protects the CSV export's bytes: header, sample lines, widened values, the switch to the user's decimal
// separator, and that a log without a whole record exports nothing.
#include "logfixture.h"
#include "logscope_core/csvexport.h"
#include "logscope_core/numberformat.h"
#include "safefile_testing/LinkRace.h"
#include "samplefixture.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace logscope;

namespace {

// The header names 23 columns, the sample number `t` and 22 channels, and ends in a separator like
// the sample lines. The spelling "mainfold" and the dot in "EGR mod.ratio" are part of the checked
// bytes.
const QByteArray kHeader = "t;road_speed;rpm;rpm_error;battery voltage;pot 1;pot 2;pot 3;pot supply;"
                           "ambient pressure;air flow;air inlet temp;mainfold pressure;coolant temp;fuel temp;"
                           "EGR mod.ratio;EGR inlet;turbo ratio;PWR balance 1;PWR balance 2;PWR balance 3;"
                           "PWR balance 4;PWR balance 5;\n";

// Scaled fields are padded with blanks to ten characters and grow when the number needs more:
// 12345 / 1000 gives " 12.345000", while -2732 / 10 gives the eleven characters of "-273.200000".
// In the last line rpm -32768 appears as 4294934528, which is 2^32 - 32768.
const QByteArray kFixtureLines =
    "0;42;850;-15; 12.345000;  0.500000;  4.500000;  0.000000;  5.000000;101.300000;3276.700000; 21.500000;"
    "102.500000;-273.200000; 40.000000; 12.340000; -0.010000;  2.500000;-25;0;3;25;-32768;\n"
    "1;0;0;0;  0.000000;  0.000000;  0.000000;  0.000000;  0.000000;  0.000000;  0.000000;  0.000000;  0.000000;"
    "  0.000000;  0.000000;  0.000000;  0.000000;  0.000000;0;0;0;0;0;\n"
    "2;255;4294934528;32767; -0.001000;-32.768000; 32.767000;  0.001000;  0.999000; -1.000000;-3276.800000;"
    "-273.200000;  0.010000;  0.500000; -0.500000;-123.450000;327.670000;  1.000000;-32768;32767;-1;1;0;\n";

// Takes the format by reference because an export can change its decimal separator, and a caller
// may look at that change or start a second export from it. A failed export is only logged here;
// the bytes written so far are returned, so the caller's comparison is what fails the test.
QByteArray exportToBytes(const CLogscopeDoc &doc, NumberFormat &format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    if (!writeCsv(buffer, doc, format, &error))
        qWarning() << error;
    return bytes;
}

// Accepts the first `limit` bytes, then refuses every write.
class FullDisk : public QIODevice {
public:
    // The device opens itself, so a test can hand it straight to the export.
    explicit FullDisk(qint64 limit) : m_limit(limit) { open(QIODevice::WriteOnly); }
    QByteArray written;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // A block that would cross the limit is refused whole: with a limit of 10, a block of 11
        // bytes leaves `written` empty rather than holding 10.
        if (written.size() + size > m_limit) {
            // The text set here is what failedWriteIsReported() expects to get back through the
            // export's error argument.
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        written.append(data, size);
        return size;
    }

private:
    qint64 m_limit;
};

} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in `_data` first, to fill the
// table that its namesake reads row by row with QFETCH.
class TstCsvExport : public QObject {
    Q_OBJECT

private slots:
    void fixtureLogByteForByte();
    void sampleLineFields_data();
    void sampleLineFields();
    void integerQuotientMatchesDoubleFormatting();
    void exportingTwiceGivesTheSameFile();
    void decimalCommaAfterTheFirstExport();
    void rangeIsTheLinesOfItsSamples_data();
    void rangeIsTheLinesOfItsSamples();
    void failedWriteIsReported();
    void emptyLogExportsNothing_data();
    void emptyLogExportsNothing();
    void exportWhileALinkFlipsWritesNothingOutside();
};

void TstCsvExport::fixtureLogByteForByte()
{
    CLogscopeDoc doc;
    doc.adopt(fixtureLog(), QStringLiteral("fixture.fu1"));
    NumberFormat format;
    const QByteArray csv = exportToBytes(doc, format);
    QCOMPARE(csv, kHeader + kFixtureLines);
    // One line feed for the header and one for each sample, so 4 for the fixture's three samples.
    QCOMPARE(csv.count('\n'), doc.sampleCount() + 1);
}

void TstCsvExport::sampleLineFields_data()
{
    // `channel` indexes the sample's values. The matching field stands one place further right,
    // because the line starts with the sample number.
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("raw");
    QTest::addColumn<QByteArray>("field"); // the text between the separators
    QTest::newRow("unsigned column widens a negative") << 1 << -32768 << QByteArray("4294934528");
    QTest::newRow("road speed -1 as unsigned") << 0 << -1 << QByteArray("4294967295");
    QTest::newRow("signed column") << 2 << -2000 << QByteArray("-2000");
    QTest::newRow("one leading blank") << 3 << 12345 << QByteArray(" 12.345000");
    QTest::newRow("two leading blanks for zero") << 9 << 0 << QByteArray("  0.000000");
    QTest::newRow("eleven characters, no blank") << 12 << -2732 << QByteArray("-273.200000");
    QTest::newRow("double, not single precision") << 8 << 10130 << QByteArray("101.300000");
    QTest::newRow("power balance") << 21 << -25 << QByteArray("-25");
}

void TstCsvExport::sampleLineFields()
{
    QFETCH(int, channel);
    QFETCH(int, raw);
    QFETCH(QByteArray, field);
    LogSample sample;
    // The table holds int, the sample 16-bit values; each raw number in the table fits, so the
    // cast loses nothing.
    sample.values[channel] = qint16(raw);
    const QByteArray line = csvLine(7, sample, NumberFormat());
    QVERIFY(line.endsWith(";\n"));
    // Dropping the final ";\n" first keeps split() from adding a 24th field that holds just the
    // line feed.
    const QList<QByteArray> fields = line.chopped(2).split(';');
    QCOMPARE(fields.size(), 23);
    QCOMPARE(fields[0], QByteArray("7"));
    QCOMPARE(fields[channel + 1], field);
}

void TstCsvExport::integerQuotientMatchesDoubleFormatting()
{
    // The export's fast path must print every 16-bit value exactly as the
    // double division would.
    const NumberFormat format;
    // Four divisors times 65536 raw values are compared, so the match is proved by exhaustion and
    // not by samples.
    for (int divisor : {1, 10, 100, 1000}) {
        for (int raw = -32768; raw <= 32767; ++raw) {
            char fast[64];
            char exact[400];
            // Both writers return the position after their last character, so subtracting the
            // buffer's start gives the length and no terminating zero is needed.
            const QByteArrayView quick(fast, format.writeQuotient(fast, raw, divisor, 10) - fast);
            const QByteArrayView slow(exact, format.writeFixed(exact, double(raw) / divisor, 10) - exact);
            if (quick != slow)
                QFAIL(qPrintable(QStringLiteral("%1 / %2: %3 instead of %4")
                                     .arg(raw)
                                     .arg(divisor)
                                     .arg(QString::fromLatin1(quick), QString::fromLatin1(slow))));
        }
    }
}

void TstCsvExport::exportingTwiceGivesTheSameFile()
{
    CLogscopeDoc doc;
    doc.adopt(fixtureLog(), QStringLiteral("fixture.fu1"));
    NumberFormat format;
    const QByteArray first = exportToBytes(doc, format);
    // The second export starts from the format as the first one left it, so state carried over in
    // it must not change the bytes.
    QCOMPARE(exportToBytes(doc, format), first);
}

void TstCsvExport::decimalCommaAfterTheFirstExport()
{
    if (!localeInstalled(QStringLiteral("de_DE.utf8")))
        QSKIP("the de_DE.UTF-8 locale is not installed (./dev installs it)");
    // Has to be in place before the export, which is where the separator switches. Its destructor
    // restores the variables even when a failing QCOMPARE returns early.
    const LocaleEnvironment german("de_DE.UTF-8");
    CLogscopeDoc doc;
    doc.adopt(fixtureLog(), QStringLiteral("fixture.fu1"));
    NumberFormat format;
    // The environment already names the German locale here, yet a new format still has the dot:
    // constructing it does not switch the separator.
    QCOMPARE(format.decimalPoint(), QByteArray("."));

    QByteArray commaLines = kFixtureLines;
    // In the sample lines a dot occurs only as a decimal separator, so a plain replacement gives
    // the expected text.
    commaLines.replace('.', ',');
    const QByteArray csv = exportToBytes(doc, format);
    QCOMPARE(csv, kHeader + commaLines); // the header keeps "EGR mod.ratio"
    QCOMPARE(format.decimalPoint(), QByteArray(","));
    QCOMPARE(exportToBytes(doc, format), csv);
}

void TstCsvExport::rangeIsTheLinesOfItsSamples_data()
{
    QTest::addColumn<qint32>("count");
    QTest::addColumn<qint32>("first");
    QTest::addColumn<qint32>("last");
    QTest::addColumn<qint32>("expectedFirst");
    QTest::addColumn<qint32>("expectedLast");
    QTest::newRow("one sample") << 3 << 1 << 1 << 1 << 1;
    QTest::newRow("the range clipped to the log") << 3 << -5 << 7 << 0 << 2;
    QTest::newRow("an empty range: the header alone") << 3 << 2 << 1 << 2 << 1;
    // Far more lines than the line buffer holds, so it is written out several times.
    QTest::newRow("many flushes") << 20000 << 0 << 19999 << 0 << 19999;
    QTest::newRow("a range ending past the first flush") << 20000 << 4000 << 9000 << 4000 << 9000;
}

void TstCsvExport::rangeIsTheLinesOfItsSamples()
{
    QFETCH(qint32, count);
    QFETCH(qint32, first);
    QFETCH(qint32, last);
    QFETCH(qint32, expectedFirst);
    QFETCH(qint32, expectedLast);
    std::vector<LogSample> samples(static_cast<std::size_t>(count));
    for (qint32 i = 0; i < count; ++i) {
        samples[std::size_t(i)] = kFixtureSamples[std::size_t(i % 3)];
        // Channel 1 gets the sample's index, so lines that repeat the same fixture sample still
        // differ beyond their number. The largest index, 19999, fits in 16 bits.
        samples[std::size_t(i)].values[1] = qint16(i);
    }
    NumberFormat format;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(writeCsvRange(buffer, samples.data(), count, first, last, format, nullptr, nullptr));

    // The lines one by one, in the separator the export switched to.
    QByteArray expected = kHeader;
    // For the empty range, 2 to 1, the loop does not run and the header alone is expected.
    for (qint32 i = expectedFirst; i <= expectedLast; ++i)
        expected += csvLine(quint32(i), samples[std::size_t(i)], format);
    QCOMPARE(bytes.size(), expected.size());
    // QVERIFY does not print the two arrays, which are very long for 20000 samples.
    QVERIFY(bytes == expected);
}

void TstCsvExport::failedWriteIsReported()
{
    constexpr int records = 20000; // more than one flush of the line buffer
    CLogscopeDoc doc;
    doc.adopt(LoadedLog{std::vector<LogSample>(records, kFixtureSamples[0])}, QStringLiteral("big.fu1"));
    // The first limit is shorter than the header. The second has room for the header but not for a
    // whole sample line after it, so the failure falls among the samples.
    for (qint64 limit : {qint64(10), qint64(kHeader.size() + 100)}) {
        FullDisk disk(limit);
        NumberFormat format;
        QString error;
        QVERIFY(!writeCsv(disk, doc, format, &error));
        QCOMPARE(error, QStringLiteral("No space left on device"));
    }
}

void TstCsvExport::emptyLogExportsNothing_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::newRow("no byte") << QByteArray();
    QTest::newRow("one byte") << QByteArray("\x5A", 1);
    QTest::newRow("the header alone") << QByteArray("\x5A\xA5", 2);
    // 65 bytes in all: two for the header and 63 more, which must not count as a record.
    QTest::newRow("the header and a part record") << QByteArray(2 + 63, '\x01');
}

void TstCsvExport::emptyLogExportsNothing()
{
    QFETCH(QByteArray, log);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString logPath = dir.filePath(QStringLiteral("empty.fu1"));
    QFile logFile(logPath);
    QVERIFY(logFile.open(QIODevice::WriteOnly));
    logFile.write(log);
    // Closing flushes the bytes to disk before the export opens the same path.
    logFile.close();
    const QString fresh = dir.filePath(QStringLiteral("fresh.csv"));
    const QString message = QStringLiteral("\"%1\" holds no whole record; nothing was exported.").arg(logPath);
    QCOMPARE(exportLogFile(logPath, fresh), message);
    QVERIFY(!QFile::exists(fresh));

    const QString old = dir.filePath(QStringLiteral("old.csv"));
    QFile oldFile(old);
    QVERIFY(oldFile.open(QIODevice::WriteOnly));
    oldFile.write("old contents\n");
    oldFile.close();
    // A refused export must leave an existing target as it was, so the old contents are read back
    // below.
    QCOMPARE(exportLogFile(logPath, old), message);
    QVERIFY(oldFile.open(QIODevice::ReadOnly));
    QCOMPARE(oldFile.readAll(), QByteArray("old contents\n"));
}

// A link to a file outside flips in and out at the export's name while the log is
// exported again and again: the export never lands outside the folder.
void TstCsvExport::exportWhileALinkFlipsWritesNothingOutside()
{
    safefile::testing::LinkRace race;
    const QString logPath = race.folder() + QStringLiteral("/run.fu1");
    QFile logFile(logPath);
    QVERIFY(logFile.open(QIODevice::WriteOnly));
    // The qualifier is needed because the local variable `logFile` hides the function of that
    // name.
    logFile.write(logscope::logFile({RecordBuilder().bytes()}));
    logFile.close();
    // The result of each export is ignored, since one may succeed or be refused depending on where
    // the link stands at that moment. What counts is the check after the race.
    race.run(QStringLiteral("run.csv"), [&](const QString &csv) { exportLogFile(logPath, csv); });
    QVERIFY(race.outsideUntouched());
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TstCsvExport)
#include "tst_csvexport.moc"
