// Protects the reading of a value box's text as a number for the live graph and the recording: either decimal
// separator, signs, units after the number, and texts that are not a number or are too long to be one.
#include "live/NumberReading.h"

#include <QTest>

#include <optional>

using namespace orbanex::live;

using Reading = std::optional<double>;
// Lets QVariant, which carries the cells of a Qt Test table, hold the optional; the Reading column
// and its QFETCH need this.
Q_DECLARE_METATYPE(Reading)

class TstNumberReading : public QObject {
    Q_OBJECT

private slots:
    void read_data();
    void read();
};

// Qt Test pairs this with read() by the _data suffix and runs read() once for each row. The column
// names must match the variables fetched there.
void TstNumberReading::read_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Reading>("number");

    QTest::newRow("whole number") << QByteArray("850") << Reading(850);
    QTest::newRow("unit after a space") << QByteArray("850 rpm") << Reading(850);
    QTest::newRow("unit right after") << QByteArray("850rpm") << Reading(850);
    QTest::newRow("percent") << QByteArray("12.5%") << Reading(12.5);
    QTest::newRow("decimal point") << QByteArray("1.02 bar") << Reading(1.02);
    QTest::newRow("decimal comma") << QByteArray("1,02 bar") << Reading(1.02);
    QTest::newRow("negative") << QByteArray("-12.5") << Reading(-12.5);
    QTest::newRow("negative with comma and unit") << QByteArray("-0,75 mg") << Reading(-0.75);
    QTest::newRow("plus sign") << QByteArray("+3 C") << Reading(3);
    QTest::newRow("leading blanks") << QByteArray("  \t42") << Reading(42);
    // 0xA0 is the no-break space in Latin-1. The escape ends before the k only because k is no hex
    // digit; a unit starting with a to f would be drawn into it.
    QTest::newRow("no-break space before the unit") << QByteArray("42\xA0km/h") << Reading(42);
    QTest::newRow("no digit before the point") << QByteArray(".5 V") << Reading(0.5);
    QTest::newRow("point at the end") << QByteArray("12.") << Reading(12);
    QTest::newRow("negative zero reads as zero") << QByteArray("-0") << Reading(0.0);
    QTest::newRow("sentence after the number") << QByteArray("3 faults stored") << Reading(3);

    // From here on an empty Reading means no number, which is distinct from a reading of 0.
    QTest::newRow("empty") << QByteArray() << Reading();
    QTest::newRow("blanks only") << QByteArray("   ") << Reading();
    QTest::newRow("word") << QByteArray("OK") << Reading();
    QTest::newRow("dashes") << QByteArray("---") << Reading();
    QTest::newRow("sign alone") << QByteArray("-") << Reading();
    QTest::newRow("sign then blank") << QByteArray("- 5") << Reading();
    QTest::newRow("point alone") << QByteArray(".") << Reading();
    QTest::newRow("unit first") << QByteArray("rpm 850") << Reading();
    QTest::newRow("not a number spelt") << QByteArray("nan") << Reading();
    QTest::newRow("infinity spelt") << QByteArray("inf") << Reading();
    // Stopping at the blank would give 1, a plausible but wrong value, so digits after it refuse
    // the whole text, while "3 faults stored" still reads as 3.
    QTest::newRow("grouped by a space") << QByteArray("1 234 rpm") << Reading();
    QTest::newRow("grouped by points") << QByteArray("1.234.567") << Reading();
    QTest::newRow("grouped point, decimal comma") << QByteArray("1.234,5") << Reading();
    QTest::newRow("grouped by an apostrophe") << QByteArray("1'234") << Reading();
    // The length 2 keeps the bytes after the NUL, and the split literal keeps "\05" from becoming
    // one octal escape.
    QTest::newRow("NUL inside") << QByteArray("\0"
                                              "5",
                                              2)
                                << Reading();

    QTest::newRow("long unit") << QByteArray("7 ") + QByteArray(5000, 'x') << Reading(7);
    QTest::newRow("long fraction") << QByteArray("0.") + QByteArray(4000, '5') << Reading(0.5555555555555556);
    // About 1e400, past the largest double of roughly 1.8e308: expected as no number, not
    // infinity.
    QTest::newRow("too large for a double") << QByteArray(400, '9') << Reading();
    QTest::newRow("long run of zeros") << QByteArray(4000, '0') + " bar" << Reading(0.0);
}

void TstNumberReading::read()
{
    QFETCH(QByteArray, text);
    QFETCH(Reading, number);
    // Two empty optionals compare equal, and an empty one differs from any number, 0 included.
    QCOMPARE(readNumber(text), number);
}

QTEST_APPLESS_MAIN(TstNumberReading)
#include "tst_numberreading.moc"
