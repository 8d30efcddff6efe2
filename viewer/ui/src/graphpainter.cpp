#include "logscope_ui/graphpainter.h"

#include "graph/columnfill.h"
#include "graph/valueaxis.h"
#include "logscope_core/clogscopedoc.h"
#include "logscope_core/derivedchannel.h"
#include "logscope_core/legend.h"
#include "logscope_core/linesettings.h"
#include "logscope_core/numberformat.h"
#include "logscope_core/valuestext.h"
#include "logscope_ui/dialogunits.h"
#include "logscope_ui/graphdecorations.h"

#include <QList>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace logscope {

namespace {

const QColor kLaneLineColour(40, 40, 64);
const QColor kPointerColour(96, 96, 96);
const QColor kSelectionColour(255, 255, 255, 48);
constexpr int kTickLength = 5;
constexpr int kTickSpacing = 24;
constexpr int kMarkerLabelWidth = 200;

int visibleCount(const LineSettings &lines)
{
    int count = 0;
    for (int k = 0; k < kChannelCount; ++k)
        count += lines.isVisible(k) ? 1 : 0;
    return count;
}

// The rows a curve may light, counted from its band's top: in lanes its own
// lane and half the gap around it, else any. The curves are cut here rather
// than by the painter's clip, which an SVG drawing does not keep, so that
// every picture shows what the screen shows.
struct RowLimits {
    double top = -std::numeric_limits<double>::infinity();
    double bottom = std::numeric_limits<double>::infinity();

    static RowLimits of(const Band &band, bool lanes)
    {
        if (!lanes)
            return {};
        const int halfGap = kLaneGap / 2;
        return {-double(halfGap), double(band.height + halfGap - 1)};
    }

    bool holds(double y) const { return y >= top && y <= bottom; }

    // A column's span from row `from` to `to`, cut to the limits; nothing when outside.
    void addSpan(std::vector<QLineF> &spans, int column, double from, double to) const
    {
        const double first = std::max(std::min(from, to), top);
        const double last = std::min(std::max(from, to), bottom);
        if (first <= last)
            spans.emplace_back(column, first, column, last);
    }

    // The polyline through `points`, each segment cut where it leaves the limits.
    void drawPolyline(QPainter &painter, const std::vector<QPointF> &points) const
    {
        std::vector<QPointF> run;
        auto flush = [&] {
            if (run.size() > 1)
                painter.drawPolyline(run.data(), int(run.size()));
            run.clear();
        };
        auto cut = [](QPointF a, QPointF b, double row) {
            const double t = (row - a.y()) / (b.y() - a.y());
            return QPointF(a.x() + t * (b.x() - a.x()), row);
        };
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const QPointF a = points[i];
            const QPointF b = points[i + 1];
            if ((a.y() < top && b.y() < top) || (a.y() > bottom && b.y() > bottom)) {
                flush();
                continue;
            }
            const QPointF from = a.y() < top ? cut(a, b, top) : a.y() > bottom ? cut(a, b, bottom) : a;
            const QPointF to = b.y() < top ? cut(a, b, top) : b.y() > bottom ? cut(a, b, bottom) : b;
            if (run.empty() || run.back() != from) {
                flush();
                run.push_back(from);
            }
            run.push_back(to);
            if (to != b)
                flush();
        }
        flush();
    }
};

Band laneBand(int lane, int count, int height)
{
    const int top = lane * height / count;
    const int bottom = (lane + 1) * height / count;
    return {top + kLaneGap / 2, std::max(bottom - top - kLaneGap, 1)};
}

// The first log's visible derived channels after the log's channels, with
// their values at `position`; with several logs the value stands in the first
// log's column.
void appendDerivedEntries(std::vector<LegendEntry> &entries, const CLogscopeDoc &doc, qint64 position,
                          const NumberFormat &format)
{
    const DerivedChannels &derived = doc.derived();
    const qint32 sample = doc.logCount() > 0 ? doc.sampleAt(0, position).value_or(-1) : -1; // -1: none
    for (int d = 0; d < derived.size(); ++d) {
        const DerivedChannel &channel = derived.at(d);
        if (!channel.visible)
            continue;
        const double value =
            sample >= 0 && size_t(sample) < channel.values.size() ? channel.values[size_t(sample)] : std::nan("");
        LegendEntry entry{derivedColour(d), channel.definition.name, {}};
        entry.values.push_back(derivedValueText(value, channel.definition.unit, format.decimalPoint()));
        entry.values.resize(size_t(std::max(doc.logCount(), 1)));
        entries.push_back(std::move(entry));
    }
}

