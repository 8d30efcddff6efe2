// Protects the statistics between the two cursors: each channel's minimum, maximum and mean over the samples between
// them, both included, against a direct computation.
#include "logscope_core/rangestatistics.h"

#include <QRandomGenerator>
#include <QTest>

#include <vector>

using namespace logscope;

// Random logs go through rangeStatistics with a pair of cursors, and each channel's result is
// compared with a plain loop over the same samples. A data row holds the cursors as they are
// passed and the range expected once they are put in order and cut at the last sample; the loop
// runs over the latter. The second test expects no result at all when no sample lies between the
// cursors. Declaring the metatype lets a SampleRange travel in the test tables' columns.
Q_DECLARE_METATYPE(logscope::SampleRange)

namespace {

// Random values, with the 16-bit extremes sprinkled in so sums run far past 16 bits.
std::vector<LogSample> randomLog(qint32 count, quint32 seed)
{
    QRandomGenerator random(seed);
    std::vector<LogSample> samples(static_cast<size_t>(count));
    for (LogSample &sample : samples)
        for (qint16 &value : sample.values) {
            // Two picks in ten give an extreme; the other eight give -500 to 499, as the upper
            // bound is excluded.
            const quint32 pick = random.bounded(10u);
            value = pick == 0 ? qint16(-32768) : pick == 1 ? qint16(32767) : qint16(random.bounded(-500, 500));
        }
    return samples;
}

} // namespace

class TstRangeStatistics : public QObject {
    Q_OBJECT

private slots:
    void matchesADirectComputation_data();
    void matchesADirectComputation();
    void nothingOutsideTheLog_data();
    void nothingOutsideTheLog();
};

void TstRangeStatistics::matchesADirectComputation_data()
{
    QTest::addColumn<qint32>("count");
    QTest::addColumn<SampleRange>("cursors");
    QTest::addColumn<SampleRange>("counted");
    QTest::newRow("a stretch in the middle") << 1000 << SampleRange{100, 350} << SampleRange{100, 350};
    QTest::newRow("second cursor before the first") << 1000 << SampleRange{350, 100} << SampleRange{100, 350};
    QTest::newRow("both cursors on one sample") << 1000 << SampleRange{7, 7} << SampleRange{7, 7};
    QTest::newRow("the whole log") << 1000 << SampleRange{0, 999} << SampleRange{0, 999};
    QTest::newRow("first and last sample only") << 2 << SampleRange{1, 0} << SampleRange{0, 1};
    // The last of 300 samples is 299, so the cursor at 400 is cut to 299.
    QTest::newRow("a cursor past the end counts up to the last sample")
        << 300 << SampleRange{250, 400} << SampleRange{250, 299};
    // About 20000 values a channel are -32768, and those alone add up to some -655 million.
    QTest::newRow("a long log, far past 16-bit sums") << 200000 << SampleRange{0, 199999} << SampleRange{0, 199999};
}

void TstRangeStatistics::matchesADirectComputation()
{
    QFETCH(qint32, count);
    QFETCH(SampleRange, cursors);
    QFETCH(SampleRange, counted);
    // The seed comes from the row, so a run repeats exactly: 1000 samples and a first cursor of
    // 100 give seed 1100.
    const std::vector<LogSample> samples = randomLog(count, quint32(count) + quint32(cursors.first));
    const auto stats = rangeStatistics(samples.data(), count, cursors);
    QVERIFY(stats);
    QCOMPARE(stats->range, counted);
    for (int k = 0; k < kChannelCount; ++k) {
        // Starting from a counted sample rather than 0 keeps the extremes right when all values
        // share one sign.
        qint32 low = samples[size_t(counted.first)][k];
        qint32 high = low;
        long double sum = 0;
        for (qint32 i = counted.first; i <= counted.second; ++i) {
            low = std::min<qint32>(low, samples[size_t(i)][k]);
            high = std::max<qint32>(high, samples[size_t(i)][k]);
            sum += samples[size_t(i)][k];
        }
        // Both ends count, hence the 1: cursors 100 and 350 enclose 251 samples.
        const double mean = double(sum / (counted.second - counted.first + 1));
        const ChannelStatistics &got = stats->channels[size_t(k)];
        QCOMPARE(got.minimum, low);
        QCOMPARE(got.maximum, high);
        QVERIFY2(std::abs(got.mean - mean) < 1e-9,
                 qPrintable(QStringLiteral("channel %1: %2 against %3").arg(k).arg(got.mean).arg(mean)));
    }
}

void TstRangeStatistics::nothingOutsideTheLog_data()
{
    QTest::addColumn<qint32>("count");
    QTest::addColumn<SampleRange>("cursors");
    QTest::newRow("an empty log") << 0 << SampleRange{0, 0};
    QTest::newRow("both cursors past the end") << 10 << SampleRange{12, 20};
}

void TstRangeStatistics::nothingOutsideTheLog()
{
    QFETCH(qint32, count);
    QFETCH(SampleRange, cursors);
    // An empty vector may hand out a null pointer, so at least one sample is made and the count of
    // 0 alone decides.
    const std::vector<LogSample> samples = randomLog(std::max(count, 1), 1);
    QVERIFY(!rangeStatistics(samples.data(), count, cursors));
}

QTEST_APPLESS_MAIN(TstRangeStatistics)
#include "tst_rangestatistics.moc"
