#pragma once

#include "supervision/ConnectionSupervisor.h"

class COrbanexNewDlg;
class ConsoleDialogs;
class QTimer;

// The main window as the supervisor sees it: its status line, its timer 1 and
// its message boxes.
class ConsoleSupervisionView final : public orbanex::SupervisionView {
public:
    ConsoleSupervisionView(COrbanexNewDlg &window, QTimer &timer, ConsoleDialogs &dialogs);

    void ShowStatus(const QString &text, orbanex::StatusPicture picture) override;
    void StartTimer(int periodMs) override;
    void ShowMessage(const QString &text) override;
    bool AskYesNo(const QString &question) override;

private:
    COrbanexNewDlg &m_window;
    QTimer &m_timer;
    ConsoleDialogs &m_dialogs;
};
