#pragma once

#include <QWidget>

class QPushButton;
class QTableWidget;

namespace logscope {

class CLogscopeDoc;

// The logs shown, one row each: the file, its label (editable) and its offset
// on the time axis in seconds (editable), with buttons that align the chosen
// log at the cursors or close it. The window only asks; the main window
// changes the logs and calls refresh().
class CLogsDlg : public QWidget {
    Q_OBJECT

public:
    explicit CLogsDlg(const CLogscopeDoc &doc, QWidget *parent = nullptr);

    // Shows the logs as the document holds them now.
    void refresh();
    // The log the buttons act on: the chosen row, else the last log.
    int chosenLog() const;
    QTableWidget *table() const { return m_table; }

signals:
    void labelEdited(int log, const QString &label);
    void offsetEdited(int log, qint64 offset);
    void alignRequested(int log);
    void closeRequested(int log);

private:
    void cellEdited(int row, int column);

    const CLogscopeDoc &m_doc;
    QTableWidget *m_table = nullptr;
    QPushButton *m_align = nullptr;
    QPushButton *m_close = nullptr;
    bool m_refreshing = false;
};

} // namespace logscope