// The sample of each log at a position on the time axis; with one log or
// none, the log's sample as the cursor has always read it.
// Whether content column x falls on a dash of `dashes` (always without dashes).
bool onDash(const std::vector<int> &dashes, qint64 x)
{
    if (dashes.empty())
        return true;
    int period = 0;
    for (const int length : dashes)
        period += length;
    qint64 phase = x % period;
    for (size_t i = 0; i < dashes.size(); ++i) {
        if (phase < dashes[i])
            return i % 2 == 0;
        phase -= dashes[i];
    }
    return false;
}

std::vector<const LogSample *> samplesAt(const CLogscopeDoc &doc, qint64 position)
{
    if (doc.logCount() <= 1)
        return {&doc.sample(qint32(position))};
    std::vector<const LogSample *> samples;
    for (int n = 0; n < doc.logCount(); ++n) {
        const std::optional<qint32> sample = doc.sampleAt(n, position);
        samples.push_back(sample ? &doc.log(n).sample(*sample) : nullptr);
    }
    return samples;
}

// The legend's value columns: the logs' labels and dashes, or none with a single log.
std::vector<LegendColumn> logColumns(const CLogscopeDoc &doc)
{
    std::vector<LegendColumn> columns;
    if (doc.logCount() > 1)
        for (int n = 0; n < doc.logCount(); ++n)
            columns.push_back({doc.log(n).label(), GraphPainter::logDashes(n)});
    return columns;
}

} // namespace

Band channelBand(const LineSettings &lines, int channel, int height, bool lanes, int derivedLanes)
{
    if (!lanes)
        return {0, height - kGraphBandMargin};
    int lane = 0;
    for (int k = 0; k < channel; ++k)
        lane += lines.isVisible(k) ? 1 : 0;
    return laneBand(lane, std::max(visibleCount(lines) + derivedLanes, 1), height);
}

Band derivedBand(const LineSettings &lines, const DerivedChannels &derived, int index, int height, bool lanes)
{
    if (!lanes)
        return {0, height - kGraphBandMargin};
    int lane = visibleCount(lines);
    for (int d = 0; d < index; ++d)
        lane += derived.at(d).visible ? 1 : 0;
    return laneBand(lane, std::max(visibleCount(lines) + derived.visibleCount(), 1), height);
}

const std::vector<int> &GraphPainter::logDashes(int index)
{
    static const std::vector<std::vector<int>> patterns{{}, {8, 4}, {2, 3}, {10, 3, 2, 3}};
    if (index <= 0)
        return patterns.front();
    return patterns[size_t(1 + (index - 1) % int(patterns.size() - 1))];
}

qint64 GraphPainter::sampleAt(const GraphFrame &frame, int x, qint32 sampleCount)
{
    const TimeScale &scale = frame.scale;
    // Zoomed in, the picture x and the scroll position are divided separately, as a click always has been.
    const qint64 sample =
        scale.isCompressed() ? scale.sampleAt(frame.scroll + x) : x / scale.pixels() + frame.scroll / scale.pixels();
    return std::clamp<qint64>(sample, 0, std::max(sampleCount - 1, 0));
}

LegendBox GraphPainter::legend(const QRect &area, const CLogscopeDoc &doc, const LineSettings &lines,
                               const NumberFormat &format, const GraphFrame &frame)
{
    std::vector<LegendEntry> entries = legendEntries(samplesAt(doc, frame.cursors.main), lines, format);
    appendDerivedEntries(entries, doc, frame.cursors.main, format);
    if (!frame.legendValues)
        for (LegendEntry &entry : entries)
            entry.values.clear();
    return LegendBox(std::move(entries), {}, area, std::nullopt, logColumns(doc));
}

