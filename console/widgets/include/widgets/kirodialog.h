#pragma once

#include <QDialog>

namespace orbanex {

class CKiroButtonBase;
class CKiroSysButton;

namespace kiro {

// Standard command ids of the popup windows, and the results of their modal runs.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

} // namespace kiro

// Base of the console's popup windows: a frameless window with a dark body, an
// orange band along the top by which it is dragged, an orange frame, and close
// (command 101) and minimise (command 103) buttons in the band.
//
// The commands of the buttons handed to takeCommandsOf() go to OnCommand(): 1 ends the window with IDOK, 2 and 101 with
// IDCANCEL, 103 minimises it (and its owner too when it runs modally). Enter is command 1 unless a focused button takes
// it as its press, Escape command 2. DoModal() returns IDOK (1) or IDCANCEL (2); a modeless window ended by a command
// is hidden and stays alive.
class CKiroDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int BandHeight = 25;
    static constexpr int CloseCommand = 101;
    static constexpr int MinimiseCommand = 103;

    CKiroDialog(QWidget *parent, bool showSystemButtons);

    virtual int DoModal();

    bool isModalRun() const { return m_modal; }
    bool isDragging() const { return m_dragging; }
    // The band's buttons; null before the window is first shown.
    CKiroSysButton *closeButton() const { return m_close; }
    CKiroSysButton *minimiseButton() const { return m_minimise; }

    void accept() override;
    void reject() override;
    void setVisible(bool visible) override;

protected:
    virtual void OnCommand(int id);
    // The button's clicks become commands of this window.
    void takeCommandsOf(const CKiroButtonBase &button);
    // Moves the window over the middle of its owner's window (the screen's work
    // area without an owner), size unchanged. A window that has not been moved
    // when it is first shown is placed so, before it is created on screen.
    void centreOnOwner();

    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createSystemButtons();
    void placeSystemButtons();

    bool m_modal = false;
    bool m_showSystemButtons = true;
    int m_dragX = 0;
    int m_dragY = 0;
    bool m_dragging = false;
    CKiroSysButton *m_close = nullptr;
    CKiroSysButton *m_minimise = nullptr;
};

} // namespace orbanex
