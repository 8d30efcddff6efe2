// Protects the zoomed-out graph drawn straight into a picture in memory: the same pixels as the painter draws from the
// same column spans, later channels over earlier ones, in one band and in lanes, however the channels' spans overlap.
#include "logscope_core/clogscopedoc.h"
#include "logscope_core/linesettings.h"
#include "logscope_core/numberformat.h"
#include "logscope_ui/graphpainter.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

using namespace logscope;

namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 200;
constexpr int kSamples = 6000;

enum class Shape {
    Walks,     // each channel wanders over part of its band: spans overlap in part, some not at all
    Sawtooths, // each column of each channel spans the whole band: every channel covers all the others
    Steps,     // flat stretches and jumps: spans of a single row beside tall ones
};

CLogscopeDoc makeDoc(Shape shape)
{
    QRandomGenerator random(20261216);
    std::vector<LogSample> samples(kSamples);
    std::array<int, kChannelCount> level{};
    for (int k = 0; k < kChannelCount; ++k)
        level[size_t(k)] = random.bounded(30000);
    for (int i = 0; i < kSamples; ++i) {
        for (int k = 0; k < kChannelCount; ++k) {
            int &value = level[size_t(k)];
            switch (shape) {
            case Shape::Walks:
                value = std::clamp(value + random.bounded(-300, 301), 0, 30000);
                break;
            case Shape::Sawtooths:
                value = (i * (7 + k) * 37 + k * 131) % 30000;
                break;
            case Shape::Steps:
                if (random.bounded(200) == 0)
                    value = random.bounded(30000);
                break;
            }
            samples[size_t(i)].values[size_t(k)] = qint16(value);
        }
    }
    CLogscopeDoc doc;
    doc.adopt(LoadedLog{std::move(samples), {}}, QStringLiteral("shapes.fu1"));
    return doc;
}

// Bounds that put each channel's values on its band, so the spans differ from channel to channel.
LineSettings allChannelsShown()
{
    LineSettings lines;
    for (int k = 0; k < kChannelCount; ++k) {
        lines.setVisible(k, true);
        const int factor = channelInfo(k).divisor;
        const QString low = QString::number(-(k * 400) / factor);
        const QString high = QString::number((30000 + k * 600) / factor);
        lines.readBounds(k, low, high);
    }
    return lines;
}

QImage draw(QImage::Format format, const CLogscopeDoc &doc, const LineSettings &lines, const GraphFrame &frame)
{
    QImage image(kWidth, kHeight, format);
    QPainter painter(&image);
    GraphPainter().paint(painter, image.rect(), doc, lines, NumberFormat(), frame);
    painter.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

Q_DECLARE_METATYPE(Shape)

class TstGraphPainter : public QObject {
    Q_OBJECT

private slots:
    void directFillMatchesThePainter_data();
    void directFillMatchesThePainter();
};

void TstGraphPainter::directFillMatchesThePainter_data()
{
    QTest::addColumn<Shape>("shape");
    QTest::addColumn<bool>("lanes");
    QTest::addColumn<qint32>("samplesPerColumn");
    QTest::addColumn<qint64>("scroll");
    QTest::newRow("walks, one band") << Shape::Walks << false << 16 << qint64(0);
    QTest::newRow("walks, lanes") << Shape::Walks << true << 16 << qint64(0);
    QTest::newRow("sawtooths, one band") << Shape::Sawtooths << false << 20 << qint64(0);
    QTest::newRow("sawtooths, lanes") << Shape::Sawtooths << true << 20 << qint64(0);
    QTest::newRow("steps, one band, scrolled") << Shape::Steps << false << 8 << qint64(250);
    QTest::newRow("steps, lanes, past the log's end") << Shape::Steps << true << 64 << qint64(0);
}

void TstGraphPainter::directFillMatchesThePainter()
{
    QFETCH(Shape, shape);
    QFETCH(bool, lanes);
    QFETCH(qint32, samplesPerColumn);
    QFETCH(qint64, scroll);
    const CLogscopeDoc doc = makeDoc(shape);
    const LineSettings lines = allChannelsShown();
    GraphFrame frame;
    frame.scale = TimeScale::samplesPerPixel(samplesPerColumn);
    frame.scroll = scroll;
    frame.lanes = lanes;
    frame.legend = false;
    frame.timeAxis = false;
    frame.showCursors = false;
    // A picture with an alpha channel is drawn through the painter, one line per column and channel.
    const QImage painted = draw(QImage::Format_ARGB32_Premultiplied, doc, lines, frame);
    const QImage filled = draw(QImage::Format_RGB32, doc, lines, frame);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (filled.pixel(x, y) != painted.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("(%1, %2) filled %3, painted %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(filled.pixel(x, y), 8, 16)
                                     .arg(painted.pixel(x, y), 8, 16)));
}

QTEST_MAIN(TstGraphPainter)
#include "tst_graphpainter.moc"
