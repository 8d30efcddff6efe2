#include "logscope_ui/graphdecorations.h"

#include "logscope_core/legend.h"
#include "logscope_core/timeaxis.h"
#include "logscope_core/valuestext.h"
#include "logscope_ui/dialogunits.h"

#include <QPainter>

namespace {

constexpr int kLabelGap = 16;
constexpr int kTextInset = 3;

// The ticks on screen: those whose label, which starts at the tick, may still show.
std::vector<qint64> visibleTicks(const QFontMetrics &metrics, const QRect &graph, int xStep, int scroll)
{
    const int labelWidth = metrics.horizontalAdvance(QStringLiteral("00:00:00"));
    const qint64 step = timeTickStep(double(labelWidth + kLabelGap) / xStep);
    const qint64 first = (qint64(scroll) - labelWidth) / xStep;
    const qint64 last = (qint64(scroll) + graph.width()) / xStep;
    return timeTicks(std::max<qint64>(first, 0), last, step);
}

} // namespace

void drawTimeGrid(QPainter &painter, const QRect &graph, int xStep, int scroll)
{
    painter.setPen(kGridColour);
    for (const qint64 tick : visibleTicks(QFontMetrics(dialogFont()), graph, xStep, scroll)) {
        const int x = int(tick * xStep - scroll);
        painter.drawLine(x, graph.top(), x, graph.bottom());
    }
}

void drawTimeLabels(QPainter &painter, const QRect &graph, int xStep, int scroll)
{
    const QFont font = dialogFont();
    painter.setFont(font);
    painter.setPen(kAxisTextColour);
    const int baseline = graph.bottom() - QFontMetrics(font).descent();
    for (const qint64 tick : visibleTicks(QFontMetrics(font), graph, xStep, scroll))
        painter.drawText(int(tick * xStep - scroll) + kTextInset, baseline, QString::fromLatin1(clockText(tick)));
}

void drawLegend(QPainter &painter, const QRect &graph, const LogSample &sample, const LineSettings &lines,
                const NumberFormat &format)
{
    const std::vector<LegendEntry> entries = legendEntries(sample, lines, format);
    if (entries.empty())
        return;
    const QFont font = dialogFont();
    const QFontMetrics metrics(font);
    int nameWidth = 0;
    int valueWidth = 0;
    for (const LegendEntry &entry : entries) {
        nameWidth = std::max(nameWidth, metrics.horizontalAdvance(entry.name));
        valueWidth = std::max(valueWidth, metrics.horizontalAdvance(entry.value));
    }
    constexpr int kSwatch = 12;
    constexpr int kPad = 6;
    const int row = metrics.height();
    const int width = kPad + kSwatch + kPad + nameWidth + 2 * kPad + valueWidth + kPad;
    const int height = kPad + row * int(entries.size()) + kPad;
    const QRect box(graph.right() - kPad - width, graph.top() + kPad, width, height);

    painter.setFont(font);
    painter.setPen(kGridColour);
    painter.setBrush(QColor(0, 0, 0, 192));
    painter.drawRect(box);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(kAxisTextColour);
    const int nameLeft = box.left() + kPad + kSwatch + kPad;
    const int valueLeft = nameLeft + nameWidth + 2 * kPad;
    for (size_t i = 0; i < entries.size(); ++i) {
        const int top = box.top() + kPad + row * int(i);
        painter.fillRect(box.left() + kPad, top + (row - kSwatch / 2) / 2, kSwatch, kSwatch / 2,
                         toColor(entries[i].colour));
        painter.drawText(QRect(nameLeft, top, nameWidth, row), Qt::AlignLeft | Qt::AlignVCenter, entries[i].name);
        painter.drawText(QRect(valueLeft, top, valueWidth, row), Qt::AlignRight | Qt::AlignVCenter, entries[i].value);
    }
}
