#include "logscope_ui/graphpainter.h"

#include "graph/columnfill.h"
#include "graph/valueaxis.h"
#include "logscope_core/clogscopedoc.h"
#include "logscope_core/legend.h"
#include "logscope_core/linesettings.h"
#include "logscope_core/numberformat.h"
#include "logscope_core/valuestext.h"
#include "logscope_ui/dialogunits.h"
#include "logscope_ui/graphdecorations.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace logscope {

namespace {

const QColor kLaneLineColour(40, 40, 64);
const QColor kPointerColour(96, 96, 96);
const QColor kSelectionColour(255, 255, 255, 48);
constexpr int kTickLength = 5;
constexpr int kTickSpacing = 24;

int visibleCount(const LineSettings &lines)
{
    int count = 0;
    for (int k = 0; k < kChannelCount; ++k)
        count += lines.isVisible(k) ? 1 : 0;
    return count;
}

} // namespace

Band channelBand(const LineSettings &lines, int channel, int height, bool lanes)
{
    if (!lanes)
        return {0, height - kGraphBandMargin};
    const int count = std::max(visibleCount(lines), 1);
    int lane = 0;
    for (int k = 0; k < channel; ++k)
        lane += lines.isVisible(k) ? 1 : 0;
    const int top = lane * height / count;
    const int bottom = (lane + 1) * height / count;
    return {top + kLaneGap / 2, std::max(bottom - top - kLaneGap, 1)};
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
    std::vector<LegendEntry> entries = legendEntries(doc.sample(frame.cursors.main), lines, format);
    if (!frame.legendValues)
        for (LegendEntry &entry : entries)
            entry.value.clear();
    return LegendBox(std::move(entries), {}, area);
}

void GraphPainter::paint(QPainter &painter, const QRect &area, const CLogscopeDoc &doc, const LineSettings &lines,
                         const NumberFormat &format, const GraphFrame &frame)
{
    painter.fillRect(area, Qt::black);
    if (frame.timeAxis) {
        drawTimeGrid(painter, area, frame.scale, frame.scroll);
        drawTimeLabels(painter, area, frame.scale, frame.scroll);
    }
    if (frame.lanes) {
        painter.setPen(kLaneLineColour);
        for (int k = 0; k < kChannelCount; ++k) {
            if (!lines.isVisible(k))
                continue;
            const Band band = channelBand(lines, k, area.height(), true);
            const int below = area.top() + band.top + band.height + kLaneGap / 2;
            if (below < area.bottom())
                painter.drawLine(area.left(), below, area.right(), below);
            paintValueAxis(painter, area, lines, k, band, format);
        }
    } else if (frame.axisChannel && lines.isVisible(*frame.axisChannel)) {
        paintValueAxis(painter, area, lines, *frame.axisChannel,
                       channelBand(lines, *frame.axisChannel, area.height(), false), format);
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

    if (doc.sampleCount() == 0)
        return;
    paintCurves(painter, area, doc, lines, frame);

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
        const qint64 sample = sampleAt(frame, at.x() - area.left(), doc.sampleCount());
        LegendBox(legendEntries(doc.sample(qint32(sample)), lines, format), QString::fromLatin1(clockText(sample)),
                  area, at)
            .draw(painter);
    }
}

