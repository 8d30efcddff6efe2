/*
 * Draws what lies over the graph: the time grid, its labels and the legend box. Grid and labels
 * both take their ticks from visibleTicks, so the lines and texts agree as long as both get the
 * same graph, scale and scroll. LegendBox measures its texts once, in the constructor, and fixes
 * its rectangle there; draw and entryAt then share rowTop, so the row that is hit is the row that
 * was painted.
 */
#include "logscope_ui/graphdecorations.h"

#include "graph/timeaxis.h"
#include "logscope_ui/dialogunits.h"

#include <QList>
#include <QPainter>

#include <cmath>

namespace logscope {

namespace {

// The least number of pixels asked for between one time label and the next.
constexpr int kLabelGap = 16;
constexpr int kTextInset = 3;
constexpr int kSwatch = 12;
constexpr int kPad = 6;
constexpr int kPointerGap = 16;
constexpr int kDashSample = 16; // the line before a log's label in the legend

// The step travels with the ticks because timeLabel needs it to format their labels.
struct TimeTicks {
    std::vector<qint64> ticks;
    qint64 step;
};

// The ticks on screen: those whose label, which starts at the tick, may still show.
TimeTicks visibleTicks(const QFontMetrics &metrics, const QRect &graph, const TimeScale &scale, qint64 scroll)
{
    // The widest label has seconds; past a day it has the days as well.
    const qint64 last = scale.sampleAt(scroll + graph.width());
    const int labelWidth = std::max(metrics.horizontalAdvance(QStringLiteral("00:00:00")),
                                    metrics.horizontalAdvance(graph::timeLabel(last, 1)));
    // The room one label needs, turned into seconds: a label of 64 pixels plus the gap of 16, at 2
    // pixels per second, asks for a step based on 40 seconds.
    const qint64 step = graph::timeTickStep(double(labelWidth + kLabelGap) / scale.pixelsPerSecond());
    // Starts one label width before the left edge, since a tick just off screen can still have
    // part of its label showing. Time before 0 is left out.
    const qint64 first = scale.sampleAt(std::max<qint64>(scroll - labelWidth, 0));
    return {graph::timeTicks(first, last, step), step};
}

} // namespace

void drawTimeGrid(QPainter &painter, const QRect &graph, const TimeScale &scale, qint64 scroll)
{
    painter.setPen(kGridColour);
    // Measured with the font drawTimeLabels uses; another font could give another step, and lines
    // without labels.
    for (const qint64 tick : visibleTicks(QFontMetrics(dialogFont()), graph, scale, scroll).ticks) {
        // xOf counts pixels from the start of the timeline, so scroll is subtracted to get a place
        // inside the graph.
        const int x = graph.left() + int(scale.xOf(tick) - scroll);
        painter.drawLine(x, graph.top(), x, graph.bottom());
    }
}

void drawTimeLabels(QPainter &painter, const QRect &graph, const TimeScale &scale, qint64 scroll)
{
    const QFont font = dialogFont();
    painter.setFont(font);
    painter.setPen(kAxisTextColour);
    // Raised by the descent so the text stays inside the graph.
    const int baseline = graph.bottom() - QFontMetrics(font).descent();
    const TimeTicks visible = visibleTicks(QFontMetrics(font), graph, scale, scroll);
    for (const qint64 tick : visible.ticks)
        painter.drawText(graph.left() + int(scale.xOf(tick) - scroll) + kTextInset, baseline,
                         graph::timeLabel(tick, visible.step));
}

// The arguments are moved into the members first, so the body must read m_entries, m_title and
// m_columns, not the parameters. Column widths come before the box width, which is their sum plus
// padding, and the box is placed last.
LegendBox::LegendBox(std::vector<LegendEntry> entries, QString title, const QRect &graph, std::optional<QPoint> near,
                     std::vector<LegendColumn> columns)
    : m_entries(std::move(entries)), m_title(std::move(title)), m_columns(std::move(columns))
{
    const QFontMetrics metrics(dialogFont());
    m_row = metrics.height();
    m_valueWidths.resize(m_columns.size());
    // A column must hold its dash sample, a gap of 3 and its title: a title 40 wide needs 16 + 3 +
    // 40 = 59.
    for (size_t column = 0; column < m_columns.size(); ++column)
        m_valueWidths[column] = kDashSample + kPad / 2 + metrics.horizontalAdvance(m_columns[column].title);
    for (const LegendEntry &entry : m_entries) {
        m_nameWidth = std::max(m_nameWidth, metrics.horizontalAdvance(entry.name));
        // An entry may have more values than there are titled columns; the added widths start at 0
        // and grow to fit the values.
        if (m_valueWidths.size() < entry.values.size())
            m_valueWidths.resize(entry.values.size());
        for (size_t column = 0; column < entry.values.size(); ++column)
            m_valueWidths[column] = std::max(m_valueWidths[column], metrics.horizontalAdvance(entry.values[column]));
    }
    // With names 50 wide and one value column of 40, this gives 80, then 126, and 132 with the
    // right padding. A longer title widens the box further.
    int width = kPad + kSwatch + kPad + m_nameWidth + kPad;
    for (const int valueWidth : m_valueWidths)
        width += kPad + valueWidth;
    width = std::max(width + kPad, 2 * kPad + metrics.horizontalAdvance(m_title));
    const int rows = int(m_entries.size()) + headerRows();
    const int height = kPad + m_row * rows + kPad;
    // Without a pointer position the box sits in the top right corner of the graph.
    if (!near) {
        m_box = QRect(graph.right() - kPad - width, graph.top() + kPad, width, height);
        return;
    }
    // Right of the pointer, or left of it where the right has no room; never off the graph.
    int left = near->x() + kPointerGap;
    // With the pointer at 500, a width of 200 and the graph ending at 600, the box would reach
    // 716, so it goes to the left at 284.
    if (left + width > graph.right())
        left = near->x() - kPointerGap - width;
    // Centred on the pointer in height, then kept inside the graph. The inner max keeps the upper
    // bound from falling below the lower one, which std::clamp does not allow; a box taller than
    // the graph starts at its top.
    const int top = std::clamp(near->y() - height / 2, graph.top(), std::max(graph.bottom() - height, graph.top()));
    m_box = QRect(std::max(left, graph.left()), top, width, height);
}

int LegendBox::headerRows() const
{
    return (m_title.isEmpty() ? 0 : 1) + (m_columns.empty() ? 0 : 1);
}

// Index 0 is the first entry, below the header rows. Index -1 is the row of column titles when
// there are columns, which draw relies on.
int LegendBox::rowTop(int index) const
{
    return m_box.top() + kPad + m_row * (index + headerRows());
}

std::optional<int> LegendBox::entryAt(QPoint point) const
{
    // Points in the padding or on a header row are inside the box but match no entry, so they also
    // end in nullopt.
    if (!m_box.contains(point))
        return std::nullopt;
    for (int i = 0; i < int(m_entries.size()); ++i)
        if (point.y() >= rowTop(i) && point.y() < rowTop(i) + m_row)
            return i;
    return std::nullopt;
}

void LegendBox::draw(QPainter &painter) const
{
    // Without entries nothing is drawn, not even a title.
    if (m_entries.empty())
        return;
    painter.setFont(dialogFont());
    painter.setPen(kGridColour);
    painter.setBrush(QColor(0, 0, 0, 192));
    painter.drawRect(m_box);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(kAxisTextColour);
    if (!m_title.isEmpty())
        painter.drawText(QRect(m_box.left() + kPad, m_box.top() + kPad, m_box.width() - 2 * kPad, m_row),
                         Qt::AlignLeft | Qt::AlignVCenter, m_title);
    const int nameLeft = m_box.left() + kPad + kSwatch + kPad;
    // Each value column right-aligned under its log's label.
    auto drawColumns = [&](int top, const std::vector<QString> &texts) {
        int left = nameLeft + m_nameWidth + kPad;
        // An entry with fewer values than columns leaves the remaining ones blank.
        for (size_t column = 0; column < texts.size() && column < m_valueWidths.size(); ++column) {
            left += kPad;
            painter.drawText(QRect(left, top, m_valueWidths[column], m_row), Qt::AlignRight | Qt::AlignVCenter,
                             texts[column]);
            left += m_valueWidths[column];
        }
    };
    if (!m_columns.empty()) {
        std::vector<QString> titles;
        for (const LegendColumn &column : m_columns)
            titles.push_back(column.title);
        drawColumns(rowTop(-1), titles);
        // Before each label, a sample of the dashes its log's curves are drawn with.
        int right = nameLeft + m_nameWidth + kPad;
        const QFontMetrics metrics(dialogFont());
        for (size_t column = 0; column < m_columns.size(); ++column) {
            // Follows the same steps as drawColumns, so right is the edge the title is aligned to;
            // the sample ends 3 pixels before the title's text.
            right += kPad + m_valueWidths[column];
            const int sampleRight = right - metrics.horizontalAdvance(m_columns[column].title) - kPad / 2;
            QPen pen(kAxisTextColour, 1);
            // A log without dashes keeps the solid pen.
            if (!m_columns[column].dashes.empty())
                pen.setDashPattern(QList<qreal>(m_columns[column].dashes.begin(), m_columns[column].dashes.end()));
            painter.setPen(pen);
            const int y = rowTop(-1) + m_row / 2;
            painter.drawLine(sampleRight - kDashSample, y, sampleRight, y);
        }
        painter.setPen(kAxisTextColour);
    }
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const LegendEntry &entry = m_entries[size_t(i)];
        const int top = rowTop(i);
        // The swatch is a bar 12 wide and 6 high, centred in its row: in a row of 16 it starts 5
        // pixels down.
        painter.fillRect(m_box.left() + kPad, top + (m_row - kSwatch / 2) / 2, kSwatch, kSwatch / 2,
                         toColor(entry.colour));
        painter.drawText(QRect(nameLeft, top, m_nameWidth, m_row), Qt::AlignLeft | Qt::AlignVCenter, entry.name);
        drawColumns(top, entry.values);
    }
}

} // namespace logscope
