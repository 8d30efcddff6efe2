// Protects the values panel's text (names, integer and single-precision values, separator, the two-cursor view with
// the statistics between the cursors) and the time label.
#include "logfixture.h"
#include "logscope_core/clogscopedoc.h"
#include "logscope_core/numberformat.h"
#include "logscope_core/valuestext.h"
#include "samplefixture.h"

#include <QTest>

using namespace logscope;

// The panel's text is built from decoded samples and a NumberFormat, which supplies the decimal
// separator. With one cursor it lists 22 channels; with two it adds a heading and a time line,
// shows both values and their difference, and appends minimum, maximum and mean when
// rangeStatistics supplied them. Expected texts are compared byte for byte, including padding and
// "\r\n", so a change of column width shows up here. Samples come from the shared fixture, or from
// records built with a single field set, and the separator tests run inside a temporary locale
// environment.
class TstValuesText : public QObject {
    Q_OBJECT

private slots:
    void panelTextByteForByte_data();
    void panelTextByteForByte();
    void panelUsesUserSeparatorOnceSwitched();
    void unknownLocaleKeepsThePoint();
    void twoCursorDifference_data();
    void twoCursorDifference();
    void twoCursorTimes_data();
    void twoCursorTimes();
    void twoCursorStatistics_data();
    void twoCursorStatistics();
    void twoCursorsOutsideTheLogLeaveTheStatisticsOut();
    void timeLabel_data();
    void timeLabel();
};

void TstValuesText::panelTextByteForByte_data()
{
    QTest::addColumn<int>("sample");
    QTest::addColumn<QByteArray>("text");
    // Divided channels print six decimals of a single-precision value, so the nearest float shows
    // through: 101.3 appears as 101.300003 and 3276.7 as 3276.699951. Computing in double would
    // change these digits.
    QTest::newRow("mixed values") << 0
                                  << QByteArray("Road speed       = 42\r\n"
                                                "Engine speed     = 850\r\n"
                                                "Idle speed err.  = -15\r\n"
                                                "Battery voltage  = 12.345000\r\n"
                                                "Pot trottle 1    = 0.500000\r\n"
                                                "Pot trottle 2    = 4.500000\r\n"
                                                "Pot trottle 3    = 0.000000\r\n"
                                                "Pot supply       = 5.000000\r\n"
                                                "Ambient pressure = 101.300003\r\n"
                                                "Air flow         = 3276.699951\r\n"
                                                "Air inlet temp.  = 21.500000\r\n"
                                                "Air inlet press. = 102.500000\r\n"
                                                "Coolant temp.    = -273.200012\r\n"
                                                "Fuel temp.       = 40.000000\r\n"
                                                "EGR modulator    = 12.340000\r\n"
                                                "EGR inlet        = -0.010000\r\n"
                                                "Turbo Wastegate  = 2.500000\r\n"
                                                "Power balance 1  = -25\r\n"
                                                "Power balance 2  = 0\r\n"
                                                "Power balance 3  = 3\r\n"
                                                "Power balance 4  = 25\r\n"
                                                "Power balance 5  = -32768\r\n");
    // With all values at zero, the rows still differ by kind: integer channels print "0" and
    // divided ones "0.000000".
    QTest::newRow("empty log") << 1
                               << QByteArray("Road speed       = 0\r\n"
                                             "Engine speed     = 0\r\n"
                                             "Idle speed err.  = 0\r\n"
                                             "Battery voltage  = 0.000000\r\n"
                                             "Pot trottle 1    = 0.000000\r\n"
                                             "Pot trottle 2    = 0.000000\r\n"
                                             "Pot trottle 3    = 0.000000\r\n"
                                             "Pot supply       = 0.000000\r\n"
                                             "Ambient pressure = 0.000000\r\n"
                                             "Air flow         = 0.000000\r\n"
                                             "Air inlet temp.  = 0.000000\r\n"
                                             "Air inlet press. = 0.000000\r\n"
                                             "Coolant temp.    = 0.000000\r\n"
                                             "Fuel temp.       = 0.000000\r\n"
                                             "EGR modulator    = 0.000000\r\n"
                                             "EGR inlet        = 0.000000\r\n"
                                             "Turbo Wastegate  = 0.000000\r\n"
                                             "Power balance 1  = 0\r\n"
                                             "Power balance 2  = 0\r\n"
                                             "Power balance 3  = 0\r\n"
                                             "Power balance 4  = 0\r\n"
                                             "Power balance 5  = 0\r\n");
    // The ends of the signed 16-bit range are shown with several divisors: -32768 stays whole for
    // the engine speed, becomes -32.768002 when divided by 1000 and -3276.800049 when divided by
    // 10.
    QTest::newRow("extremes") << 2
                              << QByteArray("Road speed       = 255\r\n"
                                            "Engine speed     = -32768\r\n"
                                            "Idle speed err.  = 32767\r\n"
                                            "Battery voltage  = -0.001000\r\n"
                                            "Pot trottle 1    = -32.768002\r\n"
                                            "Pot trottle 2    = 32.766998\r\n"
                                            "Pot trottle 3    = 0.001000\r\n"
                                            "Pot supply       = 0.999000\r\n"
                                            "Ambient pressure = -1.000000\r\n"
                                            "Air flow         = -3276.800049\r\n"
                                            "Air inlet temp.  = -273.200012\r\n"
                                            "Air inlet press. = 0.010000\r\n"
                                            "Coolant temp.    = 0.500000\r\n"
                                            "Fuel temp.       = -0.500000\r\n"
                                            "EGR modulator    = -123.449997\r\n"
                                            "EGR inlet        = 327.670013\r\n"
                                            "Turbo Wastegate  = 1.000000\r\n"
                                            "Power balance 1  = -32768\r\n"
                                            "Power balance 2  = 32767\r\n"
                                            "Power balance 3  = -1\r\n"
                                            "Power balance 4  = 1\r\n"
                                            "Power balance 5  = 0\r\n");
}

