#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace logscope {

// Puts a tool window of the main window where the user last left it, when
// that spot is still on a screen, else over the main window's top-left
// corner, `leftMargin` pixels in from its left edge, clear of the legend in
// the graph's top-right corner. Every move the user makes is remembered in
// the viewer's settings under `key`.
class WindowPlacement : public QObject {
public:
    WindowPlacement(QWidget *window, QString key, int leftMargin);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QWidget *m_window;
    QString m_key;
    int m_leftMargin;
    bool m_placed = false;
    bool m_placing = false;
};

} // namespace logscope
