#pragma once

#include <QAbstractButton>

// Pointer handling shared by the console's two button classes: the state that
// selects the drawing (normal, hot, pressed), hover tracking, a double click
// taken as a press, and the click reported by command() with the button's
// command id. Pushing, capturing the pointer
// and deciding whether a release is a click stay with QAbstractButton.
// A focused button that is hidden hands the focus to its window, not to the
// next control in the focus chain, which the user never chose.
class CKiroButtonBase : public QAbstractButton {
    Q_OBJECT

public:
    enum State { Normal = 1, Hot = 2, Pressed = 3 };

    explicit CKiroButtonBase(QWidget *parent = nullptr);

    int state() const { return m_state; }
    int commandId() const { return m_commandId; }

signals:
    // A click, with the button's command id; emitted after clicked().
    void command(int id);

protected:
    void setCommandId(int id) { m_commandId = id; }

    // Called on a left-button press after the state became Pressed.
    virtual void onLeftPress() {}
    // Called on every left-button release, over the button or not, after the
    // state became Hot and before the click is reported.
    virtual void onLeftRelease() {}

    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_state = Normal;
    bool m_tracking = false;
    int m_commandId = 0;
};