void TstValuesText::panelTextByteForByte()
{
    QFETCH(int, sample);
    QFETCH(QByteArray, text);
    const NumberFormat format;
    QCOMPARE(valuesPanelText(kFixtureSamples[size_t(sample)], format), text);
}

void TstValuesText::panelUsesUserSeparatorOnceSwitched()
{
    if (!localeInstalled(QStringLiteral("de_DE.utf8")))
        QSKIP("the de_DE.UTF-8 locale is not installed (./dev installs it)");
    NumberFormat format;
    {
        const LocaleEnvironment german("de_DE.UTF-8");
        // The environment alone must not change the separator; only the switch below does.
        QCOMPARE(valuesPanelText(kFixtureSamples[0], format).count(','), 0); // not before the switch
        format.switchToUserLocale();
    }
    // The switch lasts: it no longer depends on the environment. Every value
    // carries the comma; the names keep their dots.
    QByteArray expected;
    // The expected text is derived from a format that was never switched. Splitting at '\n' leaves
    // the '\r' on each line, so the line ends survive the rebuilding.
    for (QByteArray line : valuesPanelText(kFixtureSamples[0], NumberFormat()).split('\n')) {
        // Only the part from the equals sign on is changed, so a name such as "Idle speed err."
        // keeps its dot. The empty piece after the last line end has no equals sign and passes
        // unchanged.
        const qsizetype value = line.indexOf(" = ");
        if (value >= 0)
            line = line.left(value) + line.mid(value).replace('.', ',');
        expected += line + '\n';
    }
    // The loop also adds a line end after that empty last piece, one more than the panel has.
    expected.chop(1);
    QCOMPARE(valuesPanelText(kFixtureSamples[0], format), expected);
    // One line spelled out in full guards against a replacement above that changed nothing.
    QVERIFY(expected.contains("Battery voltage  = 12,345000\r\n"));
}

void TstValuesText::unknownLocaleKeepsThePoint()
{
    NumberFormat format;
    {
        // No locale of this name is expected to exist, so the switch finds nothing to use and the
        // point has to stay.
        const LocaleEnvironment bogus("xx_NOWHERE.UTF-8");
        format.switchToUserLocale();
    }
    QCOMPARE(format.decimalPoint(), QByteArray("."));
    QVERIFY(valuesPanelText(kFixtureSamples[0], format).contains("= 12.345000\r\n"));
}

