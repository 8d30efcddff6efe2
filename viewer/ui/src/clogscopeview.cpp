/*
 * Scrolls and zooms the graph, moves its cursors, and keeps the values panel and the overview
 * strip in step. The picture depends on m_scale, the scroll bar's value and m_cursors, which
 * frame() gathers for GraphPainter, in painting and in hit tests alike. After the scale or the
 * timeline changes, updateScrollExtent() has to run before the scroll bar is set, because the bar
 * limits a value to its present range. Input handlers change this state, repaint and refresh the
 * panel; signals such as viewMoved and timeTextChanged tell the rest of the program.
 */
#include "logscope_ui/clogscopeview.h"

#include "logscope_core/clogscopedoc.h"
#include "logscope_core/valuestext.h"
#include "logscope_ui/clineopt.h"
#include "logscope_ui/coverviewstrip.h"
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

namespace logscope {

namespace {

constexpr int kMinSelection = 3; // pixels a drag must cover to count as a zoom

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
    // paintEvent() covers the whole viewport, so Qt need not clear it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(true); // the readout follows the pointer
    // Side by side over the graph's left end, clear of the legend: Line options at the edge, the values beside it.
    constexpr int kGap = 16;
    new WindowPlacement(m_lineOpt, QStringLiteral("windows/lineOptions"), kGap);
    // Line options fixes its size in its constructor, so its width is already known here: at 300
    // pixels the values start 332 pixels in.
    new WindowPlacement(m_valueDlg, QStringLiteral("windows/values"), 2 * kGap + m_lineOpt->width());

    m_overview = new COverviewStrip(doc, m_lineOpt->settings(), format, this);
    // Keeps a strip free below the viewport, which placeOverview() fills.
    setViewportMargins(0, 0, 0, COverviewStrip::kHeight);
    connect(m_overview, &COverviewStrip::moveRequested, this, &CLogscopeView::centreOn);
    connect(m_overview, &COverviewStrip::logShiftRequested, this, &CLogscopeView::logShiftRequested);

