/*
 * Renders a graph of logs off screen and saves it as a PNG or SVG file. The plotting entry point
 * settles the output format, session and channel choice, loads the logs into a document of its
 * own, then builds a frame without cursors that spans the whole timeline. The writer hands that
 * frame to the same GraphPainter for either format, so only the paint device differs. Errors
 * travel back as text, and an empty text means the plot was written.
 */
#include "logscope_ui/plotexport.h"

#include "logscope_core/channellist.h"
#include "logscope_core/clogscopedoc.h"
#include "logscope_core/derivedchannel.h"
#include "logscope_core/filetexts.h"
#include "logscope_core/linesettings.h"
#include "logscope_core/numberformat.h"
#include "logscope_core/sessionfile.h"
#include "safefile/SafeSave.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

namespace logscope {

namespace {

// Both limits are inclusive and hold for each side separately: 16x10000 is accepted, 15x600 is
// not.
constexpr int kSmallestSide = 16;
constexpr int kLargestSide = 10000;

} // namespace

// Only the part after the last dot counts, in any case: "run.PNG" gives Png, while "run.svg.bak"
// gives no format.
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
    // The anchors refuse signs, spaces and trailing text, and five digits at most keep toInt()
    // from overflowing. "99999x600" therefore matches here and is turned down by the range check
    // below.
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

// Pointer and selection are pixel positions in the view the frame came from, so they are dropped
// once scale and scroll change. The frame is taken by value, leaving the caller's own untouched.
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
            // With RGB32, GraphPainter::paint can fill the columns of a zoomed-out graph directly
            // instead of drawing through the painter. The image starts uninitialised, which is
            // fine because paint first fills the whole area black.
            QImage image(size, QImage::Format_RGB32);
            {
                QPainter painter(&image);
                graph.paint(painter, area, doc, lines, format, frame);
            }
            // A failure of the save itself takes precedence, so the encoding text is set only when
            // the device reports nothing.
            if (!image.save(&save.device(), "PNG") && !save.failure())
                encodingFailure = QStringLiteral("the picture could not be encoded");
        } else {
            QSvgGenerator svg;
            svg.setOutputDevice(&save.device());
            svg.setSize(size);
            svg.setViewBox(area);
            svg.setTitle(QStringLiteral("Logscope plot"));
            // Declared after the generator, the painter is destroyed first, which finishes the SVG
            // document on the device before commit() is reached.
            QPainter painter(&svg);
            graph.paint(painter, area, doc, lines, format, frame);
        }
        if (encodingFailure.isEmpty())
            save.commit();
    }
    // Read after the commit, so that a failure there is reported too.
    if (const auto &failed = save.failure())
        return saveFailureText(*failed, path);
    if (!encodingFailure.isEmpty())
        return QStringLiteral("Cannot write %1: %2.").arg(quotedPath(path), encodingFailure);
    return {};
}

PlotResult plotLogFiles(const PlotRequest &request)
{
    PlotResult result;
    // Checked before anything is read, so a wrong suffix is refused without loading long logs.
    if (!plotFormatOf(request.plotPath)) {
        result.failure =
            QStringLiteral("Cannot write %1: a plot is saved as .png or .svg.").arg(quotedPath(request.plotPath));
        return result;
    }
    Session session;
    // The default layout stands only without a session file; a session read below replaces the
    // whole object.
    session.layout = layoutOf(LineSettings(), false);
    if (!request.sessionPath.isEmpty()) {
        const SessionReadResult read = readSessionFile(request.sessionPath);
        if (!read.session) {
            result.failure = read.error;
            return result;
        }
        session = *read.session;
    }
    std::optional<std::array<bool, kChannelCount>> chosen;
    if (!request.channels.isEmpty()) {
        const ChannelListResult list = parseChannelList(request.channels);
        if (!list.chosen) {
            result.failure = QStringLiteral("--channels: %1.").arg(list.error);
            return result;
        }
        chosen = list.chosen;
    }
    CLogscopeDoc doc;
    // Named logs take the place of the session's logs, but its layout and markers still apply.
    if (!request.logs.isEmpty()) {
        // Logs given by name are all needed: any that cannot be drawn ends the plot.
        for (const QString &path : request.logs) {
            LogReadResult read = readLogFile(path);
            if (!read.ok) {
                result.failure = read.error;
                return result;
            }
            if (read.log.samples.empty()) {
                result.failure = QStringLiteral("\"%1\" holds no whole record; nothing was plotted.")
                                     .arg(QFileInfo(path).absoluteFilePath());
                return result;
            }
            doc.add(std::move(read.log), path);
        }
    } else {
        // Logs left out are passed on in the result and do not fail the plot unless the timeline
        // stays empty.
        result.leftOut = openSessionLogs(session, doc);
        if (doc.timelineLength() == 0) {
            result.failure = session.logs.empty() ? QStringLiteral("No log to plot: give one or a session with logs.")
                                                  : QStringLiteral("No log of the session could be plotted.");
            return result;
        }
    }
    // Each log's own derived channels (a session's) come first, then those asked for.
    for (int index = 0; index < doc.logCount() && !request.derived.empty(); ++index) {
        std::vector<DerivedDefinition> derived = doc.log(index).derived().definitions();
        derived.insert(derived.end(), request.derived.begin(), request.derived.end());
        if (const QStringList refusals = doc.setDerived(index, derived); !refusals.isEmpty()) {
            result.failure = refusals.first();
            return result;
        }
    }
    ViewLayout layout = session.layout;
    // The choice replaces the session's visibility in both directions: a channel not listed is
    // hidden even if the session shows it.
    if (chosen)
        for (int k = 0; k < kChannelCount; ++k)
            layout.channels[size_t(k)].visible = (*chosen)[size_t(k)];
    const LineSettings lines = lineSettingsOf(layout);
    const NumberFormat format;
    GraphFrame frame;
    frame.showCursors = false;
    frame.legendValues = false; // values at a cursor mean nothing without one
    frame.lanes = layout.lanes;
    frame.markers = session.markers;
    // The scale is fitted to the same width that writePlot gives the picture; a different one
    // would cut the timeline or leave part of the picture empty.
    result.failure = writePlot(request.plotPath, request.size, doc, lines, format,
                               wholeLogFrame(frame, doc.timelineLength(), request.size.width()));
    return result;
}

} // namespace logscope
