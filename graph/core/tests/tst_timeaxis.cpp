// Protects the time axis's tick steps (1, 2, 5 × 10^n seconds) and where its ticks fall.
#include "graph/timeaxis.h"

#include <QTest>

using namespace graph;

using Ticks = std::vector<qint64>;
Q_DECLARE_METATYPE(Ticks)

class TstTimeAxis : public QObject {
    Q_OBJECT

private slots:
    void tickStep_data();
    void tickStep();
    void ticks_data();
    void ticks();
};

void TstTimeAxis::tickStep_data()
{
    QTest::addColumn<double>("minSeconds");
    QTest::addColumn<qint64>("step");
    QTest::newRow("nothing asked") << 0.0 << qint64(1);
    QTest::newRow("below a second") << 0.3 << qint64(1);
    QTest::newRow("exactly one") << 1.0 << qint64(1);
    QTest::newRow("just over one") << 1.01 << qint64(2);
    QTest::newRow("exactly two") << 2.0 << qint64(2);
    QTest::newRow("just over two") << 2.5 << qint64(5);
    QTest::newRow("just over five") << 5.2 << qint64(10);
    QTest::newRow("16 s: 80 px at 5 px a second") << 16.0 << qint64(20);
    QTest::newRow("1.6 s: 80 px at 50 px a second") << 1.6 << qint64(2);
    QTest::newRow("just over twenty") << 20.000001 << qint64(50);
    QTest::newRow("exactly fifty") << 50.0 << qint64(50);
    QTest::newRow("hundreds") << 101.0 << qint64(200);
    QTest::newRow("a day") << 86400.0 << qint64(100000);
    QTest::newRow("huge") << 1e30 << qint64(1000000000000000000);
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
    QTest::newRow("from a multiple") << qint64(0) << qint64(50) << qint64(20) << Ticks{0, 20, 40};
    QTest::newRow("between multiples") << qint64(21) << qint64(60) << qint64(20) << Ticks{40, 60};
    QTest::newRow("before the start") << qint64(-7) << qint64(6) << qint64(5) << Ticks{-5, 0, 5};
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

QTEST_GUILESS_MAIN(TstTimeAxis)
#include "tst_timeaxis.moc"