void GraphPainter::paint(QPainter &painter, const QRect &area, const CLogscopeDoc &doc, const LineSettings &lines,
                         const NumberFormat &format, const GraphFrame &frame)
{
    painter.fillRect(area, Qt::black);
    if (frame.timeAxis) {
        drawTimeGrid(painter, area, frame.scale, frame.scroll);
        drawTimeLabels(painter, area, frame.scale, frame.scroll);
    }
    const DerivedChannels &derived = doc.derived();
    const int derivedLanes = derived.visibleCount();
    // Value labels end above the time labels along the bottom edge.
    const int lowestLabelRow = frame.timeAxis ? area.bottom() - QFontMetrics(dialogFont()).height() : area.bottom();
    if (frame.lanes) {
        auto drawLaneLine = [&](const Band &band) {
            const int below = area.top() + band.top + band.height + kLaneGap / 2;
            painter.setPen(kLaneLineColour);
            if (below < area.bottom())
                painter.drawLine(area.left(), below, area.right(), below);
        };
        for (int k = 0; k < kChannelCount; ++k) {
            if (!lines.isVisible(k))
                continue;
            const Band band = channelBand(lines, k, area.height(), true, derivedLanes);
            drawLaneLine(band);
            paintValueAxis(painter, area, lines, k, band, lowestLabelRow, format);
        }
        for (int d = 0; d < derived.size(); ++d) {
            if (!derived.at(d).visible)
                continue;
            const Band band = derivedBand(lines, derived, d, area.height(), true);
            drawLaneLine(band);
            paintDerivedAxis(painter, area, derived.at(d), toColor(derivedColour(d)), band, lowestLabelRow, format);
        }
    } else if (frame.axisChannel && lines.isVisible(*frame.axisChannel)) {
        paintValueAxis(painter, area, lines, *frame.axisChannel,
                       channelBand(lines, *frame.axisChannel, area.height(), false), lowestLabelRow, format);
    }

    // The cursors go first so that the curves cover them where they cross; the
    // main one wider and brighter than the grid and the second cursor.
    auto drawCursor = [&](qint32 sample, const QColor &colour, int width) {
        const qint64 x = frame.scale.xOf(sample) - frame.scroll;
        if (x >= 0 && x < area.width())
            painter.fillRect(area.left() + int(x), area.top() + 1, width, area.height() - 1, colour);
    };
    if (frame.showCursors) {
        if (frame.cursors.second)
            drawCursor(*frame.cursors.second, kSecondCursorColour, 1);
        drawCursor(frame.cursors.main, kCursorColour, kCursorWidth);
    }

    if (doc.timelineLength() == 0)
        return;
    // On a picture in memory the columns are filled directly: zoomed out, every
    // channel's column may span the whole band, and a painter would set each
    // pixel once per channel.
    auto *image = dynamic_cast<QImage *>(painter.device());
    if (frame.scale.isCompressed() && image && image->format() == QImage::Format_RGB32
        && painter.transform().isIdentity() && !painter.hasClipping())
        fillLogs(*image, area, doc, lines, frame);
    else
        for (int log = 0; log < doc.logCount(); ++log)
            paintCurves(painter, area, doc, log, lines, frame);
    paintDerived(painter, area, doc, lines, frame);

    paintMarkers(painter, area, frame);

    if (frame.selection) {
        const auto [from, to] = *frame.selection;
        painter.fillRect(QRect(QPoint(area.left() + std::min(from, to), area.top()),
                               QPoint(area.left() + std::max(from, to), area.bottom())),
                         kSelectionColour);
    }
    if (frame.legend)
        legend(area, doc, lines, format, frame).draw(painter);
    if (frame.pointer && area.contains(*frame.pointer)) {
        const QPoint at = *frame.pointer;
        painter.setPen(QPen(kPointerColour, 1, Qt::DotLine));
        painter.drawLine(at.x(), area.top(), at.x(), area.bottom());
        const qint64 position = sampleAt(frame, at.x() - area.left(), doc.timelineLength());
        std::vector<LegendEntry> entries = legendEntries(samplesAt(doc, position), lines, format);
        appendDerivedEntries(entries, doc, position, format);
        LegendBox(std::move(entries), QString::fromLatin1(clockText(position)), area, at, logColumns(doc))
            .draw(painter);
    }
}

