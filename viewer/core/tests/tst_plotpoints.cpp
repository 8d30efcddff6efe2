// Protects the mapping of sample values to cached screen points (band, bounds, truncation, layout).
#include "logscope_core/linesettings.h"
#include "logscope_core/plotpoints.h"

#include <QTest>

class TstPlotPoints : public QObject {
    Q_OBJECT

private slots:
    void plotY_data();
    void plotY();
    void pointsAreChannelMajorAtXStep();
};

void TstPlotPoints::plotY_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("band");
    QTest::addColumn<int>("y");
    QTest::newRow("low on the band's bottom") << 0 << 0 << 150 << 490 << 490;
    QTest::newRow("high on the top edge") << 150 << 0 << 150 << 490 << 0;
    QTest::newRow("truncates toward zero") << 1 << 0 << 3 << 100 << 67;             // 100 - 33
    QTest::newRow("truncates toward zero below low") << -1 << 0 << 3 << 100 << 133; // 100 + 33
    QTest::newRow("equal bounds span 1") << 3 << 5 << 5 << 100 << 300;
    QTest::newRow("bounds one apart span 1") << 6 << 5 << 6 << 100 << 0;
    QTest::newRow("low above high") << 50 << 100 << 0 << 100 << 150;
    QTest::newRow("wide bounds do not wrap")
        << 32767 << std::numeric_limits<qint32>::min() << std::numeric_limits<qint32>::max() << 1000 << 500;
    QTest::newRow("saturates") << -32768 << std::numeric_limits<qint32>::max() << std::numeric_limits<qint32>::max()
                               << 1000 << std::numeric_limits<int>::max();
}

void TstPlotPoints::plotY()
{
    QFETCH(int, value);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, band);
    QFETCH(int, y);
    QCOMPARE(PlotPoints::plotY(value, low, high, band), y);
}

void TstPlotPoints::pointsAreChannelMajorAtXStep()
{
    std::vector<LogSample> samples(3);
    for (int j = 0; j < 3; ++j) {
        samples[size_t(j)].values[0] = qint16(75 * j); // road speed 0..150
        samples[size_t(j)].values[21] = qint16(-25 + 25 * j);
    }
    PlotPoints points;
    points.reserveFor(100); // the store may be larger than the log
    const LineSettings lines;
    points.compute(samples.data(), 3, lines, 10, 200);
    const QPoint *road = points.channelPoints(0, 3, 0);
    QCOMPARE(road[0], QPoint(0, 200));
    QCOMPARE(road[1], QPoint(10, 100));
    QCOMPARE(road[2], QPoint(20, 0));
    QCOMPARE(points.channelPoints(21, 3, 1), road + 21 * 3 + 1);
    QCOMPARE(points.channelPoints(21, 3, 2)[0], QPoint(20, 0));
}

QTEST_GUILESS_MAIN(TstPlotPoints)
#include "tst_plotpoints.moc"
