// Protects the value axis's ticks: round engineering values inside a channel's range, placed on the rows its curve
// uses, spaced for their labels and written with the program's decimal separator.
#include "graph/valueaxis.h"
#include "logscope_core/numberformat.h"
#include "logscope_core/plotpoints.h"
#include "samplefixture.h"

#include <QTest>

using namespace logscope;
using graph::ValueTick;
using graph::valueTicks;

// The tests call valueTicks with a raw range, the divisor that turns raw into shown values, the
// height of the band in rows, a least distance of 30 rows and the decimal separator. One table
// checks the labels and the distance between neighbours, another test compares each tick's row
// with PlotPoints::plotY, and the last one takes a comma from a switched NumberFormat.
class TstValueAxis : public QObject {
    Q_OBJECT

private slots:
    void ticks_data();
    void ticks();
    void ticksSitOnTheCurvesRows();
    void usesTheProgramsDecimalSeparator();
};

void TstValueAxis::ticks_data()
{
    QTest::addColumn<qint32>("low");
    QTest::addColumn<qint32>("high");
    QTest::addColumn<int>("divisor");
    QTest::addColumn<int>("band");
    QTest::addColumn<QStringList>("labels");
    // Steps of 10 would stand about 20 rows apart, under the 30 required, so the step is 20; 160
    // would leave the range.
    QTest::newRow("road speed 0..150 on 300 rows")
        << 0 << 150 << 1 << 300 << QStringList{"0", "20", "40", "60", "80", "100", "120", "140"};
    QTest::newRow("idle error -2000..2000")
        << -2000 << 2000 << 1 << 300
        << QStringList{"-2000", "-1500", "-1000", "-500", "0", "500", "1000", "1500", "2000"};
    QTest::newRow("battery 0..15 V in mV")
        << 0 << 15000 << 1000 << 300 << QStringList{"0", "2", "4", "6", "8", "10", "12", "14"};
    // Steps of 0.05 V are about 50 rows apart, while 0.02 V would give only 20.
    QTest::newRow("a narrow range: decimals")
        << 1000 << 1300 << 1000 << 300 << QStringList{"1.00", "1.05", "1.10", "1.15", "1.20", "1.25", "1.30"};
    // Half steps would have room at about 100 rows, but no raw value lies there.
    QTest::newRow("never finer than one raw step") << 0 << 3 << 1 << 600 << QStringList{"0", "1", "2", "3"};
    QTest::newRow("bounds the wrong way round") << 150 << 0 << 1 << 150 << QStringList{"0", "50", "100", "150"};
    QTest::newRow("band too low for two ticks") << 0 << 150 << 1 << 20 << QStringList{};
    QTest::newRow("equal bounds") << 40 << 40 << 1 << 300 << QStringList{};
}

void TstValueAxis::ticks()
{
    QFETCH(qint32, low);
    QFETCH(qint32, high);
    QFETCH(int, divisor);
    QFETCH(int, band);
    QFETCH(QStringList, labels);
    const NumberFormat format;
    const std::vector<ValueTick> ticks =
        valueTicks(low, high, divisor, band, 30, QString::fromLatin1(format.decimalPoint()));
    QStringList texts;
    for (const ValueTick &tick : ticks)
        texts << tick.text;
    QCOMPARE(texts, labels);
    // Neighbours are compared from the second tick on, so an empty list passes; the difference is
    // taken without sign because rows may count downwards.
    for (size_t i = 1; i < ticks.size(); ++i)
        QVERIFY2(std::abs(ticks[i].y - ticks[i - 1].y) >= 30, qPrintable(ticks[i].text));
}

void TstValueAxis::ticksSitOnTheCurvesRows()
{
    const NumberFormat format;
    for (const ValueTick &tick : valueTicks(-2000, 2000, 1, 290, 30, QString::fromLatin1(format.decimalPoint())))
        QVERIFY2(std::abs(tick.y - PlotPoints::plotY(qint32(tick.value), -2000, 2000, 290)) <= 1,
                 qPrintable(tick.text));
    // The tick holds the shown value, so it is multiplied by the divisor 10 to get back to the raw
    // value that plotY takes. One row of difference is allowed for rounding.
    for (const ValueTick &tick :
         valueTicks(-200, 1000, 10, 290, 30, QString::fromLatin1(format.decimalPoint()))) // air inlet -20..100 °C
        QVERIFY2(std::abs(tick.y - PlotPoints::plotY(qint32(tick.value * 10), -200, 1000, 290)) <= 1,
                 qPrintable(tick.text));
}

void TstValueAxis::usesTheProgramsDecimalSeparator()
{
    if (!localeInstalled(QStringLiteral("de_DE.utf8")))
        QSKIP("the de_DE.UTF-8 locale is not installed (./dev installs it)");
    NumberFormat format;
    {
        const LocaleEnvironment german("de_DE.UTF-8");
        format.switchToUserLocale(); // what the first export does
    }
    // The comma must come from the format itself, as the German environment ended with the block
    // above.
    QCOMPARE(valueTicks(1000, 1300, 1000, 300, 30, QString::fromLatin1(format.decimalPoint())).front().text,
             QStringLiteral("1,00"));
}

QTEST_APPLESS_MAIN(TstValueAxis)
#include "tst_valueaxis.moc"
