/*
 * Shows the value boxes of the current page as live curves, with controls for span, range, pause
 * and recording. Page starts and value updates flow from LiveValues into m_history, and a 50 ms
 * timer passes the settings on to the view while the window is shown. m_displays holds the
 * visibility and fixed range of each curve and must stay in step with the history's curves and the
 * list's rows, because one index serves all three. Changes that add or drop curves therefore end
 * in rebuildList.
 */
#include "window/LiveGraphWindow.h"

#include "graph/timeaxis.h"
#include "live/LiveValues.h"
#include "live/ValueRecorder.h"
#include "services/UnitText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace orbanex {

namespace {

constexpr qint64 kSecond = 1000;
constexpr qint64 kMinute = 60 * kSecond;
// The longest span; the history keeps this much of an update 20 times a second.
constexpr qint64 kLongestSpan = 30 * kMinute;

QIcon swatch(const QColor &colour)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(1, 6, 14, 4, colour);
    return QIcon(picture);
}

} // namespace

LiveGraphWindow::LiveGraphWindow(const live::LiveValues &values, live::ValueRecorder &recorder,
                                 RecordingChooser chooser, QWidget *parent)
    : QWidget(parent, Qt::Window), m_values(values), m_recorder(recorder), m_chooser(std::move(chooser))
{
    setWindowTitle(QStringLiteral("Live graph \u2013 ORBANEX"));
    setAccessibleName(QStringLiteral("Live graph"));

    m_view = new LiveGraphView(m_history, this);
    m_view->setAccessibleName(QStringLiteral("Curves of the value boxes"));

    m_curveList = new QListWidget(this);
    m_curveList->setAccessibleName(QStringLiteral("Curves"));
    m_curveList->setAccessibleDescription(
        QStringLiteral("Each value box's name and last value; uncheck a curve to hide it"));
    m_curveList->setMinimumWidth(220);
    // The list has no caption of its own; through the buddy, Alt+U on this label moves the focus
    // to the list.
    auto *curvesLabel = new QLabel(QStringLiteral("C&urves:"), this);
    curvesLabel->setBuddy(m_curveList);

    m_span = new QComboBox(this);
    for (const qint64 spanMs :
         {30 * kSecond, kMinute, 2 * kMinute, 5 * kMinute, 10 * kMinute, 15 * kMinute, kLongestSpan}) {
        const QString text = spanMs < kMinute ? QStringLiteral("%1 s").arg(spanMs / kSecond)
                                              : QStringLiteral("%1 min").arg(spanMs / kMinute);
        m_span->addItem(text, spanMs);
    }
    // kDefaultSpan has to be one of the spans added above: findData gives -1 for another, which
    // leaves nothing selected, and span() would then be 0.
    m_span->setCurrentIndex(m_span->findData(kDefaultSpan));
    auto *spanLabel = new QLabel(QStringLiteral("Time &span:"), this);
    spanLabel->setBuddy(m_span);

    m_fixed = new QCheckBox(QStringLiteral("&Fixed range"), this);
    m_low = new QDoubleSpinBox(this);
    m_high = new QDoubleSpinBox(this);
    for (QDoubleSpinBox *bound : {m_low, m_high}) {
        bound->setRange(-1e9, 1e9);
        bound->setDecimals(3);
        // The bounds can be edited only while the selected curve has a fixed range;
        // onCurveSelected and onRangeEdited switch them.
        bound->setEnabled(false);
    }
    m_low->setAccessibleName(QStringLiteral("Lowest value"));
    m_high->setAccessibleName(QStringLiteral("Highest value"));
    auto *lowLabel = new QLabel(QStringLiteral("&Low:"), this);
    lowLabel->setBuddy(m_low);
    auto *highLabel = new QLabel(QStringLiteral("&High:"), this);
    highLabel->setBuddy(m_high);

    m_pause = new QPushButton(QStringLiteral("&Pause"), this);
    m_pause->setCheckable(true);
    m_clear = new QPushButton(QStringLiteral("&Clear"), this);
    m_clear->setToolTip(QStringLiteral("Forget the samples of every curve and the curves of earlier pages"));
    m_record = new QPushButton(QStringLiteral("&Record\u2026"), this);
    m_record->setCheckable(true);
    m_recordingText = new QLabel(this);
    m_recordingText->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *side = new QVBoxLayout;
    side->addWidget(curvesLabel);
    side->addWidget(m_curveList, 1);
    auto *range = new QFormLayout;
    range->addRow(m_fixed);
    range->addRow(lowLabel, m_low);
    range->addRow(highLabel, m_high);
    side->addLayout(range);
    auto *top = new QHBoxLayout;
    // The stretch gives spare width to the graph, while the column beside it keeps its own.
    top->addWidget(m_view, 1);
    top->addLayout(side);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(spanLabel);
    buttons->addWidget(m_span);
    buttons->addWidget(m_pause);
    buttons->addWidget(m_clear);
    buttons->addWidget(m_record);
    buttons->addWidget(m_recordingText, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(900, 480);

    connect(&values, &live::LiveValues::pageStarted, this, &LiveGraphWindow::startPage);
    connect(&values, &live::LiveValues::valuesUpdated, this, &LiveGraphWindow::addValues);
    connect(&recorder, &live::ValueRecorder::stateChanged, this, &LiveGraphWindow::showRecordingState);
    connect(m_span, &QComboBox::currentIndexChanged, this, &LiveGraphWindow::refresh);
    // Only the picture stops: addValues goes on filling the history during a pause, so the curves
    // continue without a gap afterwards. m_frozenAt is set at either toggle but is read only while
    // the button is down.
    connect(m_pause, &QPushButton::toggled, this, [this](bool paused) {
        m_frozenAt = m_values.now();
        m_pause->setText(paused ? QStringLiteral("&Go on") : QStringLiteral("&Pause"));
        refresh();
    });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_history.clear();
        // Clearing drops the curves of earlier pages, which come first, so their displays go from
        // the front: with 5 displays and 2 curves left, the first 3 are erased and the current
        // page keeps its settings.
        m_displays.erase(m_displays.begin(), m_displays.end() - std::ptrdiff_t(m_history.curves().size()));
        rebuildList();
    });
    connect(m_record, &QPushButton::clicked, this, &LiveGraphWindow::onRecord);
    connect(m_curveList, &QListWidget::currentRowChanged, this, &LiveGraphWindow::onCurveSelected);
    // This signal comes for a changed text as well as for a changed tick; a new text just stores
    // the same visibility again.
    connect(m_curveList, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        const int row = m_curveList->row(item);
        if (row >= 0 && size_t(row) < m_displays.size())
            m_displays[size_t(row)].visible = item->checkState() == Qt::Checked;
        refresh();
    });
    connect(m_fixed, &QCheckBox::toggled, this, &LiveGraphWindow::onRangeEdited);
    connect(m_low, &QDoubleSpinBox::valueChanged, this, &LiveGraphWindow::onRangeEdited);
    connect(m_high, &QDoubleSpinBox::valueChanged, this, &LiveGraphWindow::onRangeEdited);
    // The picture moves on while no value changes; a repaint each 50 ms is as often as a value comes at 20 Hz.
    m_refresh.setInterval(50);
    connect(&m_refresh, &QTimer::timeout, this, &LiveGraphWindow::refresh);

    // The page shown when the window is made is the first one it follows.
    startPage();
    showRecordingState();
}

