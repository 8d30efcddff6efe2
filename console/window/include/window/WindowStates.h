#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <optional>

class QWidget;
class QWindow;

namespace orbanex {

// Changes a window between maximised and normal through the window system's states,
// and sizes it only where the system lets it. Where the system confirms a state
// before the window may take another size (a Wayland compositor ends the program
// for a surface that does not match the maximised state it configured), a window
// the system holds maximised gets its normal geometry once the system reports it
// normal again, and one state is asked for at a time: a state asked for while the
// system has not yet answered the last waits for that answer, since the system may
// still put the window in the state asked for before. Elsewhere the geometry is set
// at once, as a window manager expects.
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

    // A state waits for the system's answer to the one asked for before it, or a
    // normal geometry for the system to report the window normal.
    bool waiting() const { return m_next.has_value() || m_pending.has_value(); }
    // The user took the window over (a drag of its frame): a geometry still waiting
    // is given up.
    void dropPending();

    // How long an answer is waited for before the state is asked for again, and how
    // often, before the next state is asked for anyway.
    static constexpr int kAnswerTimeoutMs = 300;
    static constexpr int kResends = 3;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Request {
        bool maximised = false;
        QRect geometry; // the normal geometry, or the area a window takes before it is maximised
    };

    // Asks the system for the state, or, while it has not answered the last, keeps it
    // to ask for once it has.
    void request(const Request &request);
    void ask(const Request &request);
    void expectAnswer(bool maximised);
    void answerOverdue();
    void askNextLater();
    bool heldMaximised() const;
    void watchSystemReports();
    void applyPendingLater();

    QWidget &m_window;
    Confirmation m_confirmation;
    QPointer<QWindow> m_watched;
    // The state the system reported last.
    Qt::WindowStates m_reported;
    // Maximised or not: asked of the system and not answered yet.
    std::optional<bool> m_asked;
    QTimer m_answerTimeout;
    int m_resends = 0;
    // Asked for while the system had not answered.
    std::optional<Request> m_next;
    std::optional<QRect> m_pending;
    // The system reported the window normal since the geometry was asked for.
    bool m_confirmed = false;
};

} // namespace orbanex
