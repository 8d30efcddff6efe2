#pragma once

#include <QAbstractButton>

namespace orbanex {

// Pointer and key handling shared by the console's two button classes: the
// state that selects the drawing (normal, hot, pressed), hover tracking, a
// double click taken as a press, and the click reported by command() with the
// button's command id. Pushing, capturing the pointer and deciding whether a
// release is a click stay with QAbstractButton.
// Space, Enter and Return on a focused button press it as the left button
// does: the press on the key going down, the release notice and the click on
// the key coming up, in the same order as a click's.
// A focused button that is hidden hands the focus to its window, not to the
// next control in the focus chain, which the user never chose.
class CKiroButtonBase : public QAbstractButton {
    Q_OBJECT

public:
    enum State { Normal = 1, Hot = 2, Pressed = 3 };

    explicit CKiroButtonBase(QWidget *parent = nullptr);

    int state() const { return m_state; }
    int commandId() const { return m_commandId; }
    // The button has the focus and shows it: it was not given by a click of the
    // pointer, or a key was pressed on it since.
    bool showsFocus() const { return hasFocus() && m_focusShown; }

signals:
    // A click, with the button's command id; emitted after clicked().
    void command(int id);

protected:
    void setCommandId(int id) { m_commandId = id; }

    // Called on a press of the left button or of a key after the state became
    // Pressed.
    virtual void onLeftPress() {}
    // Called on every release of the left button, over the button or not, after
    // the state became Hot, and of a pressing key; before the click is reported.
    virtual void onLeftRelease() {}

    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Ends a press by key without a click, as when the focus leaves meanwhile.
    void dropKeyPress();

    int m_state = Normal;
    // The key that holds the button down, or 0.
    int m_pressingKey = 0;
    bool m_focusShown = true;
    bool m_tracking = false;
    int m_commandId = 0;
};

} // namespace orbanex
