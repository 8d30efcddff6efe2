// Protects what the pictures of the graph show at their edges: a curve in lanes stays in its lane in SVG drawings as
// in PNG pictures and on screen, every value-axis label lies whole inside its band (clear of the menu above the
// graph, the time labels below it and the lane borders), and a derived channel leaves a gap where it has no value.
#include "logscope_core/clogscopedoc.h"
#include "logscope_core/linesettings.h"
#include "logscope_core/numberformat.h"
#include "logscope_ui/dialogunits.h"
#include "logscope_ui/graphdecorations.h"
#include "logscope_ui/graphpainter.h"
#include "logscope_ui/plotexport.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

using namespace logscope;

namespace {

constexpr QSize kSize(300, 200);
constexpr QRgb kSentinel = 0xff0a141e;

// Road speed swings between 75 (inside its range 0..150) and `low` every four samples; engine speed sits at 2500.
CLogscopeDoc swingingDoc(int samples, qint16 low = -40)
{
    std::vector<LogSample> log(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        log[size_t(i)].values[0] = (i / 4) % 2 == 0 ? 75 : low;
        log[size_t(i)].values[1] = 2500;
    }
    CLogscopeDoc doc;
    doc.adopt(LoadedLog{std::move(log), {}}, QStringLiteral("swing.fu1"));
    return doc;
}

// Road speed's light blue (64, 128, 255), also where a drawing's smoothing blends it with the black ground:
// engine speed's purple has no green, the grid and lane lines too little blue.
bool roadSpeedLike(QRgb pixel)
{
    return qBlue(pixel) > 80 && qGreen(pixel) * 4 > qBlue(pixel) && qRed(pixel) < qGreen(pixel);
}

bool near(QRgb pixel, QRgb colour, int tolerance)
{
    return std::abs(qRed(pixel) - qRed(colour)) + std::abs(qGreen(pixel) - qGreen(colour))
               + std::abs(qBlue(pixel) - qBlue(colour))
           <= tolerance;
}

// The lowest row holding road speed's colour in columns from..width-1; -1 for none.
int lowestRoadSpeedRow(const QImage &image, int from)
{
    for (int y = image.height() - 1; y >= 0; --y)
        for (int x = from; x < image.width(); ++x)
            if (roadSpeedLike(image.pixel(x, y)))
                return y;
    return -1;
}

QImage pictureOf(const QString &path)
{
    if (path.endsWith(u".png"))
        return QImage(path).convertToFormat(QImage::Format_RGB32);
    QImage image(kSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    QSvgRenderer svg(path);
    QPainter painter(&image);
    svg.render(&painter);
    return image;
}

} // namespace

class TstPlotPictures : public QObject {
    Q_OBJECT

private slots:
    void curvesStayInTheirLanes_data();
    void curvesStayInTheirLanes();
    void axisLabelsStayInsideTheGraph();
    void laneLabelsStayInsideTheirLanes();
    void derivedChannelHasGapsWhereItHasNoValue();
};

void TstPlotPictures::curvesStayInTheirLanes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("wholeLog"); // zoomed out, a column per several samples; else 5 pixels a sample
    QTest::newRow("PNG, zoomed in") << "plot.png" << false;
    QTest::newRow("SVG, zoomed in") << "plot.svg" << false;
    QTest::newRow("PNG, whole log") << "plot.png" << true;
    QTest::newRow("SVG, whole log") << "plot.svg" << true;
}

void TstPlotPictures::curvesStayInTheirLanes()
{
    QFETCH(QString, file);
    QFETCH(bool, wholeLog);
    const CLogscopeDoc doc = swingingDoc(2000);
    const LineSettings lines;
    GraphFrame frame;
    frame.lanes = true;
    frame.legend = false;
    frame.showCursors = false;
    frame.timeAxis = false;
    if (wholeLog)
        frame = wholeLogFrame(frame, doc.sampleCount(), kSize.width());
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    QCOMPARE(writePlot(path, kSize, doc, lines, NumberFormat(), frame), QString());
    const QImage picture = pictureOf(path);

    const Band road = channelBand(lines, 0, kSize.height(), true);
    const int laneEnd = road.top + road.height + kLaneGap / 2;
    // Right of the axis labels, road speed reaches down to its lane's end, where -40 is cut off, and no further.
    const int lowest = lowestRoadSpeedRow(picture, 60);
    QVERIFY2(lowest >= laneEnd - 2 && lowest <= laneEnd,
             qPrintable(QStringLiteral("%1 of %2").arg(lowest).arg(laneEnd)));
}

