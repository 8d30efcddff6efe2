// Protects the Line options' bounds (defaults text, keystroke parsing, scaling) and the colour selection's pick and
// swap rules.
#include "logscope_core/linesettings.h"

#include <QRandomGenerator>
#include <QTest>

#include <set>

using namespace logscope;

// Covers three stages of the same settings: typed text read into scaled bounds, palette entries
// assigned to channels, and a click position turned into a selection. A selection is a palette
// entry plus 1, and 0 means that nothing was picked.
class TstLineSettings : public QObject {
    Q_OBJECT

private slots:
    void defaultsTextMatchesChannelTable();
    void startState();
    void readBound_data();
    void readBound();
    void fieldWithoutIntegerKeepsItsBound();
    void equalBoundsAreNotTakenReversedOnesAre();
    void colourPickSwapsOrTakesFreeEntry_data();
    void colourPickSwapsOrTakesFreeEntry();
    void picksNeverShareAnEntry();
    void colourSelectionHitTest_data();
    void colourSelectionHitTest();
    void everyEdgePixelPicksItsSwatch_data();
    void everyEdgePixelPicksItsSwatch();
};

void TstLineSettings::defaultsTextMatchesChannelTable()
{
    // The default text and the channel table state the same bounds twice. They are compared as
    // strings, so a different spelling of the same number, such as "+5" for "5", would also fail.
    const auto bounds = parseDefaultBounds(QString::fromLatin1(kDefaultBoundsText));
    for (int k = 0; k < kChannelCount; ++k) {
        QCOMPARE(bounds[k].low, QString::number(channelInfo(k).defaultLow));
        QCOMPARE(bounds[k].high, QString::number(channelInfo(k).defaultHigh));
    }
}

void TstLineSettings::startState()
{
    const LineSettings lines;
    QCOMPARE(lines.lowBound(2), -2000);
    QCOMPARE(lines.highBound(1), 5000);
    QCOMPARE(lines.highBound(3), 15000); // volts typed, millivolts kept
    QCOMPARE(lines.lowBound(8), 5000);
    QCOMPARE(lines.lowBound(12), -200);
    QCOMPARE(lines.highBound(21), 25);
    for (int k = 0; k < kChannelCount; ++k) {
        // Only the first two channels are visible at the start.
        QCOMPARE(lines.isVisible(k), k <= 1);
        // Each channel starts with the palette entry of its own index, so entries beyond the last
        // channel are free.
        QCOMPARE(lines.colourIndex(k), k);
    }
    // Entries 0 and 13 are separate but hold the same colour, so tests for shared entries must
    // compare indexes, not colours.
    QCOMPARE(lines.colour(0), lines.colour(13)); // Road speed and Fuel temp. look alike
    QCOMPARE(lines.colour(0), (Rgb{64, 128, 255}));
}

void TstLineSettings::readBound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("factor");
    QTest::addColumn<bool>("read");
    // For rows with `read` false the bound is a filler and is not compared.
    QTest::addColumn<int>("bound");
    QTest::newRow("volts to millivolts") << "20" << 1000 << true << 20000;
    QTest::newRow("negative") << "-25" << 1 << true << -25;
    QTest::newRow("plus sign") << "+7" << 10 << true << 70;
    QTest::newRow("leading blanks") << "  \t42" << 1 << true << 42;
    QTest::newRow("stops at the first non-digit") << "12x5" << 1 << true << 12;
    QTest::newRow("eight characters only") << "123456789" << 1 << true << 12345678;
    // Six blanks and "12" fill the eight characters, so the 3 is never seen.
    QTest::newRow("blanks count toward the eight") << "      123" << 1 << true << 12;
    QTest::newRow("minus alone") << "-" << 1 << false << 0;
    QTest::newRow("empty") << "" << 1 << false << 0;
    QTest::newRow("letters") << "abc" << 1 << false << 0;
    QTest::newRow("sign then blank") << "- 5" << 1 << false << 0;
    // Seven blanks and the minus sign use up the eight characters. The 9 is cut off, and a sign
    // without a digit is no integer.
    QTest::newRow("digits past the eighth ignored") << "       -9" << 1 << false << 0;
    // 99999999 * 1000 is far above 2147483647, so the product has to be clamped and must not wrap
    // around.
    QTest::newRow("saturates above 32 bits") << "99999999" << 1000 << true << std::numeric_limits<qint32>::max();
    QTest::newRow("saturates below 32 bits") << "-9999999" << 1000 << true << std::numeric_limits<qint32>::min();
}

