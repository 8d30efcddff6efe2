// Straight lines one logical pixel thick, as frames and bevels draw them, come out equally thick wherever they lie,
// at every screen scale: at 150 % a logical pixel covers one device pixel or two by its position.
#include "widgets/kirodraw.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QtMath>

#include <map>

using namespace orbanex;

class TestKiroDraw : public QObject {
    Q_OBJECT

private slots:
    void linesAreEvenAtEveryScale_data();
    void linesAreEvenAtEveryScale();
};

void TestKiroDraw::linesAreEvenAtEveryScale_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("horizontal");
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
        const QByteArray at = " at " + QByteArray::number(ratio);
        QTest::newRow("horizontal" + at) << ratio << true;
        QTest::newRow("vertical" + at) << ratio << false;
    }
}

// Lines at six neighbouring logical places, drawn in both directions: every device
// column of a horizontal line (row of a vertical one) is lit as many pixels thick as
// whole device pixels fit in a logical one, and the lines do not touch.
void TestKiroDraw::linesAreEvenAtEveryScale()
{
    QFETCH(qreal, ratio);
    QFETCH(bool, horizontal);

    QImage image(QSize(40, 40) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        for (int place = 0; place < 6; ++place) {
            const int at = 3 + 3 * place; // 3, 6, 9, 12, 15, 18: odd and even places
            const QPoint from = horizontal ? QPoint(5, at) : QPoint(at, 5);
            const QPoint to = horizontal ? QPoint(30, at) : QPoint(at, 30);
            kiro::drawLineTo(painter, place % 2 ? to : from, place % 2 ? from : to, Qt::white);
        }
    }

    // Per device column across the lines, away from their ends: the lit pixels, in runs.
    std::map<int, QList<int>> runsAcross;
    for (int along = qCeil(6 * ratio); along < qFloor(29 * ratio); ++along) {
        QList<int> runs;
        int run = 0;
        for (int across = 0; across < image.height(); ++across) {
            const QPoint pixel = horizontal ? QPoint(along, across) : QPoint(across, along);
            if (image.pixelColor(pixel) == Qt::white) {
                ++run;
            } else if (run > 0) {
                runs << run;
                run = 0;
            }
        }
        runsAcross[along] = runs;
    }
    const int thickness = qMax(1, int(ratio));
    QVERIFY(!runsAcross.empty());
    for (const auto &[along, runs] : runsAcross)
        QCOMPARE(runs, QList<int>(6, thickness));
}

QTEST_MAIN(TestKiroDraw)
#include "tst_kirodraw.moc"
