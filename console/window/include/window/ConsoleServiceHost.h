#pragma once

#include "window/SessionServices.h"

class CKiroWorkBar;
class COrbanexNewDlg;

// The main window as the session services see it: its status line and work bar,
// the tree menu of the menu window and the page controls of the client window.
class ConsoleServiceHost final : public orbanex::ServiceHost, public orbanex::MenuTreeTarget {
public:
    ConsoleServiceHost(COrbanexNewDlg &window, CKiroWorkBar &workBar);

    QWidget *hostWindow() override;
    void showStatus(const QString &text, Picture picture) override;
    void startWorkBar() override;
    void stopWorkBar() override;
    orbanex::MenuTreeTarget &menuTree() override { return *this; }
    void resetPageScroll() override;
    void createElementControl(const orbanex::PageElement &element) override;
    void removeElementControl(const orbanex::PageElement &element) override;
    QWidget *elementControl(const orbanex::PageElement &element) const override;
    QString choiceOf(QWidget *choiceBox) const override;
    QString choiceCaptionOf(QWidget *choiceBox) const override;
    void selectChoice(QWidget *choiceBox, const QString &text) override;

    // MenuTreeTarget: the menu window's tree menu; item icons 32 x 32.
    int addBranch(const QString &text, int parentIndex) override;
    int addItem(const QString &text, int commandId, int parentIndex, std::uint32_t iconId) override;

private:
    COrbanexNewDlg &m_window;
    CKiroWorkBar &m_workBar;
};
