#pragma once

#include <QPointer>
#include <QWidget>

namespace orbanex {

// A ring in the console's accent colour drawn around a control while it has the
// keyboard focus, for controls whose own look shows the focus faintly or not at all:
// a text field's caret, a read-only field, a system push button's thin ring. The ring
// lies just outside the control, over its parent, and takes no pointer input.
class FocusOutline : public QWidget {
    Q_OBJECT

public:
    static constexpr int kThickness = 2;

    // Gives `control` its ring; it goes with the control. The control needs a parent.
    static void attach(QWidget &control);

    const QWidget *control() const { return m_control; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    explicit FocusOutline(QWidget &control);
    void follow();

    QPointer<QWidget> m_control;
};

} // namespace orbanex
