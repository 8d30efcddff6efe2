// Protects the columns a curve lights: a lone point, lines between points (flat, steep, entering from off the
// picture), gaps that break the line, and the value axis of a curve over any range of numbers.
#include "graph/seriesspans.h"
#include "graph/valueaxis.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace graph;

using Points = std::vector<SeriesPoint>;
using Spans = QList<QPair<int, int>>; // top, bottom of each column; (1, 0) unlit
// Makes the type known to Qt's meta-type system, which carries the table's values to QFETCH.
Q_DECLARE_METATYPE(Points)

class TstSeriesSpans : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: spans_data() fills the table, then spans() runs once for
    // each of its rows.
    void spans_data();
    void spans();
    void valueTicks_data();
    void valueTicks();
};

namespace {

constexpr double kGap = std::numeric_limits<double>::quiet_NaN();
// Compared exactly, so this has to match the pair seriesSpans() leaves in columns the curve does
// not reach.
const QPair<int, int> kUnlit{1, 0};

} // namespace

void TstSeriesSpans::spans_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<Spans>("spans");
    QTest::newRow("nothing") << Points{} << Spans{kUnlit, kUnlit, kUnlit, kUnlit};
    QTest::newRow("a lone point lights its column") << Points{{2.5, 7}} << Spans{kUnlit, kUnlit, {7, 7}, kUnlit};
    QTest::newRow("a flat line lights every column between its ends")
        << Points{{0.5, 3}, {3.5, 3}} << Spans{{3, 3}, {3, 3}, {3, 3}, {3, 3}};
    // Both points fall in column 1, so the segment is clipped to its own ends and gives rows 2 to
    // 9.
    QTest::newRow("a step in one column lights every row between")
        << Points{{1.2, 2}, {1.8, 9}} << Spans{kUnlit, {2, 9}, kUnlit, kUnlit};
    // Neighbouring columns share the row at their common edge. The last point sits at column 4,
    // just past the picture, so only its line shows.
    QTest::newRow("a slope shares its rows out over the columns")
        << Points{{0, 0}, {4, 8}} << Spans{{0, 2}, {2, 4}, {4, 6}, {6, 8}};
    // The slope is 1, so the line is already at row 4 when it reaches column 0. It touches column
    // 2 only at the left edge, which lights the single row 6.
    QTest::newRow("a line entering from the left") << Points{{-4, 0}, {2, 6}} << Spans{{4, 5}, {5, 6}, {6, 6}, kUnlit};
    QTest::newRow("a line leaving on the right") << Points{{2, 0}, {10, 8}} << Spans{kUnlit, kUnlit, {0, 1}, {1, 2}};
    // The point after the gap stands alone: column 3 lights row 5, with no line drawn back through
    // column 2.
    QTest::newRow("a gap breaks the line")
        << Points{{0.5, 1}, {1.5, 1}, {2.0, kGap}, {3.5, 5}} << Spans{{1, 1}, {1, 1}, kUnlit, {5, 5}};
    QTest::newRow("rows far off the picture are held")
        << Points{{1.5, 1e300}} << Spans{kUnlit, {1000000, 1000000}, kUnlit, kUnlit};
}

void TstSeriesSpans::spans()
{
    QFETCH(Points, points);
    QFETCH(Spans, spans);
    std::vector<ColumnSpan> found{{5, 5}}; // whatever a previous curve left is replaced
    seriesSpans(points, 4, found);
    // ColumnSpan has no equality operator, so the spans are copied into pairs that QCOMPARE can
    // compare.
    Spans got;
    for (const ColumnSpan &span : found)
        got << QPair<int, int>(span.top, span.bottom);
    QCOMPARE(got, spans);
}

void TstSeriesSpans::valueTicks_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<QStringList>("labels");
    // With 200 rows and 30 between ticks, the step must be at least 1700 / 200 × 30 = 255, which
    // rounds up to 500.
    QTest::newRow("engine speed") << 700.0 << 2400.0 << QStringList{"1000", "1500", "2000"};
    // At least 0.15 is needed, so the step is 0.2 and one decimal is enough. The ends 0.9 and 1.9
    // are not multiples of it and get no tick.
    QTest::newRow("boost in bar") << 0.9 << 1.9 << QStringList{"1.0", "1.2", "1.4", "1.6", "1.8"};
    QTest::newRow("a small range") << 0.0101 << 0.0109 << QStringList{"0.0102", "0.0104", "0.0106", "0.0108"};
    QTest::newRow("around zero") << -45.0 << 45.0 << QStringList{"-40", "-20", "0", "20", "40"};
    QTest::newRow("an empty range") << 5.0 << 5.0 << QStringList{};
    QTest::newRow("not finite") << 0.0 << std::numeric_limits<double>::infinity() << QStringList{};
}

void TstSeriesSpans::valueTicks()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(QStringList, labels);
    // The qualifier is needed because inside the class the plain name finds the test slot instead.
    const std::vector<ValueTick> ticks = graph::valueTicks(low, high, 200, 30, QStringLiteral("."));
    QStringList texts;
    for (const ValueTick &tick : ticks) {
        texts << tick.text;
        // The tick sits on the row a curve puts its value on.
        QVERIFY2(std::abs(tick.y - (high - tick.value) / (high - low) * 200) <= 1, qPrintable(tick.text));
    }
    QCOMPARE(texts, labels);
}

QTEST_APPLESS_MAIN(TstSeriesSpans)
#include "tst_seriesspans.moc"
