#pragma once

#include "logscope_core/clogscopedoc.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QThread;

namespace logscope {

// Reads log files on worker threads so the window stays responsive. One read
// is current at a time: starting another or cancelling abandons the current
// one, whose worker stops at its next block and whose result is dropped.
class LogLoader : public QObject {
    Q_OBJECT

public:
    explicit LogLoader(QObject *parent = nullptr);
    ~LogLoader() override;

    void start(const QString &path);
    void cancel();
    bool isLoading() const { return m_current != nullptr; }
    // The log of the last loaded() signal, handed over once.
    LoadedLog takeLog() { return std::move(m_log); }

signals:
    void progressed(int percent);
    void loaded(const QString &path);
    void failed(const QString &message);

private:
    struct Job;

    void finish(const std::shared_ptr<Job> &job);
    void report(const std::shared_ptr<Job> &job, int percent);
    void forget(const Job *job);

    std::shared_ptr<Job> m_current;
    std::vector<std::shared_ptr<Job>> m_jobs; // every job whose worker may still run
    LoadedLog m_log;
};

} // namespace logscope
