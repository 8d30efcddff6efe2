#include "logscope_ui/clogscopeview.h"

#include "logscope_core/clogscopedoc.h"
#include "logscope_core/valuestext.h"
#include "logscope_ui/clineopt.h"
#include "logscope_ui/cvaluedlg.h"
#include "logscope_ui/dialogunits.h"
#include "logscope_ui/graphdecorations.h"
#include "logscope_ui/windowplacement.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace {

const QColor kCursorColour(128, 128, 128);
const QColor kSecondCursorColour(224, 224, 224);

} // namespace

CLogscopeView::CLogscopeView(const CLogscopeDoc &doc, const NumberFormat &format, QWidget *parent)
    : QAbstractScrollArea(parent),
      m_doc(doc),
      m_format(format),
      m_lineOpt(new CLineOpt(this)),
      m_valueDlg(new CValueDlg(this))
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Side by side over the graph's left end, clear of the legend: Line options at the edge, the values beside it.
    constexpr int kGap = 16;
    new WindowPlacement(m_lineOpt, QStringLiteral("windows/lineOptions"), kGap);
    new WindowPlacement(m_valueDlg, QStringLiteral("windows/values"), 2 * kGap + m_lineOpt->width());

    connect(m_lineOpt, &CLineOpt::boundsChanged, viewport(), qOverload<>(&QWidget::repaint));
    connect(m_lineOpt, &CLineOpt::appearanceChanged, viewport(), qOverload<>(&QWidget::repaint));
    connect(m_lineOpt, &CLineOpt::closed, this, [this] { setOptionsShown(false); });

    refreshValues();
    updateScrollExtent();
}

QString CLogscopeView::timeText() const
{
    return timeLabelText(m_cursors.main);
}

int CLogscopeView::scrollPosition() const
{
    return horizontalScrollBar()->value();
}

std::pair<qint32, qint32> CLogscopeView::visibleSamples() const
{
    const qint64 scroll = scrollPosition();
    const qint32 first = qint32((scroll + m_xStep - 1) / m_xStep);
    const qint32 last = qint32((scroll + viewport()->width() - 1) / m_xStep);
    return {first, std::min(last, m_doc.sampleCount() - 1)};
}

void CLogscopeView::documentLoaded()
{
    setCursorIndex(limitToLog(m_cursors.main));
    m_cursors.second.reset(); // it marked a stretch of the log shown before
    updateScrollExtent();
    viewport()->update();
    // The panel would otherwise show a value of the log shown before.
    refreshValues();
}

void CLogscopeView::zoomIn()
{
    zoomStep(1);
}

void CLogscopeView::zoomOut()
{
    zoomStep(-1);
}

void CLogscopeView::zoomStep(int direction)
{
    // The buttons zoom about the cursor when it is on screen, else about the middle.
    const qint64 cursorX = qint64(m_cursors.main) * m_xStep - scrollPosition();
    const int width = viewport()->width();
    const int anchor = cursorX >= 0 && cursorX < width ? int(cursorX) : width / 2;
    setXStep(m_xStep + direction * kMinXStep, anchor);
}

void CLogscopeView::setXStep(int step, int anchor)
{
    const double anchoredTime = double(scrollPosition() + anchor) / m_xStep;
    m_xStep = std::clamp(step, kMinXStep, kMaxXStep);
    updateScrollExtent();
    horizontalScrollBar()->setValue(int(std::lround(anchoredTime * m_xStep)) - anchor);
    ensureVisible(m_cursors.main);
    viewport()->repaint();
}

void CLogscopeView::ensureVisible(qint32 sample)
{
    QScrollBar *bar = horizontalScrollBar();
    const qint64 cursorX = qint64(sample) * m_xStep;
    if (cursorX < bar->value())
        bar->setValue(int(cursorX));
    else if (cursorX + m_xStep > qint64(bar->value()) + viewport()->width())
        bar->setValue(int(cursorX + m_xStep - viewport()->width()));
}

void CLogscopeView::toggleLineOptions()
{
    setOptionsShown(!m_optionsShown);
}

void CLogscopeView::setOptionsShown(bool shown)
{
    m_optionsShown = shown;
    if (shown) {
        m_lineOpt->showNormal();
        m_lineOpt->raise();
    } else {
        m_lineOpt->hide();
    }
    emit optionsShownChanged(shown);
}

void CLogscopeView::showValues()
{
    m_valueDlg->show();
    m_valueDlg->raise();
    refreshValues();
}

void CLogscopeView::refreshValues()
{
    const qint32 main = m_cursors.main;
    if (const auto second = m_cursors.second)
        m_valueDlg->setPanelText(valuesPanelText(main, m_doc.sample(main), *second, m_doc.sample(*second),
                                                 rangeStatistics(m_doc.samples(), m_doc.sampleCount(), {main, *second}),
                                                 m_format));
    else
        m_valueDlg->setPanelText(valuesPanelText(m_doc.sample(main), m_format));
}

void CLogscopeView::setTimeAxisShown(bool shown)
{
    m_timeAxisShown = shown;
    viewport()->update();
}

void CLogscopeView::setLegendShown(bool shown)
{
    m_legendShown = shown;
    viewport()->update();
}

void CLogscopeView::setCursorIndex(qint32 index)
{
    if (index == m_cursors.main)
        return;
    m_cursors.main = index;
    emit timeTextChanged(timeText());
}

