#pragma once

#include "logscope_core/cursorpair.h"
#include "logscope_core/plotpoints.h"

#include <QAbstractScrollArea>

class CLineOpt;
class CLogscopeDoc;
class CValueDlg;
class NumberFormat;

// The scrolling graph: every visible channel as a polyline against the sample
// index on black, a grey cursor line on one sample, and the time of that
// sample, under a time axis with grid lines and a legend of the values at the
// cursor (each can be switched off). Shift with a click or the arrow keys sets
// a second, lighter cursor line; Escape removes it. Owns the Line options
// window and the values panel.
class CLogscopeView : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int kMinXStep = 5;
    static constexpr int kMaxXStep = 50;
    static constexpr int kBandMargin = 10; // pixels below the low bound

    CLogscopeView(const CLogscopeDoc &doc, const NumberFormat &format, QWidget *parent = nullptr);

    int xStep() const { return m_xStep; }
    qint32 cursorIndex() const { return m_cursors.main; }
    const CursorPair &cursors() const { return m_cursors; }
    QString timeText() const;
    bool optionsShown() const { return m_optionsShown; }
    int scrollPosition() const;
    CLineOpt *lineOptions() const { return m_lineOpt; }
    CValueDlg *valuePanel() const { return m_valueDlg; }
    // The first and last sample drawn wholly inside the viewport.
    std::pair<qint32, qint32> visibleSamples() const;
    bool timeAxisShown() const { return m_timeAxisShown; }
    bool legendShown() const { return m_legendShown; }
    // The points of the last repaint.
    const PlotPoints &points() const { return m_points; }

public slots:
    // A log was opened (or the chooser cancelled): keep the cursor inside the
    // log and redraw.
    void documentLoaded();
    void zoomIn();
    void zoomOut();
    void toggleLineOptions();
    void showValues();
    void refreshValues();
    void setTimeAxisShown(bool shown);
    void setLegendShown(bool shown);

signals:
    void timeTextChanged(const QString &text);
    void optionsShownChanged(bool shown);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    // Changes the scale keeping the time under viewport x `anchor` where it
    // is, then brings the cursor on screen if it left it.
    void setXStep(int step, int anchor);
    void zoomStep(int direction);
    void ensureVisible(qint32 sample);
    void setCursorIndex(qint32 index);
    void moveSecondCursor(qint32 step);
    qint32 limitToLog(qint32 index) const;
    void updateScrollExtent();
    void setOptionsShown(bool shown);

    const CLogscopeDoc &m_doc;
    const NumberFormat &m_format;
    int m_xStep = kMinXStep;
    CursorPair m_cursors;
    PlotPoints m_points;
    bool m_optionsShown = false;
    bool m_timeAxisShown = true;
    bool m_legendShown = true;
    CLineOpt *m_lineOpt = nullptr;
    CValueDlg *m_valueDlg = nullptr;
};