int GraphPainter::computeEnvelope(const QRect &area, const CLogscopeDoc &doc, int log, const LineSettings &lines,
                                  const GraphFrame &frame)
{
    const TimeScale &scale = frame.scale;
    // Zoomed out, the log keeps its own columns, each on its pyramid's blocks,
    // and they are placed at the view's column where the log's first one falls.
    const qint64 startColumn = doc.positionOf(log, 0) / scale.samples();
    const qint64 firstColumn = frame.scroll - startColumn;
    const int left = int(std::clamp<qint64>(-firstColumn, 0, area.width()));
    // Every lane has the same height, so one computation serves all channels.
    const int bandHeight = channelBand(lines, 0, area.height(), frame.lanes, doc.derived().visibleCount()).height;
    m_envelopes.resize(size_t(doc.logCount()));
    m_envelopes[size_t(log)].compute(doc.log(log), std::max<qint64>(firstColumn, 0), area.width() - left,
                                     scale.samples(), lines, bandHeight);
    return left;
}

void GraphPainter::paintCurves(QPainter &painter, const QRect &area, const CLogscopeDoc &doc, int log,
                               const LineSettings &lines, const GraphFrame &frame)
{
    const TimeScale &scale = frame.scale;
    const int height = area.height();
    const OpenedLog &shown = doc.log(log);
    // Where the log's first sample lies on the time axis.
    const qint64 start = doc.positionOf(log, 0);
    const std::vector<int> &dashes = logDashes(log);
    const int derivedLanes = doc.derived().visibleCount();
    int left = 0;
    if (!scale.isCompressed()) {
        // Only the samples in the visible columns, and one more on each side, so a
        // repaint costs the same however long the log is.
        const int step = scale.pixels();
        const qint32 first = qint32(std::max<qint64>(frame.scroll / step - 1 - start, 0));
        const qint32 last =
            qint32(std::min<qint64>((frame.scroll + area.width()) / step + 1 - start, shown.sampleCount() - 1));
        if (last < first)
            return;
        m_points.compute(shown.samples(), first, last - first + 1, lines, step,
                         channelBand(lines, 0, height, frame.lanes, derivedLanes).height);
    } else {
        left = computeEnvelope(area, doc, log, lines, frame);
    }
    const ColumnEnvelope *envelope = scale.isCompressed() ? &m_envelopes[size_t(log)] : nullptr;
    std::vector<QLineF> spans;
    for (int k = 0; k < kChannelCount; ++k) {
        if (!lines.isVisible(k))
            continue;
        const Band band = channelBand(lines, k, height, frame.lanes, derivedLanes);
        const RowLimits limits = RowLimits::of(band, frame.lanes);
        painter.save();
        QPen pen(toColor(lines.colour(k)), 1);
        if (!dashes.empty())
            pen.setDashPattern(QList<qreal>(dashes.begin(), dashes.end()));
        painter.setPen(pen);
        if (!scale.isCompressed()) {
            painter.translate(area.left() - frame.scroll + start * scale.pixels(), area.top() + band.top);
            const QPoint *points = m_points.channelPoints(k);
            limits.drawPolyline(painter, std::vector<QPointF>(points, points + m_points.count()));
        } else {
            const ColumnEnvelope::Span *column = envelope->channelSpans(k);
            spans.clear();
            for (int c = 0; c < envelope->columns(); ++c)
                if (onDash(dashes, frame.scroll + left + c))
                    limits.addSpan(spans, c, column[c].top, column[c].bottom);
            painter.translate(area.left() + left, area.top() + band.top);
            painter.drawLines(spans.data(), int(spans.size()));
        }
        painter.restore();
    }
}

