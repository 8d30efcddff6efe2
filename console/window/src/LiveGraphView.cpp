/*
 * Paints the curves of a live history over a time grid, with a value scale for one chosen curve.
 * The owner sets the displays, the time span and the axis curve, then asks for a repaint. Each
 * paint redraws a kept image at device resolution: the grid first, the curves over it, the value
 * scale last. Positions are worked out in logical pixels and multiplied by the pixel ratio for the
 * curves, which are written into the image directly.
 */
#include "window/LiveGraphView.h"

#include "graph/columnfill.h"
#include "graph/timeaxis.h"
#include "graph/valueaxis.h"
#include "live/LiveHistory.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace orbanex {

namespace {

const QColor kGridColour(48, 48, 48);
const QColor kAxisTextColour(160, 160, 160);
constexpr int kMargin = 6;
constexpr int kLabelGap = 16;
constexpr int kTickLength = 5;
constexpr int kTickSpacing = 24;

} // namespace

// The colours repeat after ten curves, so curve 10 is yellow again like curve 0.
QColor curveColour(size_t index)
{
    // Bright colours that stand apart on black, in an order that keeps neighbours apart.
    static const std::array<QColor, 10> colours{
        QColor(255, 255, 0),   QColor(0, 255, 255),  QColor(255, 96, 96),   QColor(96, 255, 96), QColor(255, 160, 0),
        QColor(160, 160, 255), QColor(255, 96, 255), QColor(255, 255, 255), QColor(0, 192, 128), QColor(192, 128, 64)};
    return colours[index % colours.size()];
}

LiveGraphView::LiveGraphView(const live::LiveHistory &history, QWidget *parent) : QWidget(parent), m_history(history)
{
    // Tells Qt not to clear the background first, which holds because the image drawn in
    // paintEvent covers the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(320, 160);
}

void LiveGraphView::setSpan(qint64 spanMs, qint64 endMs)
{
    // Kept at 1 ms or more because the painting divides by the span.
    m_span = std::max<qint64>(spanMs, 1);
    m_end = endMs;
}

// A fixed range wins even when the curve has no samples yet; without one, a curve that has seen no
// value gives no range. The curve number must be valid in the history, as only the lookup in
// m_displays is checked.
std::optional<std::pair<double, double>> LiveGraphView::drawnRange(size_t curve) const
{
    if (curve < m_displays.size() && m_displays[curve].fixedRange)
        return m_displays[curve].fixedRange;
    const live::LiveCurve &shown = m_history.curves()[curve];
    if (!shown.seenLow || !shown.seenHigh)
        return std::nullopt;
    const double low = *shown.seenLow;
    const double high = *shown.seenHigh;
    // A flat curve sits in the middle of a range one unit (or a tenth of its size) wide.
    const double margin = high > low ? (high - low) * 0.05 : std::max(std::abs(low) * 0.1, 1.0);
    // Seen values 10 to 20 give 9.5 to 20.5, a flat 50 gives 45 to 55 and a flat 3 gives 2 to 4.
    // The ends thus differ, which the division by high - low in paintGraph needs.
    return std::pair(low - margin, high + margin);
}

void LiveGraphView::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    // Counted in device pixels: a width of 321 at ratio 1.25 makes 401 columns. The image is made
    // anew only when this size changes.
    const QSize pixels(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)));
    if (m_image.size() != pixels)
        m_image = QImage(pixels, QImage::Format_RGB32);
    m_image.setDevicePixelRatio(ratio);
    paintGraph(m_image);
    QPainter(this).drawImage(QPoint(0, 0), m_image);
}