void TstLineSettings::readBound()
{
    QFETCH(QString, text);
    QFETCH(int, factor);
    QFETCH(bool, read);
    QFETCH(int, bound);
    // The leading `::` is needed because this slot has the same name as the function under test
    // and would hide it.
    const std::optional<qint32> value = ::readBound(text, factor);
    QCOMPARE(value.has_value(), read);
    if (read)
        QCOMPARE(*value, bound);
}

void TstLineSettings::fieldWithoutIntegerKeepsItsBound()
{
    LineSettings lines;
    lines.readBounds(3, QStringLiteral("-"), QStringLiteral("20"));
    // "-" holds no integer, so the lower bound keeps its default of 0 while the upper one is still
    // taken: 20 V becomes 20000 mV.
    QCOMPARE(lines.lowBound(3), 0);
    QCOMPARE(lines.highBound(3), 20000);
    lines.readBounds(3, QStringLiteral("2"), QString());
    QCOMPARE(lines.lowBound(3), 2000);
    // The empty field keeps the 20000 from the previous call and does not return to the default of
    // 15000.
    QCOMPARE(lines.highBound(3), 20000);
}

void TstLineSettings::equalBoundsAreNotTakenReversedOnesAre()
{
    LineSettings lines;
    // Equal bounds are refused as a pair: the lower bound stays 0 although its text was a valid
    // number.
    QVERIFY(!lines.readBounds(1, QStringLiteral("5000"), QStringLiteral("5000")));
    QCOMPARE(lines.lowBound(1), 0);
    QCOMPARE(lines.highBound(1), 5000);
    QVERIFY(lines.readBounds(1, QStringLiteral("6000"), QStringLiteral("0")));
    QCOMPARE(lines.lowBound(1), 6000);
    QCOMPARE(lines.highBound(1), 0);
}

void TstLineSettings::colourPickSwapsOrTakesFreeEntry_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("selection");
    QTest::addColumn<int>("otherChannel");
    QTest::addColumn<int>("otherEntry");
    QTest::addColumn<int>("channelEntry");
    // Selection 1 is entry 0, held by channel 0. Channel 1 takes it and channel 0 gets entry 1 in
    // exchange.
    QTest::newRow("engine speed takes road speed's colour") << 1 << 1 << 0 << 1 << 0;
    QTest::newRow("search wraps past channel 21") << 21 << 3 << 2 << 21 << 2;
    // Selection 26 is entry 25, which no channel holds at the start, so no other channel changes.
    QTest::newRow("free entry 25") << 1 << 26 << 0 << 0 << 25;
    QTest::newRow("own entry") << 4 << 5 << 5 << 5 << 4;
    QTest::newRow("selection 0 changes nothing") << 6 << 0 << 7 << 7 << 6;
}

void TstLineSettings::colourPickSwapsOrTakesFreeEntry()
{
    QFETCH(int, channel);
    QFETCH(int, selection);
    QFETCH(int, otherChannel);
    QFETCH(int, otherEntry);
    QFETCH(int, channelEntry);
    LineSettings lines;
    lines.applyColourPick(channel, selection);
    QCOMPARE(lines.colourIndex(channel), channelEntry);
    QCOMPARE(lines.colourIndex(otherChannel), otherEntry);
}

void TstLineSettings::picksNeverShareAnEntry()
{
    LineSettings lines;
    // The fixed seed repeats the same picks in every run, so a failure can be reproduced.
    QRandomGenerator random(4711);
    for (int pick = 0; pick < 500; ++pick) {
        // bounded() excludes its upper limit, so the + 1 lets the last entry be picked and 0 still
        // occurs as "no pick".
        lines.applyColourPick(random.bounded(kChannelCount), random.bounded(kPaletteSize + 1));
        std::set<int> entries;
        for (int k = 0; k < kChannelCount; ++k)
            entries.insert(lines.colourIndex(k));
        // A set drops duplicates, so its size equals the channel count only while no two channels
        // share an entry. Checking after each pick shows the first one that breaks this.
        QCOMPARE(entries.size(), size_t(kChannelCount));
    }
}