void GraphPainter::paintCurves(QPainter &painter, const QRect &area, const CLogscopeDoc &doc, const LineSettings &lines,
                               const GraphFrame &frame)
{
    const TimeScale &scale = frame.scale;
    const int height = area.height();
    // Every lane has the same height, so one computation serves all channels.
    const int bandHeight = channelBand(lines, 0, height, frame.lanes).height;
    const qint32 count = doc.sampleCount();
    if (!scale.isCompressed()) {
        // Only the samples in the visible columns, and one more on each side, so a
        // repaint costs the same however long the log is.
        const int step = scale.pixels();
        const qint32 first = qint32(std::max<qint64>(frame.scroll / step - 1, 0));
        const qint32 last = qint32(std::min<qint64>((frame.scroll + area.width()) / step + 1, count - 1));
        if (last < first)
            return;
        m_points.compute(doc.samples(), first, last - first + 1, lines, step, bandHeight);
    } else {
        m_envelope.compute(doc, frame.scroll, area.width(), scale.samples(), lines, bandHeight);
    }
    // On a picture in memory the columns are filled directly: zoomed out, every
    // channel's column may span the whole band, and a painter would set each
    // pixel once per channel.
    auto *image = dynamic_cast<QImage *>(painter.device());
    if (scale.isCompressed() && image && image->format() == QImage::Format_RGB32 && painter.transform().isIdentity()
        && !painter.hasClipping()) {
        fillColumns(*image, area, lines, frame.lanes);
        return;
    }
    std::vector<QLine> spans;
    for (int k = 0; k < kChannelCount; ++k) {
        if (!lines.isVisible(k))
            continue;
        const Band band = channelBand(lines, k, height, frame.lanes);
        painter.save();
        if (frame.lanes)
            painter.setClipRect(area.left(), area.top() + band.top - kLaneGap / 2, area.width(),
                                band.height + kLaneGap);
        painter.setPen(QPen(toColor(lines.colour(k)), 1));
        if (!scale.isCompressed()) {
            painter.translate(area.left() - frame.scroll, area.top() + band.top);
            painter.drawPolyline(m_points.channelPoints(k), m_points.count());
        } else {
            const ColumnEnvelope::Span *column = m_envelope.channelSpans(k);
            spans.resize(size_t(m_envelope.columns()));
            for (int c = 0; c < m_envelope.columns(); ++c)
                spans[size_t(c)] = QLine(c, column[c].top, c, column[c].bottom);
            painter.translate(area.left(), area.top() + band.top);
            painter.drawLines(spans.data(), int(spans.size()));
        }
        painter.restore();
    }
}

void GraphPainter::fillColumns(QImage &image, const QRect &area, const LineSettings &lines, bool lanes)
{
    // The last channel drawn lies on top, so the curves go from the last to the first.
    const QRect target = area.intersected(image.rect());
    const int columns = std::min(m_envelope.columns(), target.width() - (target.left() - area.left()));
    if (target.height() <= 0 || columns <= 0)
        return;
    std::vector<graph::ColumnCurve> curves;
    for (int k = kChannelCount - 1; k >= 0; --k) {
        if (!lines.isVisible(k))
            continue;
        const Band band = channelBand(lines, k, area.height(), lanes);
        const int top = area.top() + band.top;
        const int first = lanes ? std::max(top - kLaneGap / 2, target.top()) : target.top();
        const int last = lanes ? std::min(top + band.height + kLaneGap / 2 - 1, target.bottom()) : target.bottom();
        curves.push_back({m_envelope.channelSpans(k), toColor(lines.colour(k)).rgb(), top, first, last});
    }
    graph::fillColumns(image, target.left(), columns, curves);
}

void GraphPainter::paintValueAxis(QPainter &painter, const QRect &area, const LineSettings &lines, int channel,
                                  const Band &band, const NumberFormat &format)
{
    const QFont font = dialogFont();
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(toColor(lines.colour(channel)));
    const std::vector<graph::ValueTick> ticks =
        graph::valueTicks(lines.lowBound(channel), lines.highBound(channel), channelInfo(channel).divisor, band.height,
                          std::max(kTickSpacing, metrics.height()), QString::fromLatin1(format.decimalPoint()));
    for (const graph::ValueTick &tick : ticks) {
        const int y = area.top() + band.top + tick.y;
        if (y < area.top() + band.top - 1 || y > area.top() + band.top + band.height + 1)
            continue;
        painter.drawLine(area.left(), y, area.left() + kTickLength, y);
        painter.drawText(area.left() + kTickLength + 2, y + metrics.ascent() / 2 - 1, tick.text);
    }
}

} // namespace logscope
