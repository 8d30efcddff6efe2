// Protects the extremes pyramid and the zoomed-out columns drawn from it: every block and every stretch gives the
// extremes a direct scan of the samples gives, and a single-sample spike lights its column at every zoom.
#include "logscope_core/clogscopedoc.h"
#include "logscope_core/columnenvelope.h"
#include "logscope_core/linesettings.h"
#include "logscope_core/minmaxpyramid.h"
#include "logscope_core/plotpoints.h"
#include "logscope_core/timescale.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTest>

using namespace logscope;

namespace {

constexpr qint16 kSpike = 30000;

// Random values well inside ±20000 on every channel, with one-sample spikes to kSpike on channel 0.
std::vector<LogSample> randomLog(qint32 count, quint32 seed, const QList<qint32> &spikes)
{
    QRandomGenerator random(seed);
    std::vector<LogSample> samples(static_cast<size_t>(count));
    for (LogSample &sample : samples)
        for (qint16 &value : sample.values)
            value = qint16(random.bounded(-20000, 20000));
    for (const qint32 at : spikes) {
        samples[size_t(at)].values[0] = kSpike;
        samples[size_t(at)].values[5] = -kSpike;
    }
    return samples;
}

ChannelExtremes scan(const std::vector<LogSample> &samples, qint64 first, qint64 last)
{
    ChannelExtremes extremes = ChannelExtremes::none();
    for (qint64 i = std::max<qint64>(first, 0); i <= last && i < qint64(samples.size()); ++i)
        extremes.merge(samples[size_t(i)]);
    return extremes;
}

bool sameExtremes(const ChannelExtremes &a, const ChannelExtremes &b)
{
    return a.low == b.low && a.high == b.high;
}

} // namespace

class TstMinMaxPyramid : public QObject {
    Q_OBJECT

private slots:
    void matchesADirectScan_data();
    void matchesADirectScan();
    void spikeLightsItsColumnAtEveryZoom_data();
    void spikeLightsItsColumnAtEveryZoom();
    void columnsJoinThePreviousColumn();
    void loadedLogComesWithItsPyramid();
};

void TstMinMaxPyramid::matchesADirectScan_data()
{
    QTest::addColumn<qint32>("count");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("one sample") << 1 << 1u;
    QTest::newRow("short of one block") << 63 << 2u;
    QTest::newRow("exactly one block") << 64 << 3u;
    QTest::newRow("one past a block") << 65 << 4u;
    QTest::newRow("odd block count") << 64 * 7 + 5 << 5u;
    QTest::newRow("power of two blocks") << 64 * 64 << 6u;
    QTest::newRow("long") << 100003 << 7u;
}

void TstMinMaxPyramid::matchesADirectScan()
{
    QFETCH(qint32, count);
    QFETCH(quint32, seed);
    const QList<qint32> spikes{0, count / 2, count - 1};
    const std::vector<LogSample> samples = randomLog(count, seed, spikes);
    const MinMaxPyramid pyramid(samples.data(), count);
    QCOMPARE(pyramid.sampleCount(), count);

    // Every block of every level, the top one covering the whole log.
    for (int level = 0; level < pyramid.levelCount(); ++level) {
        const qint64 size = MinMaxPyramid::blockSamples(level);
        const auto &blocks = pyramid.level(level);
        QCOMPARE(qint64(blocks.size()), (count + size - 1) / size);
        for (size_t b = 0; b < blocks.size(); ++b)
            QVERIFY2(sameExtremes(blocks[b], scan(samples, qint64(b) * size, qint64(b + 1) * size - 1)),
                     qPrintable(QStringLiteral("level %1 block %2").arg(level).arg(b)));
    }
    QCOMPARE(pyramid.level(pyramid.levelCount() - 1).size(), size_t(1));

    // Stretches: random ones, ones on and beside block edges, and ones out of the log.
    QRandomGenerator random(seed * 31);
    QList<std::pair<qint32, qint32>> stretches{{0, count - 1}, {-5, count + 5}, {count / 2, count / 2}, {10, 3}};
    for (const qint32 edge : {63, 64, 65, 127, 128, 4095, 4096, 4097})
        stretches << std::pair{edge, count - 1} << std::pair{0, edge} << std::pair{edge - 1, edge + 200};
    for (int i = 0; i < 300; ++i) {
        const qint32 a = qint32(random.bounded(count));
        const qint32 b = qint32(random.bounded(count));
        stretches << std::pair{std::min(a, b), std::max(a, b)};
    }
    for (const auto &[first, last] : stretches)
        QVERIFY2(sameExtremes(pyramid.range(samples.data(), first, last), scan(samples, first, last)),
                 qPrintable(QStringLiteral("%1..%2").arg(first).arg(last)));
}