void TstValuesText::twoCursorDifference_data()
{
    // Each row writes one field of two records; the line of its channel shows both decoded values and the second
    // minus the first, before the statistics columns.
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("firstField");
    QTest::addColumn<int>("secondField");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("engine speed") << 0 << 850 << 3000
                                  << QByteArray("Engine speed     =            850          3000          2150");
    // 32767 minus -32768 is 65535, which does not fit in 16 signed bits, so the difference needs a
    // wider type.
    QTest::newRow("engine speed across the 16-bit range")
        << 0 << 0x8000 << 0x7FFF << QByteArray("Engine speed     =         -32768         32767         65535");
    // The field counts tenths of a kelvin: 2682 - 2732 is -50, shown as -5.0, and 2932 - 2732 is
    // 200, shown as 20.0.
    QTest::newRow("coolant from below zero to above (wrapped when decoded)")
        << 3 << 2682 << 2932 << QByteArray("Coolant temp.    =           -5.0          20.0          25.0");
    // 2532 and 2722 both lie under the zero point of 2732, by 200 and by 10 tenths, which gives
    // -20.0 and -1.0.
    QTest::newRow("air inlet temp. both below zero")
        << 7 << 2532 << 2722 << QByteArray("Air inlet temp.  =          -20.0          -1.0          19.0");
    QTest::newRow("fuel temp. falling through zero")
        << 15 << 2832 << 2632 << QByteArray("Fuel temp.       =           10.0         -10.0         -20.0");
    // The second field is 35499, above the signed 16-bit maximum, yet after subtracting 2732 it
    // must give 32767 tenths, and the difference of 35499 tenths must not wrap either.
    QTest::newRow("coolant from absolute zero to the top of the signed range")
        << 3 << 0 << 2732 + 32767 << QByteArray("Coolant temp.    =         -273.2        3276.7        3549.9");
    QTest::newRow("battery voltage falling")
        << 61 << 12345 << 11000 << QByteArray("Battery voltage  =         12.345        11.000        -1.345");
    // 0xFFE7 is 65511, which as a signed 16-bit number is 65511 - 65536 = -25.
    QTest::newRow("power balance from negative to positive")
        << 39 << 0xFFE7 << 25 << QByteArray("Power balance 1  =            -25            25            50");
}

void TstValuesText::twoCursorDifference()
{
    QFETCH(int, offset);
    QFETCH(int, firstField);
    QFETCH(int, secondField);
    QFETCH(QByteArray, line);
    // The conversion to quint16 keeps the field's bit pattern, so 0x8000 and 0xFFE7 go in as they
    // are and the decoder gives them their sign.
    const QByteArray first = RecordBuilder().word(offset, quint16(firstField)).bytes();
    const QByteArray second = RecordBuilder().word(offset, quint16(secondField)).bytes();
    const std::array<LogSample, 2> samples{decodeLogRecord(reinterpret_cast<const uchar *>(first.constData())),
                                           decodeLogRecord(reinterpret_cast<const uchar *>(second.constData()))};
    // The two samples are the entire log here, so the statistics cover indexes 0 and 1.
    const QByteArray text =
        valuesPanelText(0, samples[0], 1, samples[1], rangeStatistics(samples.data(), 2, {0, 1}), NumberFormat());
    // The heading, the time line and 22 channels make 24 lines.
    QCOMPARE(text.count("\r\n"), 24);
    // Names are padded to 16 characters, so these pick out the channel's line whatever values
    // follow.
    const qsizetype at = text.indexOf(line.left(16));
    QVERIFY(at >= 0);
    // Only the length of the expected text is compared, which leaves the statistics columns to
    // their own test.
    QCOMPARE(text.mid(at, line.size()), line);
}

void TstValuesText::twoCursorTimes_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QByteArray>("timeLine");
    // 3666 seconds are 01:01:06, and the 3661 between the cursors are 01:01:01.
    QTest::newRow("second later") << 5 << 3605 + 61
                                  << QByteArray("Time             =       00:00:05      01:01:06      01:01:01\r\n");
    // The difference is the second minus the first, so it turns negative here, with one sign
    // before the hours.
    QTest::newRow("second earlier") << 3605 << 5
                                    << QByteArray("Time             =       01:00:05      00:00:05     -01:00:00\r\n");
    // The third digit of the hours takes one of the padding spaces, so the columns stay aligned.
    QTest::newRow("hours past two digits")
        << 0 << 360000 << QByteArray("Time             =       00:00:00     100:00:00     100:00:00\r\n");
}