qint64 LiveGraphWindow::span() const
{
    return m_span->currentData().toLongLong();
}

// Refreshing at once brings the picture up to date without waiting for the first tick.
void LiveGraphWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_refresh.start();
    refresh();
}

// Only the repainting stops. The connections to the values stay, so a hidden window goes on
// collecting samples and shows them when it is opened again.
void LiveGraphWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_refresh.stop();
}

// Gives the history the captions of the new page's boxes. Resizing keeps the displays already
// there and adds default ones for new curves, and must come before rebuildList, which reads a
// display for each curve.
void LiveGraphWindow::startPage()
{
    QByteArrayList captions;
    for (const live::ValueBoxColumn &box : m_values.page().boxes())
        captions << box.caption;
    m_history.startPage(captions);
    m_displays.resize(m_history.curves().size());
    rebuildList();
}

// The list texts change at once with the values; the graph can wait for the timer.
void LiveGraphWindow::addValues(qint64 milliseconds)
{
    m_history.add(milliseconds, m_values.page().texts(), m_values.page().numbers());
    updateListTexts();
}

// Makes one row per curve, in the history's order. The list's signals are blocked meanwhile, or
// the half-built rows would set off the handlers for selection and ticks.
void LiveGraphWindow::rebuildList()
{
    const QSignalBlocker blocker(m_curveList);
    const int current = m_curveList->currentRow();
    m_curveList->clear();
    const std::vector<live::LiveCurve> &curves = m_history.curves();
    for (size_t i = 0; i < curves.size(); ++i) {
        auto *item = new QListWidgetItem(swatch(curveColour(i)), QString(), m_curveList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(m_displays[i].visible ? Qt::Checked : Qt::Unchecked);
    }
    updateListTexts();
    // Keeps the selected row, or the last one if the list got shorter: row 4 becomes row 1 when
    // two rows remain. With nothing selected, or an empty list, it is -1.
    m_curveList->setCurrentRow(std::min(current, m_curveList->count() - 1));
    // Called by hand because the blocked list did not announce the new selection.
    onCurveSelected();
}

void LiveGraphWindow::updateListTexts()
{
    const std::vector<live::LiveCurve> &curves = m_history.curves();
    for (size_t i = 0; i < curves.size() && int(i) < m_curveList->count(); ++i) {
        const live::LiveCurve &curve = curves[i];
        QString text = unitText(curve.name) + QStringLiteral(": ") + unitText(curve.lastText);
        // Curves before currentFirst belong to pages shown before.
        if (i < m_history.currentFirst())
            text += QStringLiteral(" (earlier page)");
        QListWidgetItem *item = m_curveList->item(int(i));
        // Setting an equal text is skipped, as values may arrive many times a second and each
        // change repaints the row and raises itemChanged.
        if (item->text() != text)
            item->setText(text);
    }
}

// Loads the range controls from the selected curve and makes it the one with the value scale. With
// no selection the scale goes and the controls are disabled.
void LiveGraphWindow::onCurveSelected()
{
    const int row = m_curveList->currentRow();
    const bool selected = row >= 0 && size_t(row) < m_displays.size();
    m_view->setAxisCurve(selected ? std::optional<size_t>(size_t(row)) : std::nullopt);
    // Filling the controls would otherwise look like an edit by the user, and onRangeEdited would
    // store a range while the controls still mix two curves.
    const QSignalBlocker fixedBlocker(m_fixed);
    const QSignalBlocker lowBlocker(m_low);
    const QSignalBlocker highBlocker(m_high);
    m_fixed->setEnabled(selected);
    const auto fixed = selected ? m_displays[size_t(row)].fixedRange : std::nullopt;
    m_fixed->setChecked(fixed.has_value());
    m_low->setEnabled(fixed.has_value());
    m_high->setEnabled(fixed.has_value());
    if (selected) {
        // The view works out the range from its own displays, so it needs the current ones before
        // it is asked. A curve without values shows 0 to 100.
        m_view->setDisplays(m_displays);
        const auto range = m_view->drawnRange(size_t(row)).value_or(std::pair(0.0, 100.0));
        m_low->setValue(range.first);
        m_high->setValue(range.second);
    }
    refresh();
}

// Serves the check box and both bounds. Unchecking drops the fixed range, so the curve follows its
// seen values again; checking or changing a bound stores a new one for the selected curve.
void LiveGraphWindow::onRangeEdited()
{
    const int row = m_curveList->currentRow();
    if (row < 0 || size_t(row) >= m_displays.size())
        return;
    CurveDisplay &display = m_displays[size_t(row)];
    if (!m_fixed->isChecked()) {
        display.fixedRange.reset();
    } else {
        if (!display.fixedRange) {
            // Fixing starts from the range shown, so the picture does not jump.
            m_view->setDisplays(m_displays);
            const auto shown = m_view->drawnRange(size_t(row)).value_or(std::pair(0.0, 100.0));
            // Without the blockers the first setValue would enter this method again before
            // fixedRange is stored.
            const QSignalBlocker lowBlocker(m_low);
            const QSignalBlocker highBlocker(m_high);
            m_low->setValue(shown.first);
            m_high->setValue(shown.second);
        }
        // A range with its bounds the wrong way round or equal is not drawn; the low bound is kept below.
        const double low = m_low->value();
        // The bounds end up at least one step of the box apart: with 3 decimals, a low and high of
        // 5 are stored as 5 to 5.001. The high box keeps showing what was typed.
        const double high = std::max(m_high->value(), low + std::pow(10.0, -m_low->decimals()));
        display.fixedRange = std::pair(low, high);
    }
    m_low->setEnabled(m_fixed->isChecked());
    m_high->setEnabled(m_fixed->isChecked());
    refresh();
}

// One button starts and stops. A running recording is stopped without a question, otherwise the
// chooser asks for a file and an empty path means the user cancelled.
void LiveGraphWindow::onRecord()
{
    if (m_recorder.running()) {
        m_recorder.stop();
        return;
    }
    const safefile::DialogAnswer answer = m_chooser();
    if (!answer.path.isEmpty())
        m_recorder.start(answer.path, answer.folder);
    // The click has already toggled the button, so after a cancelled choice or a failed start it
    // must be set back to the recorder's real state.
    showRecordingState();
}

// Also supplies the notice in LiveConsole. A running recording comes before an old failure, and
// the empty text means there is nothing to tell. Both strings go into one arg call, which fills
// them in a single pass, so a path containing %2 stays as it is.
QString LiveGraphWindow::recordingText(const live::ValueRecorder &recorder)
{
    if (recorder.running())
        return QStringLiteral("Recording to %1, %2")
            .arg(QDir::toNativeSeparators(recorder.path()), graph::timeLabel(recorder.duration() / kSecond, 1));
    if (!recorder.failure().isEmpty())
        return QStringLiteral("Not recording: %1").arg(recorder.failure());
    return {};
}

void LiveGraphWindow::showRecordingState()
{
    const QSignalBlocker blocker(m_record);
    m_record->setChecked(m_recorder.running());
    m_record->setText(m_recorder.running() ? QStringLiteral("Stop &recording") : QStringLiteral("&Record\u2026"));
    m_recordingText->setText(recordingText(m_recorder));
}

// Hands the view all it needs for the next picture, with the end of the span at the frozen time
// during a pause and at the present otherwise. The recording text is renewed here too, because its
// duration grows without a state change.
void LiveGraphWindow::refresh()
{
    m_view->setDisplays(m_displays);
    m_view->setSpan(span(), m_pause->isChecked() ? m_frozenAt : m_values.now());
    m_view->update();
    if (m_recorder.running())
        m_recordingText->setText(recordingText(m_recorder));
}

} // namespace orbanex
