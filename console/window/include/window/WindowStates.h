#pragma once

#include <QObject>
#include <QRect>

#include <optional>

class QWidget;

namespace orbanex {

// Changes a window between maximised and normal through the window system's states,
// and sizes it only where the system lets it. Where the system confirms a state
// before the window may take another size (a Wayland compositor ends the program
// for a surface that does not match the maximised state it configured), a window
// the system holds maximised gets its normal geometry once the system reports it
// normal again. Elsewhere the geometry is set at once, as a window manager expects.
class WindowStates : public QObject {
    Q_OBJECT
public:
    enum class Confirmation { Immediate, AwaitSystem };
    // AwaitSystem on Wayland, Immediate elsewhere.
    static Confirmation platformConfirmation();

    WindowStates(QWidget &window, Confirmation confirmation);

    // Shows the window in its normal state with this size and place (the place is
    // the system's choice on Wayland).
    void showNormal(const QRect &geometry);
    // Shows the window maximised. A window not yet maximised first takes `area`, so
    // it has the right size where nothing else sizes it (no window manager); a
    // normal geometry still waiting for the system is dropped.
    void showMaximised(const QRect &area);

    // A normal geometry waits for the system to report the window normal, or for
    // the window to take it.
    bool waiting() const { return m_pending.has_value(); }
    // The user took the window over (a drag of its frame): a geometry still waiting
    // is given up.
    void dropPending();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool heldMaximised() const;
    void applyPendingLater();

    QWidget &m_window;
    Confirmation m_confirmation;
    std::optional<QRect> m_pending;
    // The system reported the window normal since the geometry was asked for.
    bool m_confirmed = false;
    bool m_watching = false;
};

} // namespace orbanex
