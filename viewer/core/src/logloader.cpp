#include "logscope_core/logloader.h"

#include <QThread>

#include <mutex>
#include <optional>

namespace logscope {

struct LogLoader::Job {
    QString path;
    ReadControl control;
    std::unique_ptr<QThread> worker;
    int reportedPercent = -1; // touched by the worker only
    // The worker leaves its result here and the window thread takes it, both
    // under the lock; the queued call that follows only says it is there. The
    // lock orders the log's memory, written on the worker, before every read of
    // it on the window thread.
    std::mutex resultLock;
    std::optional<LogReadResult> result;
};

LogLoader::LogLoader(QObject *parent) : QObject(parent) {}

LogLoader::~LogLoader()
{
    // The workers post to this object, so none may outlive it.
    for (const auto &job : m_jobs)
        job->control.cancelRequested = true;
    // A result no queued call took yet is dropped under its lock, which orders
    // it after the worker's writes; the wait alone is not seen by the thread
    // sanitizer.
    for (const auto &job : m_jobs) {
        job->worker->wait();
        const std::lock_guard lock(job->resultLock);
        job->result.reset();
    }
}

void LogLoader::start(const QString &path)
{
    cancel();
    auto job = std::make_shared<Job>();
    job->path = path;
    Job *raw = job.get();
    job->control.progress = [this, job = std::weak_ptr<Job>(job), raw](qint64 read, qint64 total) {
        const int percent = total > 0 ? int(read * 100 / total) : 100;
        if (percent == raw->reportedPercent)
            return;
        raw->reportedPercent = percent;
        QMetaObject::invokeMethod(
            this,
            [this, job, percent] {
                if (const auto alive = job.lock())
                    report(alive, percent);
            },
            Qt::QueuedConnection);
    };
    job->worker.reset(QThread::create([this, job = std::weak_ptr<Job>(job), raw] {
        LogReadResult result = readLogFile(raw->path, &raw->control);
        {
            const std::lock_guard lock(raw->resultLock);
            raw->result = std::move(result);
        }
        QMetaObject::invokeMethod(
            this,
            [this, job] {
                if (const auto alive = job.lock())
                    finish(alive);
            },
            Qt::QueuedConnection);
    }));
    connect(job->worker.get(), &QThread::finished, this, [this, raw] { forget(raw); });
    m_jobs.push_back(job);
    m_current = job;
    job->worker->start();
}

void LogLoader::cancel()
{
    if (!m_current)
        return;
    m_current->control.cancelRequested = true;
    m_current = nullptr;
}

void LogLoader::report(const std::shared_ptr<Job> &job, int percent)
{
    if (job == m_current)
        emit progressed(percent);
}

void LogLoader::finish(const std::shared_ptr<Job> &job)
{
    std::optional<LogReadResult> result;
    {
        const std::lock_guard lock(job->resultLock);
        result.swap(job->result);
    }
    // An abandoned read's result is dropped here, on the window thread.
    if (job != m_current || !result)
        return;
    m_current = nullptr;
    if (result->ok) {
        m_log = std::move(result->log);
        emit loaded(job->path);
    } else if (!result->cancelled) {
        emit failed(result->error);
    }
}

void LogLoader::forget(const Job *job)
{
    // finished() comes while the thread is ending; it is gone once wait() returns.
    job->worker->wait();
    std::erase_if(m_jobs, [job](const auto &held) { return held.get() == job; });
}

} // namespace logscope
