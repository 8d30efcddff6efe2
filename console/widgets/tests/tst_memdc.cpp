// CMemDC puts one region's drawing on the target in one piece, at the target's coordinates and over a background fill.
#include "widgets/memdc.h"

#include <QPicture>
#include <QTest>

using namespace orbanex;

// Except where the target must be read while the buffer is still open, the CMemDC lives in an
// inner block: its destructor does the copying, so pixels are compared after the closing brace.
class TestMemDC : public QObject {
    Q_OBJECT

private slots:
    void fillsAndCopiesOnlyItsArea_data();
    void fillsAndCopiesOnlyItsArea();
    void targetUnchangedUntilTheBufferEnds();
    void defaultAreaIsTheClipBox();
    void highDensityTargetGetsSharpPixels();
    void pictureTargetIsDrawnDirectly();
};

void TestMemDC::fillsAndCopiesOnlyItsArea_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("dot");

    // The offset row would catch coordinates counted from the area's own corner: its area covers x
    // 30 to 54 and y 12 to 19, and the dot at (40, 15) must land at exactly that target pixel. In
    // the last row the area ends at 5 + 10 - 1 = 14, so a copy one pixel short would lose the dot.
    QTest::newRow("at origin") << QRect(0, 0, 20, 10) << QPoint(3, 4);
    QTest::newRow("offset area, drawing in target coordinates") << QRect(30, 12, 25, 8) << QPoint(40, 15);
    QTest::newRow("dot on the area's last pixel") << QRect(5, 5, 10, 10) << QPoint(14, 14);
}

void TestMemDC::fillsAndCopiesOnlyItsArea()
{
    QFETCH(QRect, area);
    QFETCH(QPoint, dot);

    QImage target(64, 32, QImage::Format_RGB32);
    target.fill(Qt::red);
    {
        // Declared before the CMemDC and so destroyed after it: the painter must still be active
        // when the buffer is copied out.
        QPainter screen(&target);
        CMemDC dc(screen, area, Qt::blue);
        dc.fillRect(QRect(dot, QSize(1, 1)), Qt::green);
        // Drawing outside the area is lost, not put on the target.
        dc.fillRect(area.translated(area.width(), 0), Qt::yellow);
    }
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            const QPoint p(x, y);
            // The dot is tested first because it also lies inside the area. Red everywhere else
            // shows that the copy spilled nothing, the yellow fill included.
            const QColor expected = p == dot ? Qt::green : area.contains(p) ? Qt::blue : Qt::red;
            if (target.pixelColor(p) != expected)
                QFAIL(
                    qPrintable(QStringLiteral("pixel (%1, %2) is %3").arg(x).arg(y).arg(target.pixelColor(p).name())));
        }
    }
}

void TestMemDC::targetUnchangedUntilTheBufferEnds()
{
    QImage target(20, 20, QImage::Format_RGB32);
    target.fill(Qt::red);
    QPainter screen(&target);
    {
        CMemDC dc(screen, QRect(0, 0, 20, 20), Qt::blue);
        dc.fillRect(QRect(2, 2, 5, 5), Qt::green);
        // One pixel that was drawn and one that only has the background: neither the fill nor the
        // drawing may get through early.
        QCOMPARE(target.pixelColor(3, 3), QColor(Qt::red));
        QCOMPARE(target.pixelColor(15, 15), QColor(Qt::red));
    }
    QCOMPARE(target.pixelColor(3, 3), QColor(Qt::green));
    QCOMPARE(target.pixelColor(15, 15), QColor(Qt::blue));
}

void TestMemDC::defaultAreaIsTheClipBox()
{
    QImage target(40, 40, QImage::Format_RGB32);
    target.fill(Qt::red);
    {
        QPainter screen(&target);
        screen.setClipRect(QRect(10, 10, 8, 6));
        // A null rectangle asks for the painter's clip box, here x 10 to 17 and y 10 to 15. The
        // pixels checked below are its two opposite corners and one neighbour outside each side
        // edge.
        CMemDC dc(screen, QRect(), Qt::blue);
        QCOMPARE(dc.area(), QRect(10, 10, 8, 6));
    }
    QCOMPARE(target.pixelColor(10, 10), QColor(Qt::blue));
    QCOMPARE(target.pixelColor(17, 15), QColor(Qt::blue));
    QCOMPARE(target.pixelColor(18, 15), QColor(Qt::red));
    QCOMPARE(target.pixelColor(9, 10), QColor(Qt::red));
}

void TestMemDC::highDensityTargetGetsSharpPixels()
{
    QImage target(80, 80, QImage::Format_RGB32);
    // With ratio 2 the 80 device pixels span 40 logical ones, so the logical pixel (10, 10) fills
    // device pixels 20 and 21 both ways. A buffer made at ratio 1 would have to be scaled up.
    target.setDevicePixelRatio(2.0);
    target.fill(Qt::black);
    {
        QPainter screen(&target);
        CMemDC dc(screen, QRect(5, 5, 20, 20), Qt::black);
        dc.fillRect(QRect(10, 10, 1, 1), Qt::white);
    }
    // One logical pixel covers exactly 2 x 2 device pixels, nothing blurred.
    for (int y = 18; y < 24; ++y) {
        // The scan takes in two device pixels around the dot on every side, where smoothing would
        // leave grey.
        for (int x = 18; x < 24; ++x) {
            const bool inside = x >= 20 && x < 22 && y >= 20 && y < 22;
            QCOMPARE(target.pixelColor(x, y), inside ? QColor(Qt::white) : QColor(Qt::black));
        }
    }
}

void TestMemDC::pictureTargetIsDrawnDirectly()
{
    QPicture picture;
    {
        QPainter recorder(&picture);
        CMemDC dc(recorder, QRect(4, 4, 10, 10), Qt::blue);
        // A picture records paint commands and has no pixels to copy into, so the CMemDC passes
        // drawing straight on.
        QVERIFY(!dc.toMemory());
        dc.fillRect(QRect(6, 6, 2, 2), Qt::green);
    }
    // The recording can only be checked by replaying it onto an image; (2, 2) lies outside the
    // area and must keep the red.
    QImage replay(20, 20, QImage::Format_RGB32);
    replay.fill(Qt::red);
    {
        QPainter painter(&replay);
        painter.drawPicture(0, 0, picture);
    }
    QCOMPARE(replay.pixelColor(6, 6), QColor(Qt::green));
    QCOMPARE(replay.pixelColor(4, 4), QColor(Qt::blue));
    QCOMPARE(replay.pixelColor(2, 2), QColor(Qt::red));
}

QTEST_MAIN(TestMemDC)
#include "tst_memdc.moc"
