// Which label a page's field, list or bar is read with: the nearest one left of it on its row, else the nearest one
// close above it over its columns, never one beside, below or far away.
#include "window/NearestCaption.h"

#include <QTest>

using namespace orbanex;

using Captions = std::vector<PlacedCaption>;
// Lets QVariant hold the list, as QTest needs for a column of this type.
Q_DECLARE_METATYPE(Captions)

class TestNearestCaption : public QObject {
    Q_OBJECT

private slots:
    void pairsTheControlWithTheCaptionBeforeIt_data()
    {
        QTest::addColumn<QRect>("control");
        QTest::addColumn<Captions>("captions");
        QTest::addColumn<QString>("name");

        // Covers x 160 to 459 and y 100 to 124; the rows that reuse it place their captions
        // against these edges.
        const QRect field(160, 100, 300, 25);
        QTest::newRow("left on the row") << field << Captions{{{10, 100, 140, 25}, "VIN"}} << "VIN";
        // The caption's y 110 to 134 shares only 110 to 124 with the field, and that is enough to
        // count as its row.
        QTest::newRow("left, overlapping the row partly") << field << Captions{{{10, 110, 140, 25}, "VIN"}} << "VIN";
        QTest::newRow("the nearer of two on the row")
            << field << Captions{{{10, 100, 60, 25}, "far"}, {{80, 100, 60, 25}, "near"}} << "near";
        // The caption above is 2 pixels away and the left one 10, so the row decides before
        // distance does.
        QTest::newRow("left beats a nearer one above")
            << field << Captions{{{160, 90, 100, 8}, "above"}, {{10, 100, 140, 25}, "left"}} << "left";
        QTest::newRow("just above over its columns")
            << QRect(10, 230, 600, 20) << Captions{{{10, 205, 290, 20}, "Throttle"}} << "Throttle";
        QTest::newRow("the nearest above")
            << QRect(10, 230, 600, 20) << Captions{{{10, 150, 100, 20}, "far"}, {{10, 205, 100, 20}, "near"}} << "near";
        // Both end 20 pixels above the control, so x 10 wins over x 220 although it is listed
        // second.
        QTest::newRow("two as near above: the one further left")
            << QRect(10, 260, 600, 40) << Captions{{{220, 200, 190, 40}, "right"}, {{10, 200, 190, 40}, "left"}}
            << "left";
        // The gap is 225 pixels here, against the 20 accepted in the row before.
        QTest::newRow("above but too far")
            << QRect(10, 260, 600, 40) << Captions{{{10, 10, 500, 25}, "title"}} << QString();
        QTest::newRow("above but beside its columns")
            << QRect(300, 230, 100, 20) << Captions{{{10, 205, 200, 20}, "other"}} << QString();
        QTest::newRow("right of it") << field << Captions{{{470, 100, 100, 25}, "after"}} << QString();
        QTest::newRow("below it") << field << Captions{{{160, 130, 100, 25}, "below"}} << QString();
        // Starting left of the field is not enough: this caption runs past x 160 into it.
        QTest::newRow("overlapping it") << field << Captions{{{150, 100, 100, 25}, "over"}} << QString();
        // The nearer text is a single space, which must not hide the real caption behind it.
        QTest::newRow("an empty label is passed over")
            << field << Captions{{{80, 100, 60, 25}, " "}, {{10, 100, 60, 25}, "VIN"}} << "VIN";
        QTest::newRow("no labels") << field << Captions{} << QString();
    }
    void pairsTheControlWithTheCaptionBeforeIt()
    {
        QFETCH(QRect, control);
        QFETCH(Captions, captions);
        QFETCH(QString, name);
        // A null and an empty QString compare equal, so either passes where no caption is
        // expected.
        QCOMPARE(NearestCaption::before(control, captions), name);
    }
};

// Rectangles and strings need no GUI application, so this runs without a display.
QTEST_GUILESS_MAIN(TestNearestCaption)
#include "tst_nearestcaption.moc"
