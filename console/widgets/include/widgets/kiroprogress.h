#pragma once

#include <QColor>
#include <QWidget>

namespace orbanex {

// Progress bar: a bevelled track with an orange fill from the left whose
// length follows the position within the range. SetPos() draws at once.
class CKiroProgress : public QWidget {
    Q_OBJECT

public:
    explicit CKiroProgress(QWidget *parent = nullptr);

    // A child of `parent` at `rect`, not yet shown.
    void Create(const QRect &rect, QWidget *parent);

    // Stores the range and returns its lower end; draws nothing, keeps pos().
    int SetRange(int minPos, int maxPos);
    // Stores the position limited to the range and draws at once.
    void SetPos(int pos);

    int pos() const { return m_pos; }
    int minPos() const { return m_minPos; }
    int maxPos() const { return m_maxPos; }
    // Length in pixels of the fill of the last drawing.
    int barLength() const { return m_barLength; }

    // Fill length for a position on a bar `width` pixels wide: the share of
    // the range times (width - 6), cut towards zero; 0 for an empty range.
    static int fillLength(int pos, int minPos, int maxPos, int width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_maxPos = 100;
    int m_minPos = 0;
    int m_pos = 0;
    int m_barLength = 0;
    QColor m_backColor{0, 0, 0};
    QColor m_barColor{255, 128, 64};
};

} // namespace orbanex
