#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QWidget>

#include <array>
#include <optional>

namespace orbanex {

// Busy animation: three orange blocks that slide 10 pixels every 50 ms from
// the left edge of the track to the right and start again. Each tick draws
// at once; a drawing without a new step (a repaint between ticks, while
// stopped, or the first one) shows the empty track. Stop draws the empty
// track at once.
class CKiroWorkBar : public QWidget {
    Q_OBJECT

public:
    static constexpr int StartX = -40;
    static constexpr int TickMilliseconds = 50;

    // Horizontal extent of one visible block, in client coordinates.
    struct Span {
        int left = 0;
        int right = 0;
        friend bool operator==(const Span &, const Span &) = default;
    };
    using Blocks = std::array<std::optional<Span>, 3>;

    explicit CKiroWorkBar(QWidget *parent = nullptr);

    // A child of `parent` at `rect`, not yet shown.
    void Create(const QRect &rect, QWidget *parent);

    void Start();
    void Stop();
    bool isRunning() const { return m_timer.isActive(); }

    // One step of the animation, as the timer makes it; draws at once.
    void tick();

    int x() const { return m_x; }

    // The visible blocks when the first one starts at `x` on a track of
    // inner width `innerWidth`, cut at both ends of the track.
    static Blocks blocksAt(int x, int innerWidth);

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    QColor m_backColor{0, 0, 0};
    QColor m_blockColor{255, 128, 64};
    int m_x = StartX;
    int m_lastX = StartX;
    int m_innerWidth = 100;
    QBasicTimer m_timer;
};

} // namespace orbanex