    connect(m_lineOpt, &CLineOpt::boundsChanged, this, &CLogscopeView::linesChanged);
    connect(m_lineOpt, &CLineOpt::appearanceChanged, this, &CLogscopeView::linesChanged);
    // Closing the window by its own button has to reset m_optionsShown too, or the next toggle
    // would only hide it again.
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

// Gives the samples on screen, both ends included. At 4 pixels per sample, scrolled by 10 and 100
// wide, first is (10 + 3) / 4 = 3, drawn at x 12, and last is (110 - 1) / 4 = 27, at x 108. With
// an empty timeline last is -1.
std::pair<qint32, qint32> CLogscopeView::visibleSamples() const
{
    const qint64 scroll = scrollPosition();
    const qint64 width = viewport()->width();
    // The first sample whose point or column starts on screen, the last whose point or column ends on it.
    const qint64 first = (scroll * m_scale.samples() + m_scale.pixels() - 1) / m_scale.pixels();
    const qint64 last = ((scroll + width) * m_scale.samples() - 1) / m_scale.pixels();
    return {qint32(first), qint32(std::min<qint64>(last, m_doc.timelineLength() - 1))};
}

// The pointer and the dragged selection are left out; paintEvent() adds them, while hit tests do
// without.
GraphFrame CLogscopeView::frame() const
{
    GraphFrame frame;
    frame.scale = m_scale;
    frame.scroll = scrollPosition();
    frame.cursors = m_cursors;
    frame.timeAxis = m_timeAxisShown;
    frame.legend = m_legendShown;
    frame.lanes = m_lanes;
    frame.axisChannel = m_axisChannel;
    frame.markers = m_markers;
    return frame;
}

void CLogscopeView::documentLoaded()
{
    // The new log may be shorter, so the old cursor position is limited to it first.
    setCursorIndex(limitToLog(m_cursors.main));
    m_cursors.second.reset(); // it marked a stretch of the log shown before
    // Zoomed out wider than the new log needs would leave most of the view empty.
    const TimeScale widest = TimeScale::fitting(m_doc.timelineLength(), viewport()->width());
    // A scale that gives samples their own pixels is kept, as is a compressed one that does not
    // exceed the new log's full width.
    if (m_scale.isCompressed() && widest.isFinerThan(m_scale))
        m_scale = widest;
    updateScrollExtent();
    m_overview->invalidate();
    viewport()->update();
    // The panel would otherwise show a value of the log shown before.
    refreshValues();
    emit viewMoved();
}

int CLogscopeView::cursorAnchor() const
{
    // The buttons and keys zoom about the cursor when it is on screen, else about the middle.
    const qint64 cursorX = m_scale.xOf(m_cursors.main) - scrollPosition();
    // With the cursor at content x 500 and a view 800 wide, a scroll of 300 gives anchor 200; a
    // scroll of 600 puts the cursor off screen and gives the middle, 400.
    const int width = viewport()->width();
    return cursorX >= 0 && cursorX < width ? int(cursorX) : width / 2;
}

void CLogscopeView::zoomIn()
{
    ladderStep(true, cursorAnchor());
}

void CLogscopeView::zoomOut()
{
    if (m_scale == TimeScale::pixelsPerSample(TimeScale::kButtonStep))
        return; // the button stops at today's widest step; the keys and the wheel go on
    ladderStep(false, cursorAnchor());
}

// The buttons, the keys and Ctrl+wheel all zoom through here, one step at a time. The anchor is a
// viewport x whose time stays in place.
void CLogscopeView::ladderStep(bool finer, int anchor)
{
    setScale(finer ? m_scale.finer() : m_scale.coarser(m_doc.timelineLength(), viewport()->width()), anchor);
}

void CLogscopeView::showWholeLog()
{
    zoomToSamples(0, m_doc.timelineLength() - 1);
}

// Fits the samples from first to last, both included, to the view's width. The ends may come in
// either order and are limited to the log.
void CLogscopeView::zoomToSamples(qint32 first, qint32 last)
{
    first = limitToLog(first);
    last = limitToLog(last);
    if (last < first)
        std::swap(first, last);
    // Both ends count, hence the + 1: samples 100 to 199 are 100 samples.
    m_scale = TimeScale::fitting(qint64(last) - first + 1, viewport()->width());
    updateScrollExtent();
    horizontalScrollBar()->setValue(int(m_scale.xOf(first)));
    viewport()->update();
    emit viewMoved();
}

void CLogscopeView::zoomToCursors()
{
    if (const auto between = m_cursors.between())
        zoomToSamples(between->first, between->second);
}

void CLogscopeView::centreOn(qint64 sample)
{
    // Near the ends of the log the bar limits the value, so the sample then lies off the middle.
    horizontalScrollBar()->setValue(int(m_scale.xOf(sample) - viewport()->width() / 2));
}

// Changes the zoom so that the time at viewport x `anchor` stays there. Scrolled by 200 with
// anchor 100 at 4 pixels per sample, that time is 300 / 4 = 75 samples; at 8 pixels it lies at
// 600, so the new scroll is 600 - 100 = 500.
void CLogscopeView::setScale(const TimeScale &scale, int anchor)
{
    // The time under the anchor, in samples, before and after.
    const double anchoredTime = double(scrollPosition() + anchor) * m_scale.samples() / m_scale.pixels();
    m_scale = scale;
    updateScrollExtent();
    horizontalScrollBar()->setValue(int(std::lround(anchoredTime * m_scale.pixels() / m_scale.samples())) - anchor);
    viewport()->repaint();
    emit viewMoved();
}

// Scrolls no further than needed to bring the sample's whole width on screen. At 4 pixels per
// sample, sample 300 covers x 1200 to 1203, so a view 800 wide at scroll 0 moves to 1204 - 800 =
// 404.
void CLogscopeView::ensureVisible(qint32 sample)
{
    QScrollBar *bar = horizontalScrollBar();
    const qint64 cursorX = m_scale.xOf(sample);
    const qint64 cursorWidth = std::max(m_scale.pixels(), 1);
    if (cursorX < bar->value())
        bar->setValue(int(cursorX));
    else if (cursorX + cursorWidth > qint64(bar->value()) + viewport()->width())
        bar->setValue(int(cursorX + cursorWidth - viewport()->width()));
}

void CLogscopeView::setLanes(bool lanes)
{
    // An unchanged value sends no signal, so a control that follows lanesChanged can set the value
    // back without a loop.
    if (lanes == m_lanes)
        return;
    m_lanes = lanes;
    viewport()->update();
    emit lanesChanged(lanes);
}

// Sets both cursors, each limited to the log. A pair without a second cursor removes the one
// shown.
void CLogscopeView::setCursors(const CursorPair &cursors)
{
    setCursorIndex(limitToLog(cursors.main));
    m_cursors.second.reset();
    if (cursors.second)
        m_cursors.second = limitToLog(*cursors.second);
    viewport()->update();
    refreshValues();
}

void CLogscopeView::setZoom(const TimeScale &scale, qint64 firstShown)
{
    m_scale = scale;
    updateScrollExtent();
    // The position is held to the int range before the cast, as a long log zoomed far in can
    // exceed it.
    horizontalScrollBar()->setValue(int(std::min<qint64>(m_scale.xOf(firstShown), std::numeric_limits<int>::max())));
    viewport()->update();
    emit viewMoved();
}

// The strip gets the positions alone; the full markers stay here for frame().
void CLogscopeView::setMarkers(std::vector<Marker> markers)
{
    m_markers = std::move(markers);
    std::vector<qint64> positions;
    for (const Marker &marker : m_markers)
        positions.push_back(marker.position);
    m_overview->setMarkers(std::move(positions));
    viewport()->update();
}

void CLogscopeView::setAxisChannel(std::optional<int> channel)
{
    m_axisChannel = channel;
    viewport()->update();
}

void CLogscopeView::linesChanged()
{
    // The strip draws with the same line settings, so it has to be redone along with the graph.
    m_overview->invalidate();
    viewport()->repaint();
}

void CLogscopeView::toggleLineOptions()
{
    setOptionsShown(!m_optionsShown);
}

// Shows or hides Line options and records which. The signal goes out even when nothing changed.
void CLogscopeView::setOptionsShown(bool shown)
{
    m_optionsShown = shown;
    if (shown) {
        // showNormal() also brings back a minimised window.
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

// Rewrites the values panel for the present cursors. It does not run by itself when a cursor
// moves, so code that moves one has to call it. Derived channels are listed for a single log only.
void CLogscopeView::refreshValues()
{
    const qint32 main = m_cursors.main;
    if (m_doc.logCount() > 1) {
        m_valueDlg->setPanelText(severalLogsPanelText());
        return;
    }
    const QByteArray derived = derivedPanelText(m_doc.derived(), main, m_cursors.second, m_format);
    if (const auto second = m_cursors.second)
        m_valueDlg->setPanelText(valuesPanelText(main, m_doc.sample(main), *second, m_doc.sample(*second),
                                                 rangeStatistics(m_doc.samples(), m_doc.sampleCount(), {main, *second}),
                                                 m_format)
                                 + derived);
    else
        m_valueDlg->setPanelText(valuesPanelText(m_doc.sample(main), m_format) + derived);
}

void CLogscopeView::derivedChanged()
{
    refreshValues();
    viewport()->update();
}

// Cursors are positions on the common timeline, and sampleAt() turns one into a log's own sample
// number, or nothing where the log has no sample.
QByteArray CLogscopeView::severalLogsPanelText() const
{
    std::vector<QString> labels;
    for (const OpenedLog &log : m_doc.logs())
        labels.push_back(log.label());
    if (!m_cursors.second) {
        std::vector<const LogSample *> samples;
        for (int n = 0; n < m_doc.logCount(); ++n) {
            const auto sample = m_doc.sampleAt(n, m_cursors.main);
            // A null pointer keeps the log's place, so samples and labels stay the same length and
            // in the same order.
            samples.push_back(sample ? &m_doc.log(n).sample(*sample) : nullptr);
        }
        return valuesPanelText(labels, samples, m_format);
    }
    // With two cursors, one block per log: its values at both cursors and over the stretch between them.
    QByteArray text;
    for (int n = 0; n < m_doc.logCount(); ++n) {
        const OpenedLog &log = m_doc.log(n);
        text += labels[size_t(n)].toUtf8() + "\r\n";
        const auto first = m_doc.sampleAt(n, m_cursors.main);
        const auto second = m_doc.sampleAt(n, *m_cursors.second);
        if (!first || !second) {
            text += "  no sample at one of the cursors\r\n\r\n";
            continue;
        }
        // The log's own sample numbers are used here and not the timeline positions.
        text += valuesPanelText(*first, log.sample(*first), *second, log.sample(*second),
                                rangeStatistics(log.samples(), log.sampleCount(), {*first, *second}), m_format);
        text += "\r\n";
    }
    return text;
}

// Moves cursors and markers along when every timeline position changes by `by`, so they stay on
// the same data. The document must already hold the new timeline, since limitToLog() reads its
// length. A cursor at 100 goes to 150 for a shift of 50, and to 0 for one of -120.
void CLogscopeView::timelineShifted(qint64 by)
{
    m_cursors.main = limitToLog(qint32(m_cursors.main + by));
    if (m_cursors.second)
        m_cursors.second = limitToLog(qint32(*m_cursors.second + by));
    std::vector<Marker> markers = m_markers;
    // Markers are held at 0 from below but have no upper limit, unlike the cursors.
    for (Marker &marker : markers)
        marker.position = std::max<qint64>(marker.position + by, 0);
    setMarkers(std::move(markers));
    updateScrollExtent();
    m_overview->invalidate();
    viewport()->update();
    refreshValues();
    // The main cursor was assigned directly, past setCursorIndex(), so the signal has to be sent
    // here.
    emit timeTextChanged(timeText());
    emit viewMoved();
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

// Moves the main cursor and announces its time, but neither limits the index nor repaints; that is
// left to the callers.
void CLogscopeView::setCursorIndex(qint32 index)
{
    if (index == m_cursors.main)
        return;
    m_cursors.main = index;
    emit timeTextChanged(timeText());
}

// The values panel is not refreshed here; keyPressEvent() does that at its end.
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
    // An empty timeline would make the upper limit -1, below the lower one, which std::clamp does
    // not allow; the inner max turns it into 0.
    return std::clamp(index, 0, std::max(m_doc.timelineLength() - 1, 0));
}

// Fits the scroll bar to the content's width. Content of 5000 pixels in a view 800 wide gives the
// range 0 to 4200, a page of 800 and a single step of 80, or one sample's width if that is more.
void CLogscopeView::updateScrollExtent()
{
    const qint64 width = m_scale.contentWidth(m_doc.timelineLength());
    const int extent = int(std::min<qint64>(width, std::numeric_limits<int>::max()));
    QScrollBar *bar = horizontalScrollBar();
    // A page is the visible width, so the thumb's length shows the visible share of the log.
    bar->setRange(0, std::max(extent - viewport()->width(), 0));
    bar->setPageStep(std::max(viewport()->width(), 1));
    bar->setSingleStep(std::max(viewport()->width() / 10, m_scale.pixels()));
}

// The view is redrawn whole instead of having its pixels shifted, because the legend and the axes
// stay in place while the curves move.
void CLogscopeView::scrollContentsBy(int, int)
{
    viewport()->update();
    emit viewMoved();
    const auto [first, last] = visibleSamples();
    m_overview->setWindow(first, last);
}

void CLogscopeView::paintEvent(QPaintEvent *)
{
    GraphFrame shown = frame();
    shown.pointer = m_pointer;
    shown.selection = m_selection;
    // Drawn in memory first, where zoomed-out columns are filled directly, then shown whole.
    if (m_picture.size() != viewport()->size())
        m_picture = QImage(viewport()->size(), QImage::Format_RGB32);
    {
        QPainter picture(&m_picture);
        m_painter.paint(picture, m_picture.rect(), m_doc, m_lineOpt->settings(), m_format, shown);
    }
    QPainter painter(viewport());
    painter.drawImage(0, 0, m_picture);
    const auto [first, last] = visibleSamples();
    // A zoom can change the visible samples without moving the scroll bar, so scrollContentsBy()
    // alone would miss it.
    m_overview->setWindow(first, last);
}

void CLogscopeView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollExtent();
    placeOverview();
}

void CLogscopeView::placeOverview()
{
    const QRect graph = viewport()->geometry();
    // QRect::bottom() is the viewport's last row, so the strip starts one below it.
    m_overview->setGeometry(graph.left(), graph.bottom() + 1, graph.width(), COverviewStrip::kHeight);
}

bool CLogscopeView::viewportEvent(QEvent *event)
{
    // Without this the readout would stay behind after the pointer has left the graph.
    if (event->type() == QEvent::Leave && m_pointer) {
        m_pointer.reset();
        viewport()->update();
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// A left press is tried in turn as the start of a zoom drag with Ctrl, as a click on the legend,
// and then as placing a cursor. A press on a legend row moves no cursor.
void CLogscopeView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    if (event->modifiers() & Qt::ControlModifier) {
        m_selection = std::pair{at.x(), at.x()};
        return;
    }
    if (m_legendShown && m_doc.timelineLength() > 0) {
        const LegendBox legend =
            GraphPainter::legend(viewport()->rect(), m_doc, m_lineOpt->settings(), m_format, frame());
        if (const auto entry = legend.entryAt(at)) {
            // The legend lists the visible channels in order; a second click on the chosen one takes its axis away.
            int channel = -1;
            // Counts visible channels until the clicked row is reached. With channels 0 and 3
            // visible, row 1 is met at k = 3. Rows past the visible channels are never reached and
            // leave channel at -1.
            for (int k = 0, seen = -1; k < kChannelCount && seen < *entry; ++k)
                if (m_lineOpt->settings().isVisible(k) && ++seen == *entry)
                    channel = k;
            if (channel < 0)
                return; // a derived channel: its axis shows in lanes
            setAxisChannel(m_axisChannel == channel ? std::nullopt : std::optional<int>(channel));
            return;
        }
    }
    const qint32 sample = qint32(GraphPainter::sampleAt(frame(), at.x(), m_doc.timelineLength()));
    if (event->modifiers() & Qt::ShiftModifier)
        m_cursors.second = sample;
    else
        setCursorIndex(sample);
    viewport()->repaint();
    refreshValues();
}

// While a stretch is dragged its second end follows the pointer, held inside the view, and the
// readout stays where it was.
void CLogscopeView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (m_selection) {
        m_selection->second = std::clamp(at.x(), 0, viewport()->width() - 1);
    } else {
        m_pointer = at;
    }
    viewport()->update();
}

void CLogscopeView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_selection)
        return;
    // This copies the pair, so it outlasts the reset on the next line.
    const auto [from, to] = *m_selection;
    m_selection.reset();
    // A drag of 2 pixels is dropped as an unsteady click, one of 3 zooms.
    if (std::abs(to - from) < kMinSelection) {
        viewport()->update();
        return;
    }
    const GraphFrame shown = frame();
    // The drag may have gone leftwards, so the ends are put in order first.
    zoomToSamples(qint32(GraphPainter::sampleAt(shown, std::min(from, to), m_doc.timelineLength())),
                  qint32(GraphPainter::sampleAt(shown, std::max(from, to), m_doc.timelineLength())));
}

void CLogscopeView::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *bar = horizontalScrollBar();
    const int step = m_scale.pixels();
    // This counts the samples scrolled off on the left when each has its own pixels; the branches
    // that use it check zoomedIn first.
    const int scrolledSamples = bar->value() / step;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool zoomedIn = !m_scale.isCompressed();
    switch (event->key()) {
    case Qt::Key_Right:
        if (shift) {
            moveSecondCursor(1);
            break;
        }
        setCursorIndex(limitToLog(m_cursors.main + 1));
        if (!zoomedIn)
            ensureVisible(m_cursors.main);
        else if (m_cursors.main >= viewport()->width() / step + scrolledSamples)
            bar->setValue(bar->value() + step);
        viewport()->repaint();
        break;
    case Qt::Key_Left:
        if (shift) {
            moveSecondCursor(-1);
            break;
        }
        setCursorIndex(std::max(m_cursors.main - 1, 0));
        if (!zoomedIn)
            ensureVisible(m_cursors.main);
        else if (scrolledSamples >= m_cursors.main)
            bar->setValue(bar->value() - step);
        viewport()->repaint();
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // A page is as many samples as fit the width, 200 for 800 pixels at 4 per sample, and at
        // least 1 so that the key has an effect.
        const qint32 page = qint32(std::max<qint64>(m_scale.sampleAt(viewport()->width()), 1));
        const qint32 target = event->key() == Qt::Key_Home     ? 0
                              : event->key() == Qt::Key_End    ? m_doc.timelineLength() - 1
                              : event->key() == Qt::Key_PageUp ? m_cursors.main - page
                                                               : m_cursors.main + page;
        setCursorIndex(limitToLog(target));
        ensureVisible(m_cursors.main);
        viewport()->repaint();
        break;
    }
    case Qt::Key_Plus:
    // On many keyboards + is Shift and =, so = zooms in without Shift.
    case Qt::Key_Equal:
        ladderStep(true, cursorAnchor());
        break;
    case Qt::Key_Minus:
        ladderStep(false, cursorAnchor());
        break;
    case Qt::Key_Escape:
        m_cursors.second.reset();
        viewport()->repaint();
        break;
    default:
        break;
    }
    // One refresh after the switch serves all the keys that move or remove a cursor.
    refreshValues();
}

void CLogscopeView::wheelEvent(QWheelEvent *event)
{
    const QPoint angle = event->angleDelta();
    // A wheel that reports just sideways movement scrolls through time as well.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (delta == 0)
        return;
    if (event->modifiers() & Qt::ControlModifier) {
        // The size of the turn does not matter here: any event is one zoom step, and its sign
        // gives the direction.
        ladderStep(delta > 0, int(event->position().x()));
    } else {
        // One notch (120) scrolls a tenth of the visible width, earlier in time when rolled up.
        QScrollBar *bar = horizontalScrollBar();
        // In a view 800 wide the single step is normally 80, so a delta of 120 moves 80 pixels and
        // a touchpad's 30 moves 20. The product is taken in 64 bits to keep it from overflowing.
        bar->setValue(bar->value() - int(qint64(delta) * bar->singleStep() / 120));
    }
    event->accept();
}

} // namespace logscope
