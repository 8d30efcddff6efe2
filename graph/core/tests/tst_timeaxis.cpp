// Protects the time axis: steps of round clock units, where its ticks fall and how their labels read past a day.
#include "graph/timeaxis.h"

#include <QTest>

using namespace graph;

using Ticks = std::vector<qint64>;
// Lets a data table hold a whole list of expected ticks in one column.
Q_DECLARE_METATYPE(Ticks)

class TstTimeAxis : public QObject {
    Q_OBJECT

private slots:
    void tickStep_data();
    void tickStep();
    void ticks_data();
    void ticks();
    void label_data();
    void label();
};

// Covers both searches in timeTickStep(): the fixed clock steps, then the 1, 2, 5 series of days.
// Values just above a step check that the result rounds up and is never smaller than asked.
void TstTimeAxis::tickStep_data()
{
    QTest::addColumn<double>("minSeconds");
    QTest::addColumn<qint64>("step");
    // Zero is met by the first entry, so one second is the finest step there is.
    QTest::newRow("nothing asked") << 0.0 << qint64(1);
    QTest::newRow("below a second") << 0.3 << qint64(1);
    QTest::newRow("exactly one") << 1.0 << qint64(1);
    QTest::newRow("just over one") << 1.01 << qint64(2);
    QTest::newRow("just over two") << 2.5 << qint64(5);
    QTest::newRow("just over five") << 5.2 << qint64(10);
    QTest::newRow("just over ten: 15 s, not 20") << 10.5 << qint64(15);
    QTest::newRow("16 s: 80 px at 5 px a second") << 16.0 << qint64(30);
    QTest::newRow("just over half a minute") << 31.0 << qint64(60);
    QTest::newRow("exactly a minute") << 60.0 << qint64(60);
    QTest::newRow("just over a minute") << 61.0 << qint64(120);
    QTest::newRow("three minutes") << 180.0 << qint64(300);
    QTest::newRow("eleven minutes") << 660.0 << qint64(900);
    QTest::newRow("twenty minutes") << 1200.0 << qint64(1800);
    QTest::newRow("just over half an hour") << 1801.0 << qint64(3600);
    QTest::newRow("two and a half hours: 3 h, not 5") << 9000.0 << qint64(3 * 3600);
    QTest::newRow("four hours") << 14400.0 << qint64(6 * 3600);
    QTest::newRow("seven hours") << 25200.0 << qint64(12 * 3600);
    // 46800 s is more than the largest clock step, 12 h or 43200 s, so the search moves on to
    // whole days.
    QTest::newRow("thirteen hours: a day") << 46800.0 << qint64(86400);
    QTest::newRow("a day and a second") << 86401.0 << qint64(2 * 86400);
    QTest::newRow("three days") << 3.0 * 86400 << qint64(5 * 86400);
    // 1, 2, 5 and 10 days are too short, so the second decade answers with 2 × 10 days.
    QTest::newRow("eleven days") << 11.0 * 86400 << qint64(20 * 86400);
    // No step reaches 1e30, so this row pins the largest one, where the overflow guard ends the
    // search.
    QTest::newRow("huge") << 1e30 << qint64(86400) * 10000000000000;
}

void TstTimeAxis::tickStep()
{
    QFETCH(double, minSeconds);
    QFETCH(qint64, step);
    QCOMPARE(timeTickStep(minSeconds), step);
}

void TstTimeAxis::ticks_data()
{
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("to");
    QTest::addColumn<qint64>("step");
    QTest::addColumn<Ticks>("ticks");
    // The qint64 casts matter: Qt Test checks each value's type against its column, and a plain
    // int would not match.
    QTest::newRow("from a multiple") << qint64(0) << qint64(50) << qint64(20) << Ticks{0, 20, 40};
    QTest::newRow("between multiples") << qint64(21) << qint64(60) << qint64(20) << Ticks{40, 60};
    // Division truncates toward zero, so -7 / 5 × 5 is already -5, the first multiple inside, and
    // needs no further step.
    QTest::newRow("before the start") << qint64(-7) << qint64(6) << qint64(5) << Ticks{-5, 0, 5};
    // 41 rounds down to 40, which lies before the start, and the next multiple, 50, is past the
    // end.
    QTest::newRow("no multiple inside") << qint64(41) << qint64(49) << qint64(10) << Ticks{};
    QTest::newRow("empty span") << qint64(10) << qint64(9) << qint64(1) << Ticks{};
}

void TstTimeAxis::ticks()
{
    QFETCH(qint64, from);
    QFETCH(qint64, to);
    QFETCH(qint64, step);
    QFETCH(Ticks, ticks);
    QCOMPARE(timeTicks(from, to, step), ticks);
}

void TstTimeAxis::label_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<qint64>("step");
    QTest::addColumn<QString>("text");
    // Below a day the seconds are shown whatever the step.
    QTest::newRow("start") << qint64(0) << qint64(10) << "00:00:00";
    // 86370 s, half a minute short of the change to the form with days.
    QTest::newRow("under a day") << qint64(23 * 3600 + 59 * 60 + 30) << qint64(30) << "23:59:30";
    QTest::newRow("a day, minute steps") << qint64(86400) << qint64(3600) << "1 d 00:00";
    QTest::newRow("two days three hours") << qint64(2 * 86400 + 3 * 3600) << qint64(3 * 3600) << "2 d 03:00";
    QTest::newRow("past a day, second steps") << qint64(86400 + 30) << qint64(30) << "1 d 00:00:30";
    // The clock is on a full minute, but a 30 s step keeps ":00" so that neighbouring labels have
    // the same form.
    QTest::newRow("on the minute, second steps") << qint64(86400 + 60) << qint64(30) << "1 d 00:01:00";
    QTest::newRow("many days") << qint64(400 * 86400 + 12 * 3600) << qint64(12 * 3600) << "400 d 12:00";
    QTest::newRow("before the start") << qint64(-90) << qint64(30) << "-00:01:30";
    // Days and clock come from the magnitude, 90000 s, and the sign goes in front: one day and one
    // hour before the start, not a clock time counted forward from an earlier midnight.
    QTest::newRow("a day before") << qint64(-86400 - 3600) << qint64(3600) << "-1 d 01:00";
}

void TstTimeAxis::label()
{
    QFETCH(qint64, seconds);
    QFETCH(qint64, step);
    QFETCH(QString, text);
    QCOMPARE(timeLabel(seconds, step), text);
}

QTEST_GUILESS_MAIN(TstTimeAxis)
#include "tst_timeaxis.moc"