void TstPlotPictures::axisLabelsStayInsideTheGraph()
{
    // The graph lies between a strip above (where the menu is on screen) and one below; neither may be drawn on.
    const CLogscopeDoc doc = swingingDoc(200, 10); // every value inside the range: only labels could stray
    const LineSettings lines;
    GraphFrame frame;
    frame.legend = false;
    frame.showCursors = false;
    frame.axisChannel = 0;
    QImage image(kSize.width(), kSize.height() + 60, QImage::Format_RGB32);
    image.fill(kSentinel);
    const QRect area(0, 30, kSize.width(), kSize.height());
    {
        QPainter painter(&image);
        GraphPainter().paint(painter, area, doc, lines, NumberFormat(), frame);
    }
    for (int y : {0, 29, area.bottom() + 1, image.height() - 1})
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y), kSentinel);
    for (int y = 0; y < area.top(); ++y)
        for (int x = 0; x < 60; ++x)
            QVERIFY2(image.pixel(x, y) == kSentinel, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    // The lowest label ("0") ends above the time labels along the bottom edge.
    const int timeStrip = area.bottom() - QFontMetrics(dialogFont()).height();
    for (int y = timeStrip + 1; y <= area.bottom(); ++y)
        for (int x = 8; x < 40; ++x)
            QVERIFY2(!near(image.pixel(x, y), qRgb(64, 128, 255), 90),
                     qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
}

void TstPlotPictures::laneLabelsStayInsideTheirLanes()
{
    const CLogscopeDoc doc = swingingDoc(200, 75); // flat lines inside their lanes: only labels could stray
    const LineSettings lines;
    GraphFrame frame;
    frame.lanes = true;
    frame.legend = false;
    frame.showCursors = false;
    frame.timeAxis = false;
    QImage image(kSize, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        GraphPainter().paint(painter, QRect(QPoint(0, 0), kSize), doc, lines, NumberFormat(), frame);
    }
    const Band road = channelBand(lines, 0, kSize.height(), true);
    const Band engine = channelBand(lines, 1, kSize.height(), true);
    auto inside = [](const Band &band, int y) { return y >= band.top && y <= band.top + band.height; };
    // Besides the flat curves, the labels, the ticks and the lane border are all that is drawn at the left edge.
    for (int y = 0; y < kSize.height(); ++y) {
        for (int x = 7; x < 60; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel == Qt::black || pixel == QColor(40, 40, 64) || pixel == kGridColour)
                continue;
            QVERIFY2(inside(road, y) || inside(engine, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
}

void TstPlotPictures::derivedChannelHasGapsWhereItHasNoValue()
{
    // 1 / (road speed - 75): no value on every sample at 75, so the curve shows only over the others.
    CLogscopeDoc doc = swingingDoc(200);
    QVERIFY(!doc.addDerived({QStringLiteral("gap"), {}, -1, 1, QStringLiteral("1 / ({road_speed} - 75)")}));
    LineSettings lines;
    lines.setVisible(0, false);
    lines.setVisible(1, false);
    GraphFrame frame;
    frame.legend = false;
    frame.showCursors = false;
    frame.timeAxis = false;
    QImage image(kSize, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        GraphPainter().paint(painter, QRect(QPoint(0, 0), kSize), doc, lines, NumberFormat(), frame);
    }
    const QRgb colour = toColor(derivedColour(0)).rgb();
    // At 5 pixels a sample, samples 0..3 (x 0..15) have no value, samples 4..7 (x 20..35) do.
    auto columnHas = [&](int x) {
        for (int y = 0; y < kSize.height(); ++y)
            if (image.pixel(x, y) == colour)
                return true;
        return false;
    };
    QVERIFY(!columnHas(8));
    QVERIFY(columnHas(25));
    QVERIFY(!columnHas(48));
    QVERIFY(columnHas(65));
}

QTEST_MAIN(TstPlotPictures)
#include "tst_plotpictures.moc"
