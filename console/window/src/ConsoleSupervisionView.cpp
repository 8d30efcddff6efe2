/*
 * Gives the supervision code its status line, timer, messages and questions through the objects
 * passed in at construction.
 */
#include "window/ConsoleSupervisionView.h"

#include "window/ConsoleDialogs.h"
#include "window/StatusLine.h"

#include <QTimer>

namespace orbanex {

ConsoleSupervisionView::ConsoleSupervisionView(StatusLine &statusLine, QWidget &window, QTimer &timer,
                                               ConsoleDialogs &dialogs)
    : m_statusLine(statusLine), m_window(window), m_timer(timer), m_dialogs(dialogs)
{
}

void ConsoleSupervisionView::ShowStatus(const QString &text, StatusPicture picture)
{
    m_statusLine.Show(text, picture);
}

// Starting a timer that already runs restarts it with the new period, so a repeated call puts off
// the next tick.
void ConsoleSupervisionView::StartTimer(int periodMs)
{
    m_timer.start(periodMs);
}

void ConsoleSupervisionView::ShowMessage(const QString &text)
{
    m_dialogs.Tell(&m_window, text, ConsoleDialogs::Icon::None);
}

// Yes is the preselected button, so pressing Enter straight away agrees.
bool ConsoleSupervisionView::AskYesNo(const QString &question)
{
    return m_dialogs.AskYesNo(&m_window, question, ConsoleDialogs::Icon::None, ConsoleDialogs::Default::Yes);
}

} // namespace orbanex
