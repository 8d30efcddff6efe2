#pragma once

#include "logscope_core/backgroundjobs.h"
#include "logscope_core/clogscopedoc.h"

#include <QObject>
#include <QString>

namespace logscope {

// Reads log files on worker threads so the window stays responsive. One read
// is current at a time: starting another or cancelling abandons the current
// one, whose worker stops at its next block and whose result is dropped.
class LogLoader : public QObject {
    Q_OBJECT

public:
    explicit LogLoader(QObject *parent = nullptr);

    void start(const QString &path);
    void cancel() { m_jobs.cancel(); }
    bool isLoading() const { return m_jobs.isRunning(); }
    // The log of the last loaded() signal, handed over once.
    LoadedLog takeLog() { return std::move(m_log); }

signals:
    void progressed(int percent);
    void loaded(const QString &path);
    void failed(const QString &message);

private:
    void finish(LogReadResult result);

    QString m_path; // of the current read
    LoadedLog m_log;
    BackgroundJobs<ReadControl, LogReadResult> m_jobs;
};

} // namespace logscope