void GraphPainter::fillLogs(QImage &image, const QRect &area, const CLogscopeDoc &doc, const LineSettings &lines,
                            const GraphFrame &frame)
{
    // All logs' channels go to the picture in one pass, the last log's last
    // channel on top, so each pixel is written once however many logs and
    // channels cover it.
    const QRect target = area.intersected(image.rect());
    const int width = target.width() - (target.left() - area.left());
    if (target.height() <= 0 || width <= 0)
        return;
    // A lone, solid log is filled from its own columns; the others are laid on
    // the picture's columns, with no span where they have no sample or a gap
    // of their dashes.
    const bool asComputed = doc.logCount() == 1;
    m_laidSpans.clear();
    m_laidSpans.reserve(size_t(doc.logCount()) * kChannelCount);
    std::vector<graph::ColumnCurve> curves;
    int columns = asComputed ? 0 : width;
    for (int log = doc.logCount() - 1; log >= 0; --log) {
        const int left = computeEnvelope(area, doc, log, lines, frame);
        const ColumnEnvelope &envelope = m_envelopes[size_t(log)];
        const std::vector<int> &dashes = logDashes(log);
        if (asComputed)
            columns = std::min(envelope.columns(), width);
        for (int k = kChannelCount - 1; k >= 0; --k) {
            if (!lines.isVisible(k))
                continue;
            const Band band = channelBand(lines, k, area.height(), frame.lanes, doc.derived().visibleCount());
            const int top = area.top() + band.top;
            const int first = frame.lanes ? std::max(top - kLaneGap / 2, target.top()) : target.top();
            const int last =
                frame.lanes ? std::min(top + band.height + kLaneGap / 2 - 1, target.bottom()) : target.bottom();
            const ColumnEnvelope::Span *spans = envelope.channelSpans(k);
            if (!asComputed) {
                std::vector<ColumnEnvelope::Span> &laid =
                    m_laidSpans.emplace_back(size_t(width), ColumnEnvelope::Span{1, 0});
                for (int c = 0; c < envelope.columns() && left + c < width; ++c)
                    if (onDash(dashes, frame.scroll + left + c))
                        laid[size_t(left + c)] = spans[c];
                spans = laid.data();
            }
            curves.push_back({spans, toColor(lines.colour(k)).rgb(), top, first, last});
        }
    }
    graph::fillColumns(image, target.left(), columns, curves);
}

void GraphPainter::paintMarkers(QPainter &painter, const QRect &area, const GraphFrame &frame)
{
    if (frame.markers.empty())
        return;
    const QFont font = dialogFont();
    const QFontMetrics metrics(font);
    painter.save();
    painter.setFont(font);
    // Labels go down a row where the one before would overlap them.
    int previousRight = std::numeric_limits<int>::min();
    int row = 0;
    for (const Marker &marker : frame.markers) {
        const qint64 x = frame.scale.xOf(marker.position) - frame.scroll;
        if (x < 0 || x >= area.width())
            continue;
        const int left = area.left() + int(x);
        painter.setPen(QPen(kMarkerColour, 1, Qt::DashLine));
        painter.drawLine(left, area.top(), left, area.bottom());
        const QString note = metrics.elidedText(marker.note, Qt::ElideRight, kMarkerLabelWidth);
        const QRect label(left + 2, 0, metrics.horizontalAdvance(note) + 6, metrics.height() + 2);
        row = label.left() <= previousRight ? (row + 1) % 3 : 0;
        previousRight = label.right();
        const QRect placed = label.translated(0, area.top() + 2 + row * label.height());
        painter.fillRect(placed, QColor(0, 0, 0, 208));
        painter.setPen(kMarkerColour);
        painter.drawText(placed, Qt::AlignCenter, note);
    }
    painter.restore();
}

namespace {

// The row of `value` in a band spanning `range`, kept within what a painter
// can draw so that a value far outside the range still lands off the band.
double derivedY(double value, const DerivedRange &range, int bandHeight)
{
    const double y = (range.high - value) / (range.high - range.low) * bandHeight;
    return std::clamp(y, -1e6, 1e6);
}

} // namespace

