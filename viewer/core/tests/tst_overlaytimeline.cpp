// Protects the shared time axis of several logs: where each log's samples lie for its offset, how long the axis is,
// which sample of each log a position reads, and that aligning at the cursors brings the two marked moments together.
#include "logscope_core/clogscopedoc.h"

#include <QTest>

using namespace logscope;

namespace {

// Two logs of `first` and `second` samples, the second shifted by `offset` seconds.
CLogscopeDoc twoLogs(qint32 first, qint32 second, qint64 offset)
{
    CLogscopeDoc doc;
    doc.adopt(LoadedLog{std::vector<LogSample>(size_t(first)), {}}, QStringLiteral("/logs/before.fu1"));
    doc.add(LoadedLog{std::vector<LogSample>(size_t(second)), {}}, QStringLiteral("/logs/after.fu1"));
    doc.setOffset(1, offset);
    return doc;
}

} // namespace

class TstOverlayTimeline : public QObject {
    Q_OBJECT

private slots:
    void positionsFollowTheOffsets_data();
    void positionsFollowTheOffsets();
    void alignAtCursorsMeetsTheMainCursor_data();
    void alignAtCursorsMeetsTheMainCursor();
    void addAndCloseKeepTheOtherLogs();
};

void TstOverlayTimeline::positionsFollowTheOffsets_data()
{
    QTest::addColumn<qint32>("first");
    QTest::addColumn<qint32>("second");
    QTest::addColumn<qint64>("offset");
    QTest::addColumn<qint32>("length");
    QTest::addColumn<qint64>("secondStart"); // the position of the second log's sample 0
    QTest::addColumn<qint64>("position");
    QTest::addColumn<int>("firstSample");  // of the first log at `position`, -1 for none
    QTest::addColumn<int>("secondSample"); // of the second log at `position`, -1 for none

    QTest::newRow("both from 0, shorter second")
        << 100 << 60 << qint64(0) << 100 << qint64(0) << qint64(59) << 59 << 59;
    QTest::newRow("past the shorter log's end") << 100 << 60 << qint64(0) << 100 << qint64(0) << qint64(60) << 60 << -1;
    QTest::newRow("second 30 s later") << 100 << 100 << qint64(30) << 130 << qint64(30) << qint64(45) << 45 << 15;
    QTest::newRow("before the later log starts")
        << 100 << 100 << qint64(30) << 130 << qint64(30) << qint64(29) << 29 << -1;
    // The axis starts with the earlier log: the first log's sample 0 now lies at position 20.
    QTest::newRow("second 20 s earlier") << 100 << 40 << qint64(-20) << 120 << qint64(0) << qint64(20) << 0 << 20;
    QTest::newRow("second wholly after the first")
        << 10 << 10 << qint64(50) << 60 << qint64(50) << qint64(30) << -1 << -1;
}

void TstOverlayTimeline::positionsFollowTheOffsets()
{
    QFETCH(qint32, first);
    QFETCH(qint32, second);
    QFETCH(qint64, offset);
    QFETCH(qint32, length);
    QFETCH(qint64, secondStart);
    QFETCH(qint64, position);
    QFETCH(int, firstSample);
    QFETCH(int, secondSample);

    const CLogscopeDoc doc = twoLogs(first, second, offset);
    QCOMPARE(doc.timelineLength(), length);
    QCOMPARE(doc.positionOf(1, 0), secondStart);
    QCOMPARE(doc.sampleAt(0, position), firstSample < 0 ? std::nullopt : std::optional<qint32>(firstSample));
    QCOMPARE(doc.sampleAt(1, position), secondSample < 0 ? std::nullopt : std::optional<qint32>(secondSample));
    // A position read back from a sample is the position asked for.
    if (secondSample >= 0)
        QCOMPARE(doc.positionOf(1, secondSample), position);
}

void TstOverlayTimeline::alignAtCursorsMeetsTheMainCursor_data()
{
    QTest::addColumn<qint64>("offsetBefore");
    QTest::addColumn<qint64>("mainCursor");   // on the first log's event
    QTest::addColumn<qint64>("secondCursor"); // on the second log's event
    QTest::addColumn<qint64>("offsetAfter");
    QTest::addColumn<qint32>("firstEvent"); // the samples of the two events
    QTest::addColumn<qint32>("secondEvent");

    // The pull starts at 00:00:40 in the first log and at 00:00:55 in the second.
    QTest::newRow("second log's event later") << qint64(0) << qint64(40) << qint64(55) << qint64(-15) << 40 << 55;
    QTest::newRow("second log's event earlier") << qint64(0) << qint64(70) << qint64(20) << qint64(50) << 70 << 20;
    // Already shifted 10 s: the event at position 45 is its sample 35.
    QTest::newRow("from an offset") << qint64(10) << qint64(30) << qint64(45) << qint64(-5) << 30 << 35;
    QTest::newRow("already aligned") << qint64(-5) << qint64(35) << qint64(35) << qint64(-5) << 30 << 35;
}

void TstOverlayTimeline::alignAtCursorsMeetsTheMainCursor()
{
    QFETCH(qint64, offsetBefore);
    QFETCH(qint64, mainCursor);
    QFETCH(qint64, secondCursor);
    QFETCH(qint64, offsetAfter);
    QFETCH(qint32, firstEvent);
    QFETCH(qint32, secondEvent);

    CLogscopeDoc doc = twoLogs(100, 100, offsetBefore);
    QCOMPARE(doc.sampleAt(0, mainCursor), std::optional<qint32>(firstEvent));
    QCOMPARE(doc.sampleAt(1, secondCursor), std::optional<qint32>(secondEvent));
    doc.alignAtCursors(1, mainCursor, secondCursor);
    QCOMPARE(doc.log(1).offset(), offsetAfter);
    QCOMPARE(doc.log(0).offset(), qint64(0));
    QCOMPARE(doc.positionOf(1, secondEvent), doc.positionOf(0, firstEvent));
}

void TstOverlayTimeline::addAndCloseKeepTheOtherLogs()
{
    CLogscopeDoc doc = twoLogs(100, 40, 25);
    QCOMPARE(doc.logCount(), 2);
    QCOMPARE(doc.log(1).label(), QStringLiteral("after.fu1"));
    QCOMPARE(doc.titleSuffix(), QStringLiteral(" - before.fu1, after.fu1"));
    doc.close(0);
    QCOMPARE(doc.logCount(), 1);
    QCOMPARE(doc.sampleCount(), 40); // the first log now is the one left
    QCOMPARE(doc.log(0).offset(), qint64(25));
    QCOMPARE(doc.positionOf(0, 0), qint64(0)); // alone, it starts the axis
    QCOMPARE(doc.timelineLength(), 40);
    QCOMPARE(doc.titleSuffix(), QStringLiteral(" - after.fu1"));
    doc.close(0);
    QCOMPARE(doc.timelineLength(), 0);
    QCOMPARE(doc.sampleCapacity(), 100); // the empty log of the start
    QVERIFY(doc.titleSuffix().isEmpty());
}

QTEST_GUILESS_MAIN(TstOverlayTimeline)
#include "tst_overlaytimeline.moc"
