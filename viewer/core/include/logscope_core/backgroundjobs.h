#pragma once

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace logscope {

// Runs one kind of long work on worker threads for an object of the window thread, so
// the window stays responsive. One job is current at a time: starting another or
// cancelling asks the current one to stop, and whatever it still reports is dropped.
// The owner hears, on its own thread and for the current job only, its progress in whole
// percents and then its outcome.
//
// `Control` is what the work polls and reports through: a `cancelRequested` flag and a
// `progress(done, total)` callback, called on the worker.
template <typename Control, typename Outcome>
class BackgroundJobs {
public:
    using Work = std::function<Outcome(Control &control)>;
    using ProgressHandler = std::function<void(int percent)>;
    using OutcomeHandler = std::function<void(Outcome outcome)>;

    BackgroundJobs(QObject *owner, ProgressHandler progressed, OutcomeHandler finished)
        : m_owner(owner), m_progressed(std::move(progressed)), m_finished(std::move(finished))
    {
    }

    // Stops every worker and waits for it: the workers post to the owner, so none may
    // outlive it.
    ~BackgroundJobs()
    {
        for (const auto &job : m_jobs)
            job->control.cancelRequested = true;
        // An outcome no queued call took yet is dropped under its lock, which orders all
        // the worker did with the job before the job goes; the wait alone is not seen by
        // the thread sanitizer.
        for (const auto &job : m_jobs) {
            job->worker->wait();
            const std::lock_guard lock(job->outcomeLock);
            job->outcome.reset();
        }
    }

    BackgroundJobs(const BackgroundJobs &) = delete;
    BackgroundJobs &operator=(const BackgroundJobs &) = delete;

    // Cancels the current job and runs `work(control)` on a new worker; its result is
    // the job's outcome.
    void start(Work work)
    {
        cancel();
        auto job = std::make_shared<Job>();
        Job *raw = job.get();
        const std::weak_ptr<Job> weak = job;
        raw->control.progress = [this, weak, raw](qint64 done, qint64 total) {
            const int percent = total > 0 ? int(done * 100 / total) : 100;
            if (percent == raw->reportedPercent)
                return;
            raw->reportedPercent = percent;
            QMetaObject::invokeMethod(
                m_owner,
                [this, weak, percent] {
                    if (const auto alive = weak.lock(); alive && alive == m_current)
                        m_progressed(percent);
                },
                Qt::QueuedConnection);
        };
        raw->worker.reset(QThread::create([this, weak, raw, work = std::move(work)]() mutable {
            Outcome outcome = work(raw->control);
            {
                const std::lock_guard lock(raw->outcomeLock);
                raw->outcome = std::move(outcome);
            }
            QMetaObject::invokeMethod(
                m_owner,
                [this, weak] {
                    if (const auto alive = weak.lock())
                        finish(alive);
                },
                Qt::QueuedConnection);
        }));
        QObject::connect(raw->worker.get(), &QThread::finished, m_owner, [this, raw] { forget(raw); });
        m_jobs.push_back(job);
        m_current = job;
        raw->worker->start();
    }

    void cancel()
    {
        if (!m_current)
            return;
        m_current->control.cancelRequested = true;
        m_current = nullptr;
    }

    bool isRunning() const { return m_current != nullptr; }

private:
    struct Job {
        Control control;
        std::unique_ptr<QThread> worker;
        int reportedPercent = -1; // touched by the worker only
        // The worker leaves its outcome here and the owner's thread takes it, both under
        // the lock; the queued call that follows only says it is there. The lock orders
        // all the worker wrote before the owner's thread reads it.
        std::mutex outcomeLock;
        std::optional<Outcome> outcome;
    };

    void finish(const std::shared_ptr<Job> &job)
    {
        std::optional<Outcome> outcome;
        {
            const std::lock_guard lock(job->outcomeLock);
            outcome.swap(job->outcome);
        }
        // An abandoned job's outcome is dropped here, on the owner's thread.
        if (job != m_current || !outcome)
            return;
        m_current = nullptr;
        m_finished(std::move(*outcome));
    }

    void forget(const Job *job)
    {
        // finished() comes while the thread is ending; it is gone once wait() returns.
        job->worker->wait();
        std::erase_if(m_jobs, [job](const auto &held) { return held.get() == job; });
    }

    QObject *m_owner;
    ProgressHandler m_progressed;
    OutcomeHandler m_finished;
    std::shared_ptr<Job> m_current;
    std::vector<std::shared_ptr<Job>> m_jobs; // every job whose worker may still run
};

} // namespace logscope