void LiveGraphView::paintGraph(QImage &image)
{
    image.fill(Qt::black);
    const qreal ratio = image.devicePixelRatio();
    const int columns = image.width();
    const QFontMetrics metrics(font());
    // Logical rows of the band; the time labels go below it.
    const int bandTop = kMargin;
    // At least one row, so a very low widget still gives a usable band.
    const int bandHeight = std::max(height() - bandTop - metrics.height() - kMargin, 1);
    const qint64 start = m_end - m_span;

    QPainter painter(&image);
    painter.setFont(font());
    // The time grid: seconds on the history's clock, at round clock steps far enough apart for their labels.
    const double pixelsPerSecond = width() * 1000.0 / double(m_span);
    const int labelWidth = metrics.horizontalAdvance(graph::timeLabel(m_end / 1000, 1));
    const qint64 step = graph::timeTickStep((labelWidth + kLabelGap) / pixelsPerSecond);
    // The end of the span lies at the right edge: with a width of 600 and a span of 30 s, a sample
    // 10 s old lands at x 400.
    const auto xOf = [&](qint64 milliseconds) { return width() - double(m_end - milliseconds) * width() / m_span; };
    for (const qint64 tick : graph::timeTicks(start / 1000, m_end / 1000, step)) {
        const int x = int(std::lround(xOf(tick * 1000)));
        painter.setPen(kGridColour);
        painter.drawLine(x, 0, x, bandTop + bandHeight);
        painter.setPen(kAxisTextColour);
        painter.drawText(x + 3, height() - metrics.descent() - 2, graph::timeLabel(tick, step));
    }

    const std::vector<live::LiveCurve> &curves = m_history.curves();
    // Every curve needs a buffer of its own, since the entries in drawn point into these until
    // fillColumns has run.
    m_spans.resize(curves.size());
    std::vector<graph::ColumnCurve> drawn;
    const int top = int(std::lround(bandTop * ratio));
    const int bandRows = int(std::lround(bandHeight * ratio));
    // The first curve lies on top, as the list beside the graph names it first.
    for (size_t i = 0; i < curves.size(); ++i) {
        // A curve the displays don't reach yet counts as visible.
        const bool visible = i >= m_displays.size() || m_displays[i].visible;
        const auto range = drawnRange(i);
        if (!visible || !range)
            continue;
        const auto [low, high] = *range;
        const live::SampleRing &samples = curves[i].samples;
        // One sample before the span, so the line enters from the left edge.
        size_t first = samples.firstFrom(start);
        first -= first > 0 ? 1 : 0;
        m_points.clear();
        // Stopping at m_end leaves out samples that arrived after the view was paused.
        for (size_t s = first; s < samples.size() && samples.at(s).milliseconds <= m_end; ++s) {
            const live::LiveSample &sample = samples.at(s);
            const double column = xOf(sample.milliseconds) * ratio;
            // Rows count down from the top of the band: in a range of 0 to 100 over 200 rows, the
            // value 25 lies at row 150.
            const double row = (high - sample.value) / (high - low) * bandRows;
            m_points.push_back({column, row});
        }
        graph::seriesSpans(m_points, columns, m_spans[i]);
        // The last two numbers reach one device row beyond the band on either side, held inside
        // the image.
        drawn.push_back({m_spans[i].data(), curveColour(i).rgb(), top, std::max(top - 1, 0),
                         std::min(top + bandRows + 1, image.height() - 1)});
    }
    graph::fillColumns(image, 0, columns, drawn);

    // The chosen number is checked again, as the history may have fewer curves by now.
    if (m_axisCurve && *m_axisCurve < curves.size()) {
        if (const auto range = drawnRange(*m_axisCurve)) {
            painter.setPen(curveColour(*m_axisCurve));
            const QString point = QLocale::system().decimalPoint();
            const int spacing = std::max(kTickSpacing, metrics.height());
            for (const graph::ValueTick &tick :
                 graph::valueTicks(range->first, range->second, bandHeight, spacing, point)) {
                const int y = bandTop + tick.y;
                painter.drawLine(0, y, kTickLength, y);
                painter.drawText(kTickLength + 2, y + metrics.ascent() / 2 - 1, tick.text);
            }
        }
    }
}

} // namespace orbanex
