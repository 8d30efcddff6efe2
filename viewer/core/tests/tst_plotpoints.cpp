// Protects the mapping of sample values to screen points (band, bounds, truncation, the window on screen).
#include "logscope_core/linesettings.h"
#include "logscope_core/plotpoints.h"

#include <QTest>

using namespace logscope;

class TstPlotPoints : public QObject {
    Q_OBJECT

private slots:
    void plotY_data();
    void plotY();
    void windowPointsSitAtTheirSamples();
};

// The rows follow y = band - (value - low) * band / (high - low), with the division cut toward
// zero. For -1 in 0..3 over 100 rows that is 100 + 33 = 133, where rounding down would give 134.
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
    // Equal bounds would divide by zero, so the span counts as 1: 100 - (3 - 5) * 100 = 300, well
    // off the band.
    QTest::newRow("equal bounds span 1") << 3 << 5 << 5 << 100 << 300;
    QTest::newRow("bounds one apart span 1") << 6 << 5 << 6 << 100 << 0;
    // A low bound above the high one turns the curve upside down rather than off the band.
    QTest::newRow("low above high, middle") << 50 << 100 << 0 << 100 << 50;
    QTest::newRow("low above high, low on the bottom") << 100 << 100 << 0 << 100 << 100;
    QTest::newRow("low above high, high on the top") << 0 << 100 << 0 << 100 << 0;
    // The span of 2^32 - 1 does not fit 32 bits, so the sum must be done wider; the value lies
    // just past the middle.
    QTest::newRow("wide bounds do not wrap")
        << 32767 << std::numeric_limits<qint32>::min() << std::numeric_limits<qint32>::max() << 1000 << 500;
    // With a span of 1 the result is about 2.1 * 10^12, so it must stop at the largest int.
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

void TstPlotPoints::windowPointsSitAtTheirSamples()
{
    std::vector<LogSample> samples(5);
    for (int j = 0; j < 5; ++j) {
        samples[size_t(j)].values[0] = qint16(75 * (j - 1)); // road speed -75..225
        samples[size_t(j)].values[1] = qint16(2500);
    }
    PlotPoints points;
    LineSettings lines;
    lines.setVisible(1, false);
    // x is the sample's index in the log times the pixel step, not its place in the window: sample
    // 1 lies at 10, not at 0.
    points.compute(samples.data(), 1, 3, lines, 10, 200); // samples 1..3 on screen
    QCOMPARE(points.first(), 1);
    QCOMPARE(points.count(), 3);
    const QPoint *road = points.channelPoints(0);
    QCOMPARE(road[0], QPoint(10, 200));
    QCOMPARE(road[1], QPoint(20, 100));
    QCOMPARE(road[2], QPoint(30, 0));

    // A narrower window reuses the buffer: the points still follow their samples.
    lines.setVisible(1, true);
    // Sample 4 at 5 pixels a sample gives x = 20. Its 225 lies above the high bound of 150, so y
    // is 200 - 300 = -100: points are not clipped to the band.
    points.compute(samples.data(), 4, 1, lines, 5, 200);
    QCOMPARE(points.channelPoints(0)[0], QPoint(20, -100));
    QCOMPARE(points.channelPoints(1)[0], QPoint(20, 100));
}

QTEST_GUILESS_MAIN(TstPlotPoints)
#include "tst_plotpoints.moc"