void TstMinMaxPyramid::spikeLightsItsColumnAtEveryZoom_data()
{
    QTest::addColumn<qint32>("spike");
    QTest::newRow("first sample") << 0;
    QTest::newRow("middle") << 500000;
    QTest::newRow("last sample") << 999999;
}

void TstMinMaxPyramid::spikeLightsItsColumnAtEveryZoom()
{
    QFETCH(qint32, spike);
    constexpr qint32 kCount = 1000000;
    constexpr int kWidth = 1600;
    constexpr int kBand = 400;
    LogSample flat;
    flat.values[0] = 10; // road speed 10 of 0..150
    std::vector<LogSample> samples(size_t(kCount), flat);
    samples[size_t(spike)].values[0] = 140;
    CLogscopeDoc doc;
    doc.adopt(LoadedLog{std::move(samples), {}}, QStringLiteral("spike.fu1"));
    const LineSettings lines;
    const int flatRow = PlotPoints::plotY(10, 0, 150, kBand);
    const int spikeRow = PlotPoints::plotY(140, 0, 150, kBand);

    // From one pixel a sample out to the whole log, the view scrolled so the spike is on screen.
    ColumnEnvelope envelope;
    for (TimeScale scale = TimeScale::pixelsPerSample(1).coarser(kCount, kWidth);;
         scale = scale.coarser(kCount, kWidth)) {
        const qint32 perColumn = scale.samples();
        const qint64 spikeColumn = spike / perColumn;
        const qint64 firstColumn = std::max<qint64>(spikeColumn - kWidth / 2, 0);
        envelope.compute(doc.log(0), firstColumn, kWidth, perColumn, lines, kBand);
        const auto *spans = envelope.channelSpans(0);
        const QString where = QStringLiteral("%1 samples a column").arg(perColumn);
        const auto &column = spans[spikeColumn - firstColumn];
        QVERIFY2(column.top == spikeRow && column.bottom >= flatRow - 1, qPrintable(where));
        for (int c = 0; c < envelope.columns(); ++c) {
            if (std::abs(c - (spikeColumn - firstColumn)) > 1)
                QVERIFY2(spans[c].top == flatRow && spans[c].bottom == flatRow, qPrintable(where));
        }
        if (scale == scale.coarser(kCount, kWidth)) {
            QCOMPARE(scale, TimeScale::fitting(kCount, kWidth));
            envelope.compute(doc.log(0), 0, kWidth, perColumn, lines, kBand);
            QVERIFY(qint64(envelope.columns()) * perColumn >= kCount); // the whole log on one screen
            break;
        }
    }
}

void TstMinMaxPyramid::columnsJoinThePreviousColumn()
{
    // Road speed 0..150 over a 150-row band: a value's row is 150 minus the value.
    const qint16 values[] = {0, 0, 100, 100, 100, 40, 0, 0};
    std::vector<LogSample> samples(std::size(values));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i].values[0] = values[i];
    CLogscopeDoc doc;
    doc.adopt(LoadedLog{std::move(samples), {}}, QStringLiteral("steps.fu1"));
    ColumnEnvelope envelope;
    envelope.compute(doc.log(0), 0, 10, 2, LineSettings(), 150);
    QCOMPARE(envelope.columns(), 4); // the log ends after four columns
    const auto *spans = envelope.channelSpans(0);
    QCOMPARE(spans[0].top, 150); // 0, 0
    QCOMPARE(spans[0].bottom, 150);
    QCOMPARE(spans[1].top, 50); // 100, 100: stretched down to meet 0
    QCOMPARE(spans[1].bottom, 149);
    QCOMPARE(spans[2].top, 50); // 100, 40: its own span reaches the previous one
    QCOMPARE(spans[2].bottom, 110);
    QCOMPARE(spans[3].top, 111); // 0, 0: stretched up to meet 40, not 100
    QCOMPARE(spans[3].bottom, 150);
}

void TstMinMaxPyramid::loadedLogComesWithItsPyramid()
{
    // Three records on a device: the read builds the pyramid the document then shows.
    QByteArray file("\x5A\xA5", 2);
    for (const quint8 speed : {7, 99, 3})
        file += QByteArray(2, '\0') + char(speed) + QByteArray(61, '\0');
    QBuffer device(&file);
    QVERIFY(device.open(QIODevice::ReadOnly));
    LogReadResult result = readLog(device);
    QVERIFY(result.ok);
    QCOMPARE(result.log.pyramid.sampleCount(), 3);
    CLogscopeDoc doc;
    doc.adopt(std::move(result.log), QStringLiteral("three.fu1"));
    QCOMPARE(doc.extremes(0, 2).high[0], 99);
    QCOMPARE(doc.extremes(0, 2).low[0], 3);
    QCOMPARE(doc.extremes(2, 2).high[0], 3);
}

QTEST_APPLESS_MAIN(TstMinMaxPyramid)
#include "tst_minmaxpyramid.moc"
