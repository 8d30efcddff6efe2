#pragma once

#include "live/LiveHistory.h"
#include "safefile/SaveChoice.h"
#include "window/LiveGraphView.h"

#include <QTimer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace orbanex {

namespace live {
class LiveValues;
class ValueRecorder;
} // namespace live

// The live graph window: a curve for each value box of the pages shown, the
// list of curves with their last values (a check box hides a curve), the time
// span, the range of the selected curve, pause, clear and the recording. Every
// control is reached by keyboard. Pausing freezes the picture; the history and
// the recording go on.
class LiveGraphWindow : public QWidget {
    Q_OBJECT
public:
    // Asks where a recording goes; an empty path when cancelled.
    using RecordingChooser = std::function<safefile::DialogAnswer()>;

    static constexpr qint64 kDefaultSpan = 60000;

    LiveGraphWindow(const live::LiveValues &values, live::ValueRecorder &recorder, RecordingChooser chooser,
                    QWidget *parent = nullptr);

    const live::LiveHistory &history() const { return m_history; }
    LiveGraphView &view() { return *m_view; }
    QListWidget &curveList() { return *m_curveList; }
    QPushButton &recordButton() { return *m_record; }
    QPushButton &pauseButton() { return *m_pause; }
    QPushButton &clearButton() { return *m_clear; }
    QComboBox &spanBox() { return *m_span; }
    QCheckBox &fixedRangeBox() { return *m_fixed; }
    QLabel &recordingLabel() { return *m_recordingText; }
    const std::vector<CurveDisplay> &displays() const { return m_displays; }

    // The recording's state in words: "Recording to FILE, 00:01:05", why the last
    // one stopped or could not start ("Not recording: REASON"), or nothing.
    static QString recordingText(const live::ValueRecorder &recorder);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void startPage();
    void addValues(qint64 milliseconds);
    void rebuildList();
    void updateListTexts();
    void onCurveSelected();
    void onRangeEdited();
    void onRecord();
    void showRecordingState();
    void refresh();
    qint64 span() const;

    const live::LiveValues &m_values;
    live::ValueRecorder &m_recorder;
    RecordingChooser m_chooser;
    live::LiveHistory m_history;
    std::vector<CurveDisplay> m_displays;
    LiveGraphView *m_view;
    QListWidget *m_curveList;
    QComboBox *m_span;
    QPushButton *m_pause;
    QPushButton *m_clear;
    QPushButton *m_record;
    QCheckBox *m_fixed;
    QDoubleSpinBox *m_low;
    QDoubleSpinBox *m_high;
    QLabel *m_recordingText;
    QTimer m_refresh;
    qint64 m_frozenAt = 0;
};

} // namespace orbanex