void GraphPainter::paintDerived(QPainter &painter, const QRect &area, const CLogscopeDoc &doc,
                                const LineSettings &lines, const GraphFrame &frame)
{
    const DerivedChannels &derived = doc.derived();
    const TimeScale &scale = frame.scale;
    const qint64 count = doc.sampleCount();
    if (doc.logCount() == 0)
        return;
    // The first log's derived channels, where that log lies on the time axis.
    const qint64 start = doc.positionOf(0, 0);
    std::vector<QPointF> stretch;
    std::vector<QLineF> spans;
    for (int d = 0; d < derived.size(); ++d) {
        const DerivedChannel &channel = derived.at(d);
        if (!channel.visible || qint64(channel.values.size()) < count)
            continue;
        const Band band = derivedBand(lines, derived, d, area.height(), frame.lanes);
        const RowLimits limits = RowLimits::of(band, frame.lanes);
        painter.save();
        painter.setPen(QPen(toColor(derivedColour(d)), 1));
        painter.translate(area.left(), area.top() + band.top);
        const float *values = channel.values.data();
        if (!scale.isCompressed()) {
            // A polyline through each stretch of samples with a value; a sample
            // without one leaves a gap, and a lone value shows as a point.
            const qint64 first = std::max<qint64>(scale.sampleAt(frame.scroll) - 1 - start, 0);
            const qint64 last = std::min<qint64>(scale.sampleAt(frame.scroll + area.width()) + 1 - start, count - 1);
            auto flush = [&] {
                if (stretch.size() == 1 && limits.holds(stretch.front().y()))
                    painter.drawPoint(stretch.front());
                else if (stretch.size() > 1)
                    limits.drawPolyline(painter, stretch);
                stretch.clear();
            };
            for (qint64 i = first; i <= last; ++i) {
                if (!hasValue(values[i])) {
                    flush();
                    continue;
                }
                stretch.emplace_back(double(scale.xOf(start + i) - frame.scroll),
                                     derivedY(values[i], channel.range, band.height));
            }
            flush();
        } else {
            // Each column shows the span of the values its samples hold.
            spans.clear();
            for (int c = 0; c < area.width(); ++c) {
                const qint64 from = std::max<qint64>(scale.sampleAt(frame.scroll + c) - start, 0);
                const qint64 to = std::min(scale.sampleAt(frame.scroll + c + 1) - start, count);
                float low = std::numeric_limits<float>::infinity();
                float high = -low;
                for (qint64 i = from; i < to; ++i) {
                    if (hasValue(values[i])) {
                        low = std::min(low, values[i]);
                        high = std::max(high, values[i]);
                    }
                }
                if (low <= high)
                    limits.addSpan(spans, c, derivedY(high, channel.range, band.height),
                                   derivedY(low, channel.range, band.height));
            }
            painter.drawLines(spans.data(), int(spans.size()));
        }
        painter.restore();
    }
}

void GraphPainter::paintDerivedAxis(QPainter &painter, const QRect &area, const DerivedChannel &channel, QColor colour,
                                    const Band &band, int lowestRow, const NumberFormat &format)
{
    // The ticks are found as for a log channel whose raw steps are thousandths.
    constexpr int kThousandths = 1000;
    auto raw = [](double value) { return qint32(std::clamp(std::round(value * kThousandths), -2.0e9, 2.0e9)); };
    const QFontMetrics metrics(dialogFont());
    drawAxisTicks(painter, area,
                  graph::valueTicks(raw(channel.range.low), raw(channel.range.high), kThousandths, band.height,
                                    std::max(kTickSpacing, metrics.height()),
                                    QString::fromLatin1(format.decimalPoint())),
                  colour, band, lowestRow);
}

void GraphPainter::paintValueAxis(QPainter &painter, const QRect &area, const LineSettings &lines, int channel,
                                  const Band &band, int lowestRow, const NumberFormat &format)
{
    const QFontMetrics metrics(dialogFont());
    drawAxisTicks(painter, area,
                  graph::valueTicks(lines.lowBound(channel), lines.highBound(channel), channelInfo(channel).divisor,
                                    band.height, std::max(kTickSpacing, metrics.height()),
                                    QString::fromLatin1(format.decimalPoint())),
                  toColor(lines.colour(channel)), band, lowestRow);
}

void GraphPainter::drawAxisTicks(QPainter &painter, const QRect &area, const std::vector<graph::ValueTick> &ticks,
                                 QColor colour, const Band &band, int lowestRow)
{
    const QFont font = dialogFont();
    const QFontMetrics metrics(font);
    painter.setFont(font);
    const int top = area.top() + band.top;
    const int bottom = std::min(top + band.height, lowestRow);
    // Each label stays whole inside its band, clear of a lane's border, the
    // menu above the graph and the time labels below it, in a shade of the
    // channel's colour that reads on black.
    const bool labelsFit = bottom - top >= metrics.height();
    const QColor text =
        toColor(readableOnBlack(Rgb{quint8(colour.red()), quint8(colour.green()), quint8(colour.blue())}));
    for (const graph::ValueTick &tick : ticks) {
        const int y = top + tick.y;
        if (y < top - 1 || y > top + band.height + 1)
            continue;
        painter.setPen(colour);
        painter.drawLine(area.left(), y, area.left() + kTickLength, y);
        if (!labelsFit)
            continue;
        const int baseline =
            std::clamp(y + metrics.ascent() / 2 - 1, top + metrics.ascent(), bottom - metrics.descent() - 1);
        painter.setPen(text);
        painter.drawText(area.left() + kTickLength + 2, baseline, tick.text);
    }
}

} // namespace logscope
