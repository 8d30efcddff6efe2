#pragma once

#include "supervision/ConnectionSupervisor.h"

class QTimer;
class QWidget;

namespace orbanex {

class ConsoleDialogs;
class StatusLine;

// The console window as the supervisor sees it: its status line, the supervision
// timer and the message boxes shown over the window.
class ConsoleSupervisionView final : public SupervisionView {
public:
    ConsoleSupervisionView(StatusLine &statusLine, QWidget &window, QTimer &timer, ConsoleDialogs &dialogs);

    void ShowStatus(const QString &text, StatusPicture picture) override;
    void StartTimer(int periodMs) override;
    void ShowMessage(const QString &text) override;
    bool AskYesNo(const QString &question) override;

private:
    StatusLine &m_statusLine;
    QWidget &m_window;
    QTimer &m_timer;
    ConsoleDialogs &m_dialogs;
};

} // namespace orbanex