void TstValuesText::twoCursorTimes()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QByteArray, timeLine);
    // The samples do not affect the lines checked here; the time line comes from the two cursor
    // numbers.
    const QByteArray text =
        valuesPanelText(first, kFixtureSamples[0], second, kFixtureSamples[2], std::nullopt, NumberFormat());
    QCOMPARE(text.left(103 + 61 + 4),
             QByteArray("                         Cursor 1      Cursor 2    Difference       Minimum       Maximum"
                        "          Mean\r\n")
                 + timeLine);
}

void TstValuesText::twoCursorStatistics_data()
{
    // The fixture's three samples between cursors 0 and 2: minimum, maximum and mean over all three, each to the
    // channel's resolution without float noise, the mean one decimal finer.
    QTest::addColumn<QByteArray>("line");
    // The samples are 42, 0 and 255. The middle one appears in neither cursor column but sets the
    // minimum, and the mean is 297 / 3 = 99.0.
    QTest::newRow("integer channel") << QByteArray(
        "Road speed       =             42           255           213             0           255"
        "          99.0\r\n");
    // 12.345, 0 and -0.001 add up to 12.344; a third of that is 4.11467, shown with four decimals
    // where the channel has three.
    QTest::newRow("divided channel, mean between samples")
        << QByteArray("Battery voltage  =         12.345        -0.001       -12.346        -0.001        12.345"
                      "        4.1147\r\n");
    // The extremes almost cancel: 3276.7 + 0 - 3276.8 is -0.1, and a third of it rounds to -0.03.
    QTest::newRow("the 16-bit extremes") << QByteArray(
        "Air flow         =         3276.7       -3276.8       -6553.5       -3276.8        3276.7"
        "         -0.03\r\n");
    // -32768 / 3 is -10922.67, rounded to one decimal since the channel itself has none.
    QTest::newRow("last row, widest mean")
        << QByteArray("Power balance 5  =         -32768             0         32768        -32768             0"
                      "      -10922.7\r\n");
}

void TstValuesText::twoCursorStatistics()
{
    QFETCH(QByteArray, line);
    // The count of 3 is the log's length and {0, 2} the cursors, so the sample between them is
    // included.
    const QByteArray text = valuesPanelText(0, kFixtureSamples[0], 2, kFixtureSamples[2],
                                            rangeStatistics(kFixtureSamples.data(), 3, {0, 2}), NumberFormat());
    QCOMPARE(text.count("\r\n"), 24);
    const qsizetype at = text.indexOf(line.left(16));
    QVERIFY(at >= 0);
    QCOMPARE(text.mid(at, line.size()), line);
}

void TstValuesText::twoCursorsOutsideTheLogLeaveTheStatisticsOut()
{
    const QByteArray text = valuesPanelText(0, LogSample(), 0, LogSample(), std::nullopt, NumberFormat());
    QCOMPARE(text.count("\r\n"), 24);
    // The line end directly after the difference shows that the statistics columns are left out
    // entirely, not filled with blanks or zeros.
    QVERIFY(text.contains("Road speed       =              0             0             0\r\n"));
}

void TstValuesText::timeLabel_data()
{
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << 1 << "Time = 00:00:01";
    QTest::newRow("zero") << 0 << "Time = 00:00:00";
    // 3661 is 3600 + 60 + 1, so a mix-up of hours, minutes and seconds in the carry would show.
    QTest::newRow("one of each") << 3661 << "Time = 01:01:01";
    QTest::newRow("last second of a day") << 86399 << "Time = 23:59:59";
    // 360000 / 3600 is 100: the hours neither start again after a day nor lose their third digit.
    QTest::newRow("hours past two digits") << 360000 << "Time = 100:00:00";
}

void TstValuesText::timeLabel()
{
    QFETCH(int, cursor);
    QFETCH(QString, text);
    QCOMPARE(timeLabelText(cursor), text);
}

QTEST_GUILESS_MAIN(TstValuesText)
#include "tst_valuestext.moc"