void TstLineSettings::colourSelectionHitTest_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("selection");
    QTest::newRow("first swatch") << 9 << 9 << 1;
    QTest::newRow("first swatch, drawn corner") << 8 << 8 << 1;
    // A swatch is 24 by 16 pixels, so the one starting at (8, 8) ends at (31, 23), both included.
    QTest::newRow("first swatch, far drawn corner") << 31 << 23 << 1;
    QTest::newRow("second row, top drawn row") << 10 << 32 << 15;
    QTest::newRow("second column") << 40 << 10 << 2;
    QTest::newRow("last column, first row") << 400 << 11 << 14;
    QTest::newRow("second row, first column") << 10 << 40 << 15;
    QTest::newRow("last entry") << 421 << 47 << 28;
    // An x outside the columns still selects the last entry of the row that y hits: 14 in the
    // first row, 28 in the second. A y outside both rows selects nothing.
    QTest::newRow("left of the first swatch falls to column 14") << 3 << 10 << 14;
    QTest::newRow("left of the first swatch, next to it") << 7 << 10 << 14;
    QTest::newRow("gap between columns falls to column 14") << 34 << 40 << 28;
    QTest::newRow("between the rows") << 10 << 24 << 0;
    QTest::newRow("between the rows, last row before the second") << 10 << 31 << 0;
    QTest::newRow("above the first row") << 10 << 7 << 0;
    QTest::newRow("below the second row") << 10 << 48 << 0;
}

void TstLineSettings::colourSelectionHitTest()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, selection);
    QCOMPARE(colourSelectionAt(x, y), selection);
}

void TstLineSettings::everyEdgePixelPicksItsSwatch_data()
{
    QTest::addColumn<int>("entry");
    for (int entry = 0; entry < kPaletteSize; ++entry)
        QTest::addRow("entry %d", entry) << entry;
}

void TstLineSettings::everyEdgePixelPicksItsSwatch()
{
    QFETCH(int, entry);
    const QRect drawn = colourSwatchRect(entry);
    QCOMPARE(drawn.size(), QSize(24, 16));
    // The loops reach one pixel beyond the swatch on each side, so an edge that is off by one
    // shows up either inside or outside.
    for (int x = drawn.left() - 1; x <= drawn.right() + 1; ++x) {
        for (int y = drawn.top() - 1; y <= drawn.bottom() + 1; ++y) {
            const bool inside = drawn.contains(x, y);
            const bool onEdge = x == drawn.left() || x == drawn.right() || y == drawn.top() || y == drawn.bottom();
            // Interior pixels are skipped; what remains is the swatch's border and the ring just
            // around it.
            if (inside && !onEdge)
                continue;
            const int picked = colourSelectionAt(x, y);
            // Beside the last column, in no column at all, a row still picks its last entry.
            bool inAColumn = false;
            for (int column = 0; column < 14; ++column)
                inAColumn |= x >= colourSwatchRect(column).left() && x <= colourSwatchRect(column).right();
            // Applies to entries 13 and 27, the last of each row. A pixel just left or right of
            // them lies in no column but still picks them, as long as y is within the row.
            const bool lastColumnFallback = entry % 14 == 13 && !inAColumn && y >= drawn.top() && y <= drawn.bottom();
            // Comparing the two conditions checks both directions: a pixel that belongs to the
            // swatch must pick it, and any other pixel visited must not.
            QVERIFY2((picked == entry + 1) == (inside || lastColumnFallback),
                     qPrintable(QStringLiteral("(%1, %2) picks %3").arg(x).arg(y).arg(picked)));
        }
    }
}

QTEST_GUILESS_MAIN(TstLineSettings)
#include "tst_linesettings.moc"
