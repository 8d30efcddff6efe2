// Protects the graph's horizontal scale: the zoom ladder from 50 pixels a sample out to the whole log, the scale that
// fits a stretch on a width, and the mapping between samples and pixels at both kinds of scale.
#include "logscope_core/minmaxpyramid.h"
#include "logscope_core/timescale.h"

#include <QTest>

using namespace logscope;

// A scale is either whole pixels a sample, built here by px, or whole samples a pixel, built by
// per. The tables check single steps of finer and coarser and the scale that fitting picks; a walk
// then steps from the finest scale to the fitted one, which coarser must reach and not pass. That
// is why coarser needs the log's length and the width. The last test converts between samples and
// pixels at both kinds of scale.
Q_DECLARE_METATYPE(logscope::TimeScale)

namespace {

TimeScale px(int pixels)
{
    return TimeScale::pixelsPerSample(pixels);
}

TimeScale per(qint32 samples)
{
    return TimeScale::samplesPerPixel(samples);
}

} // namespace

class TstTimeScale : public QObject {
    Q_OBJECT

private slots:
    void ladderSteps_data();
    void ladderSteps();
    void fitting_data();
    void fitting();
    void coarserNeverPassesTheWholeLog();
    void samplesAndPixels();
};

void TstTimeScale::ladderSteps_data()
{
    QTest::addColumn<TimeScale>("scale");
    QTest::addColumn<TimeScale>("finer");
    QTest::addColumn<TimeScale>("coarser");
    // 102 400 samples on 1600 pixels: the whole log is 64 samples a column.
    QTest::newRow("the finest") << px(50) << px(50) << px(45);
    QTest::newRow("the buttons' widest") << px(5) << px(10) << px(4);
    // A fitted 7 is no step of the ladder, so each direction goes to the nearest step: 10 or 5.
    QTest::newRow("fitted between steps") << px(7) << px(10) << px(5);
    // Here the ladder changes from pixels a sample to samples a pixel.
    QTest::newRow("one pixel a sample") << px(1) << px(2) << per(2);
    QTest::newRow("two samples a column") << per(2) << px(1) << per(4);
    QTest::newRow("between powers of two") << per(40) << per(32) << per(64);
    QTest::newRow("the whole log") << per(64) << per(32) << per(64);
}

void TstTimeScale::ladderSteps()
{
    QFETCH(TimeScale, scale);
    QFETCH(TimeScale, finer);
    QFETCH(TimeScale, coarser);
    QCOMPARE(scale.finer(), finer);
    QCOMPARE(scale.coarser(102400, 1600), coarser);
}

void TstTimeScale::fitting_data()
{
    QTest::addColumn<qint64>("samples");
    QTest::addColumn<int>("width");
    QTest::addColumn<TimeScale>("scale");
    QTest::newRow("no log") << qint64(0) << 1600 << px(5);
    // 1600 / 10 would be 160 pixels, so the limit of 50 applies.
    QTest::newRow("short log: at most 50 pixels") << qint64(10) << 1600 << px(50);
    // 1600 / 300 is 5.33; at 5 the log takes 1500 pixels.
    QTest::newRow("pixels per sample rounded down") << qint64(300) << 1600 << px(5);
    QTest::newRow("exactly the width") << qint64(1600) << 1600 << px(1);
    QTest::newRow("one more than the width") << qint64(1601) << 1600 << per(2);
    QTest::newRow("below a base block: any count") << qint64(1600 * 63) << 1600 << per(63);
    QTest::newRow("a base block") << qint64(1600 * 64) << 1600 << per(64);
    // 1000000 / 1600 is 625, rounded up to ten blocks of 64.
    QTest::newRow("above: whole base blocks") << qint64(1000000) << 1600 << per(640);
    // 6250 samples a column round up to 98 blocks of 64, which is 6272.
    QTest::newRow("ten million") << qint64(10000000) << 1600 << per(6272);
}

void TstTimeScale::fitting()
{
    QFETCH(qint64, samples);
    QFETCH(int, width);
    QFETCH(TimeScale, scale);
    const TimeScale fitted = TimeScale::fitting(samples, width);
    QCOMPARE(fitted, scale);
    QVERIFY(fitted.contentWidth(samples) <= width);
    if (fitted.isCompressed() && fitted.samples() >= MinMaxPyramid::kBaseBlock)
        QCOMPARE(fitted.samples() % MinMaxPyramid::kBaseBlock, 0);
}

void TstTimeScale::coarserNeverPassesTheWholeLog()
{
    for (const qint64 samples : {qint64(100), qint64(1000000), qint64(10000000)}) {
        const TimeScale widest = TimeScale::fitting(samples, 1600);
        TimeScale scale = px(50);
        // The limit ends a walk that never arrives, and the comparison after the loop then fails.
        for (int steps = 0; steps < 100 && scale != widest; ++steps) {
            const TimeScale next = scale.coarser(samples, 1600);
            QVERIFY(scale.isFinerThan(next));
            QVERIFY(!widest.isFinerThan(next));
            scale = next;
        }
        QCOMPARE(scale, widest);
        QCOMPARE(scale.coarser(samples, 1600), widest);
    }
}

void TstTimeScale::samplesAndPixels()
{
    QCOMPARE(px(5).xOf(37), 185);
    // Sample 37 covers pixels 185 to 189.
    QCOMPARE(px(5).sampleAt(189), 37);
    QCOMPARE(px(5).contentWidth(100), 500);
    // This is the last sample of column 3; the next one opens column 4.
    QCOMPARE(per(640).xOf(640 * 3 + 639), 3);
    QCOMPARE(per(640).sampleAt(3), 640 * 3);
    QCOMPARE(per(640).contentWidth(1000000), 1563); // the last column only partly filled
    // Samples are one second apart, so four of them to a pixel make a quarter pixel a second.
    QCOMPARE(per(4).pixelsPerSecond(), 0.25);
}

QTEST_APPLESS_MAIN(TstTimeScale)
#include "tst_timescale.moc"
