#include "logscope_ui/plotexport.h"

#include "logscope_core/clogscopedoc.h"
#include "logscope_core/derivedchannel.h"
#include "logscope_core/filetexts.h"
#include "logscope_core/linesettings.h"
#include "logscope_core/numberformat.h"
#include "safefile/SafeSave.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

namespace logscope {

namespace {

constexpr int kSmallestSide = 16;
constexpr int kLargestSide = 10000;

} // namespace

std::optional<PlotFormat> plotFormatOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"png")
        return PlotFormat::Png;
    if (suffix == u"svg")
        return PlotFormat::Svg;
    return std::nullopt;
}

std::optional<QSize> parsePlotSize(QStringView text)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,5})[xX]([0-9]{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    const int width = match.capturedView(1).toInt();
    const int height = match.capturedView(2).toInt();
    auto fits = [](int side) { return side >= kSmallestSide && side <= kLargestSide; };
    if (!fits(width) || !fits(height))
        return std::nullopt;
    return QSize(width, height);
}

GraphFrame wholeLogFrame(GraphFrame frame, qint32 sampleCount, int width)
{
    frame.scale = TimeScale::fitting(sampleCount, width);
    frame.scroll = 0;
    frame.pointer.reset();
    frame.selection.reset();
    return frame;
}

QString writePlot(const QString &path, QSize size, const CLogscopeDoc &doc, const LineSettings &lines,
                  const NumberFormat &format, const GraphFrame &frame)
{
    const std::optional<PlotFormat> kind = plotFormatOf(path);
    if (!kind)
        return QStringLiteral("Cannot write %1: a plot is saved as .png or .svg.").arg(quotedPath(path));
    const QRect area(QPoint(0, 0), size);
    safefile::SafeSave save(path);
    QString encodingFailure;
    if (save.open()) {
        GraphPainter graph;
        if (*kind == PlotFormat::Png) {
            QImage image(size, QImage::Format_RGB32);
            {
                QPainter painter(&image);
                graph.paint(painter, area, doc, lines, format, frame);
            }
            if (!image.save(&save.device(), "PNG") && !save.failure())
                encodingFailure = QStringLiteral("the picture could not be encoded");
        } else {
            QSvgGenerator svg;
            svg.setOutputDevice(&save.device());
            svg.setSize(size);
            svg.setViewBox(area);
            svg.setTitle(QStringLiteral("Logscope plot"));
            QPainter painter(&svg);
            graph.paint(painter, area, doc, lines, format, frame);
        }
        if (encodingFailure.isEmpty())
            save.commit();
    }
    if (const auto &failed = save.failure())
        return saveFailureText(*failed, path);
    if (!encodingFailure.isEmpty())
        return QStringLiteral("Cannot write %1: %2.").arg(quotedPath(path), encodingFailure);
    return {};
}

QString plotLogFile(const QString &logPath, const QString &plotPath, QSize size,
                    std::span<const DerivedDefinition> derived)
{
    if (!plotFormatOf(plotPath))
        return QStringLiteral("Cannot write %1: a plot is saved as .png or .svg.").arg(quotedPath(plotPath));
    LogReadResult read = readLogFile(logPath);
    if (!read.ok)
        return read.error;
    if (read.log.samples.empty())
        return QStringLiteral("\"%1\" holds no whole record; nothing was drawn.")
            .arg(QFileInfo(logPath).absoluteFilePath());
    CLogscopeDoc doc;
    doc.adopt(std::move(read.log), logPath);
    for (const DerivedDefinition &definition : derived)
        if (const auto refusal = doc.addDerived(definition))
            return QStringLiteral("Derived channel \"%1\": %2.").arg(definition.name, *refusal);
    const LineSettings lines;
    const NumberFormat format;
    GraphFrame frame;
    frame.showCursors = false;
    frame.legendValues = false; // values at a cursor mean nothing without one
    return writePlot(plotPath, size, doc, lines, format, wholeLogFrame(frame, doc.sampleCount(), size.width()));
}

} // namespace logscope
