#pragma once

#include "logscope_core/clogscopedoc.h"
#include "logscope_core/numberformat.h"

#include <QMainWindow>

class CLogscopeView;
class FilePrompts;
class QAction;
class QLabel;

// The main window: menu, accelerator, the graph view and the time bar along
// the bottom. Runs Open and Export CSV for the document it owns.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    explicit CMainFrame(FilePrompts &prompts, QWidget *parent = nullptr);

    const CLogscopeDoc &document() const { return m_doc; }
    const NumberFormat &numberFormat() const { return m_format; }
    CLogscopeView *view() const { return m_view; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QAction *lineOptionsAction() const { return m_lineOptionsAction; }

    // Reads the log at path and shows it; a log that cannot be read is reported
    // and the one shown before stays. An empty path only refreshes the view.
    void openLogFile(const QString &path);

public slots:
    void openLog();
    void exportCsv();
    void showInfo();

private:
    QWidget *createTimeBar();
    void createMenus();
    void updateTitle();

    FilePrompts &m_prompts;
    CLogscopeDoc m_doc;
    NumberFormat m_format;
    CLogscopeView *m_view = nullptr;
    QLabel *m_timeLabel = nullptr;
    QAction *m_lineOptionsAction = nullptr;
};