void CLogscopeView::moveSecondCursor(qint32 step)
{
    // The first Shift+arrow starts the second cursor from the main one.
    const qint32 second = limitToLog(m_cursors.second.value_or(m_cursors.main) + step);
    m_cursors.second = second;
    ensureVisible(second);
    viewport()->repaint();
}

qint32 CLogscopeView::limitToLog(qint32 index) const
{
    return std::clamp(index, 0, std::max(m_doc.sampleCount() - 1, 0));
}

void CLogscopeView::updateScrollExtent()
{
    const qint64 width = qint64(m_doc.sampleCount()) * m_xStep;
    const int extent = int(std::min<qint64>(width, std::numeric_limits<int>::max()));
    QScrollBar *bar = horizontalScrollBar();
    // A page is the visible width, so the thumb's length shows the visible share of the log.
    bar->setRange(0, std::max(extent - viewport()->width(), 0));
    bar->setPageStep(std::max(viewport()->width(), 1));
    bar->setSingleStep(std::max(viewport()->width() / 10, m_xStep));
}

void CLogscopeView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const int height = viewport()->height();
    const int width = viewport()->width();
    const int scroll = scrollPosition();
    painter.fillRect(viewport()->rect(), Qt::black);
    if (m_timeAxisShown) {
        drawTimeGrid(painter, viewport()->rect(), m_xStep, scroll);
        drawTimeLabels(painter, viewport()->rect(), m_xStep, scroll);
    }

    // The cursors go first so that the curves cover them where they cross.
    auto drawCursor = [&](qint32 sample, const QColor &colour) {
        const qint64 x = qint64(m_xStep) * sample - scroll;
        if (x >= 0 && x < width) {
            painter.setPen(colour);
            painter.drawLine(int(x), 1, int(x), height);
        }
    };
    if (m_cursors.second)
        drawCursor(*m_cursors.second, kSecondCursorColour);
    drawCursor(m_cursors.main, kCursorColour);

    const qint32 count = m_doc.sampleCount();
    if (count == 0)
        return;
    // Only the samples in the visible columns, and one more on each side, so a
    // repaint costs the same however long the log is.
    const qint32 first = std::max(scroll / m_xStep - 1, 0);
    const qint32 last = std::min<qint64>((qint64(scroll) + width) / m_xStep + 1, count - 1);
    if (last < first)
        return;
    const LineSettings &lines = m_lineOpt->settings();
    m_points.compute(m_doc.samples(), first, last - first + 1, lines, m_xStep, height - kBandMargin);
    painter.translate(-scroll, 0);
    for (int k = 0; k < kChannelCount; ++k) {
        if (!lines.isVisible(k))
            continue;
        painter.setPen(QPen(toColor(lines.colour(k)), 1));
        painter.drawPolyline(m_points.channelPoints(k), m_points.count());
    }
    painter.resetTransform();
    if (m_legendShown)
        drawLegend(painter, viewport()->rect(), m_doc.sample(m_cursors.main), lines, m_format);
}

void CLogscopeView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollExtent();
}

void CLogscopeView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int x = int(event->position().x());
    const qint32 sample = limitToLog(x / m_xStep + scrollPosition() / m_xStep);
    if (event->modifiers() & Qt::ShiftModifier)
        m_cursors.second = sample;
    else
        setCursorIndex(sample);
    viewport()->repaint();
    refreshValues();
}

void CLogscopeView::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *bar = horizontalScrollBar();
    const int scrolledSamples = bar->value() / m_xStep;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Right:
        if (shift) {
            moveSecondCursor(1);
            break;
        }
        setCursorIndex(limitToLog(m_cursors.main + 1));
        if (m_cursors.main >= viewport()->width() / m_xStep + scrolledSamples)
            bar->setValue(bar->value() + m_xStep);
        viewport()->repaint();
        break;
    case Qt::Key_Left:
        if (shift) {
            moveSecondCursor(-1);
            break;
        }
        setCursorIndex(std::max(m_cursors.main - 1, 0));
        if (scrolledSamples >= m_cursors.main)
            bar->setValue(bar->value() - m_xStep);
        viewport()->repaint();
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const qint32 page = std::max(viewport()->width() / m_xStep, 1);
        const qint32 target = event->key() == Qt::Key_Home     ? 0
                              : event->key() == Qt::Key_End    ? m_doc.sampleCount() - 1
                              : event->key() == Qt::Key_PageUp ? m_cursors.main - page
                                                               : m_cursors.main + page;
        setCursorIndex(limitToLog(target));
        ensureVisible(m_cursors.main);
        viewport()->repaint();
        break;
    }
    case Qt::Key_Escape:
        m_cursors.second.reset();
        viewport()->repaint();
        break;
    default:
        break;
    }
    refreshValues();
}

void CLogscopeView::wheelEvent(QWheelEvent *event)
{
    const QPoint angle = event->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (delta == 0)
        return;
    if (event->modifiers() & Qt::ControlModifier) {
        setXStep(m_xStep + (delta > 0 ? kMinXStep : -kMinXStep), int(event->position().x()));
    } else {
        // One notch (120) scrolls a tenth of the visible width, earlier in time when rolled up.
        QScrollBar *bar = horizontalScrollBar();
        bar->setValue(bar->value() - int(qint64(delta) * bar->singleStep() / 120));
    }
    event->accept();
}
