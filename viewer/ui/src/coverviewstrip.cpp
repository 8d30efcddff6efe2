/*
 * Draws the whole timeline fitted to the widget's width, with markers, log labels and the window
 * from m_first to m_last on top, and turns mouse input into signals. The curves are kept in
 * m_curves and redrawn after invalidate() or a resize, so moving the window or a label needs no
 * new curves. A press on a label sets m_draggedLog, and later moves then shift that label instead
 * of asking for a new graph position. Release clears it and emits the shift in seconds; the strip
 * does not change the document itself.
 */
#include "logscope_ui/coverviewstrip.h"

#include "logscope_core/clogscopedoc.h"
#include "logscope_ui/graphpainter.h"

#include <QMouseEvent>
#include <QPainter>

namespace logscope {

namespace {

const QColor kWindowFill(255, 255, 255, 40);
const QColor kWindowEdge(200, 200, 200);
const QColor kStripEdge(48, 48, 48);
const QColor kLabelFill(0, 0, 0, 200);

} // namespace

COverviewStrip::COverviewStrip(const CLogscopeDoc &doc, const LineSettings &lines, const NumberFormat &format,
                               QWidget *parent)
    : QWidget(parent), m_doc(doc), m_lines(lines), m_format(format)
{
    // Qt does not clear the background first, so paintEvent must cover the whole widget; the
    // m_curves image does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("The whole log: click or drag to move the graph; with several logs, drag a log's "
                              "label to shift it in time"));
}

TimeScale COverviewStrip::scale() const
{
    return TimeScale::fitting(m_doc.timelineLength(), width());
}

QRect COverviewStrip::labelRect(int index) const
{
    // With fewer than two logs the rectangle is empty and contains no point, so a press cannot
    // start a label drag.
    if (m_doc.logCount() < 2)
        return {};
    const QFontMetrics metrics(font());
    const int x = int(scale().xOf(m_doc.positionOf(index, 0)));
    // Alternate rows, so labels of logs that start close together stay apart.
    const int row = metrics.height() + 2;
    // Even indexes take the bottom row, odd ones the row above: in a strip 60 high with rows of
    // 16, the tops are 44 and 28.
    return {x, height() - row * (1 + index % 2), metrics.horizontalAdvance(m_doc.log(index).label()) + 6, row};
}

void COverviewStrip::setWindow(qint64 first, qint64 last)
{
    if (first == m_first && last == m_last)
        return;
    m_first = first;
    m_last = last;
    update();
}

void COverviewStrip::setMarkers(std::vector<qint64> positions)
{
    m_markers = std::move(positions);
    update();
}

void COverviewStrip::invalidate()
{
    // paintEvent reuses the image while its size fits, so a change in the curves shows only after
    // this flag is set.
    m_curvesDirty = true;
    update();
}

void COverviewStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_curvesDirty = true;
}

void COverviewStrip::paintEvent(QPaintEvent *)
{
    if (m_curvesDirty || m_curves.size() != size()) {
        m_curves = QImage(size(), QImage::Format_RGB32);
        QPainter painter(&m_curves);
        GraphFrame frame;
        frame.scale = scale();
        frame.showCursors = false;
        frame.timeAxis = false;
        frame.legend = false;
        GraphPainter().paint(painter, m_curves.rect(), m_doc, m_lines, m_format, frame);
        m_curvesDirty = false;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, m_curves);
    painter.setPen(kStripEdge);
    painter.drawLine(0, 0, width(), 0);
    if (m_doc.timelineLength() == 0)
        return;
    const TimeScale strip = scale();
    painter.setPen(kMarkerColour);
    for (const qint64 position : m_markers) {
        const int x = int(strip.xOf(position));
        painter.drawLine(x, 1, x, height() / 3);
    }
    for (int n = 0; n < m_doc.logCount() && m_doc.logCount() > 1; ++n) {
        QRect label = labelRect(n);
        // The label follows the pointer in pixels only; its log keeps its position until the
        // release is handled.
        if (m_draggedLog == n)
            label.translate(m_dragTo - m_dragFrom, 0);
        painter.fillRect(label, kLabelFill);
        painter.setPen(kWindowEdge);
        painter.drawLine(label.topLeft(), label.bottomLeft());
        painter.drawText(label, Qt::AlignCenter, m_doc.log(n).label());
    }
    // A last sample before the first means there is no window to draw.
    if (m_last < m_first)
        return;
    const int left = int(strip.xOf(m_first));
    // m_last is inclusive, so the edge is taken from the sample after it. At 0.1 pixel per sample,
    // samples 100 to 199 span pixels 10 to 19. A very short window still gets two pixels.
    const int right = std::max(int(strip.xOf(m_last + 1)) - 1, left + 1);
    const QRect window(QPoint(left, 1), QPoint(right, height() - 1));
    painter.fillRect(window, kWindowFill);
    painter.setPen(kWindowEdge);
    painter.drawRect(window.adjusted(0, 0, -1, -1));
}

void COverviewStrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    // Goes backwards because later labels are painted over earlier ones, so the topmost label
    // under the pointer wins.
    for (int n = m_doc.logCount() - 1; n >= 0; --n) {
        if (labelRect(n).contains(at)) {
            m_draggedLog = n;
            m_dragFrom = m_dragTo = at.x();
            return;
        }
    }
    requestMove(at.x());
}

void COverviewStrip::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (m_draggedLog) {
        m_dragTo = int(event->position().x());
        update();
        return;
    }
    requestMove(int(event->position().x()));
}

void COverviewStrip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_draggedLog)
        return;
    const int log = *m_draggedLog;
    m_draggedLog.reset();
    // Multiplying before dividing keeps the precision: with 3600 samples over 800 pixels, 3 pixels
    // give 10800 / 800 = 13 seconds.
    const TimeScale strip = scale();
    // Whole seconds, rounded toward zero, for the pixels the label moved.
    const qint64 seconds = qint64(event->position().x() - m_dragFrom) * strip.samples() / strip.pixels();
    update();
    if (seconds != 0)
        emit logShiftRequested(log, seconds);
}

void COverviewStrip::requestMove(int x)
{
    if (m_doc.timelineLength() == 0)
        return;
    // A drag can leave the widget, so x is held at 0 or above and the sample at the last one of
    // the timeline.
    const qint64 sample = scale().sampleAt(std::max(x, 0));
    emit moveRequested(std::min<qint64>(sample, m_doc.timelineLength() - 1));
}

} // namespace logscope
