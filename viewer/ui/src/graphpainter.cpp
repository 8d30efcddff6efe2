#include "logscope_ui/graphpainter.h"

#include "logscope_core/clogscopedoc.h"
#include "logscope_core/legend.h"
#include "logscope_core/linesettings.h"
#include "logscope_core/valueaxis.h"
#include "logscope_core/valuestext.h"
#include "logscope_ui/dialogunits.h"
#include "logscope_ui/graphdecorations.h"

#include <QPainter>
#include <QRgb>

#include <algorithm>
#include <array>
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

namespace {

// One pixel column of an RGB32 picture.
struct PictureColumn {
    uchar *top; // the pixel in row 0
    qsizetype stride;

    void fill(int first, int end, QRgb colour) const
    {
        for (uchar *pixel = top + first * stride; first < end; ++first, pixel += stride)
            *reinterpret_cast<QRgb *>(pixel) = colour;
    }
};

// The rows of one picture column already painted by channels drawn later, as
// sorted runs that neither overlap nor touch.
class PaintedRuns {
public:
    // Paints rows from..to of `column` in `colour` where nothing is painted
    // yet, and counts them as painted.
    void paintUnder(const PictureColumn &column, int from, int to, QRgb colour)
    {
        int run = 0;
        while (run < m_count && m_runs[size_t(run)].last < from - 1)
            ++run;
        Rows merged{from, to};
        int next = from; // the first row not yet painted or skipped
        int end = run;
        for (; end < m_count && m_runs[size_t(end)].first <= to + 1; ++end) {
            const Rows &painted = m_runs[size_t(end)];
            if (painted.first > next)
                column.fill(next, painted.first, colour);
            next = std::max(next, painted.last + 1);
            merged.first = std::min(merged.first, painted.first);
            merged.last = std::max(merged.last, painted.last);
        }
        if (next <= to)
            column.fill(next, to + 1, colour);
        // The runs run..end-1 become the one merged run.
        const int removed = end - run;
        if (removed == 0) {
            std::move_backward(m_runs.begin() + run, m_runs.begin() + m_count, m_runs.begin() + m_count + 1);
            ++m_count;
        } else if (removed > 1) {
            std::move(m_runs.begin() + end, m_runs.begin() + m_count, m_runs.begin() + run + 1);
            m_count -= removed - 1;
        }
        m_runs[size_t(run)] = merged;
    }

private:
    struct Rows {
        int first;
        int last;
    };
    std::array<Rows, kChannelCount> m_runs{};
    int m_count = 0;
};

} // namespace

void GraphPainter::fillColumns(QImage &image, const QRect &area, const LineSettings &lines, bool lanes)
{
    // Column by column, the channels are taken from the last drawn, which lies
    // on top, down to the first, and each paints only the rows no later channel
    // has painted. A pixel is written once however many channels cover it, so a
    // zoomed-out view whose every channel spans the whole band costs its
    // pixels, not its pixels times its channels; a painter would set each pixel
    // once per channel. Neighbouring columns share their rows' cache lines.
    const QRect target = area.intersected(image.rect());
    const int columns = std::min(m_envelope.columns(), target.width() - (target.left() - area.left()));
    if (target.height() <= 0 || columns <= 0)
        return;
    struct Channel {
        const ColumnEnvelope::Span *spans;
        QRgb colour;
        int top;   // the band's top row in the picture
        int first; // rows the channel may light, picture rows
        int last;
    };
    std::vector<Channel> channels;
    for (int k = kChannelCount - 1; k >= 0; --k) {
        if (!lines.isVisible(k))
            continue;
        const Band band = channelBand(lines, k, area.height(), lanes);
        const int top = area.top() + band.top;
        const int first = lanes ? std::max(top - kLaneGap / 2, target.top()) : target.top();
        const int last = lanes ? std::min(top + band.height + kLaneGap / 2 - 1, target.bottom()) : target.bottom();
        channels.push_back({m_envelope.channelSpans(k), toColor(lines.colour(k)).rgb(), top, first, last});
    }
    // bits() once: scanLine() on a picture that is not const checks for a shared copy at every call.
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int c = 0; c < columns; ++c) {
        const PictureColumn column{bits + (target.left() + c) * qsizetype(sizeof(QRgb)), stride};
        PaintedRuns painted;
        for (const Channel &channel : channels) {
            const ColumnEnvelope::Span &span = channel.spans[c];
            const int from = std::max(channel.top + span.top, channel.first);
            const int to = std::min(channel.top + span.bottom, channel.last);
            if (from <= to)
                painted.paintUnder(column, from, to, channel.colour);
        }
    }
}

void GraphPainter::paintValueAxis(QPainter &painter, const QRect &area, const LineSettings &lines, int channel,
                                  const Band &band, const NumberFormat &format)
{
    const QFont font = dialogFont();
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(toColor(lines.colour(channel)));
    const std::vector<ValueTick> ticks =
        valueTicks(lines.lowBound(channel), lines.highBound(channel), channelInfo(channel).divisor, band.height,
                   std::max(kTickSpacing, metrics.height()), format);
    for (const ValueTick &tick : ticks) {
        const int y = area.top() + band.top + tick.y;
        if (y < area.top() + band.top - 1 || y > area.top() + band.top + band.height + 1)
            continue;
        painter.drawLine(area.left(), y, area.left() + kTickLength, y);
        painter.drawText(area.left() + kTickLength + 2, y + metrics.ascent() / 2 - 1, tick.text);
    }
}

} // namespace logscope
