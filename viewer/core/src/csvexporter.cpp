#include "logscope_core/csvexporter.h"

#include "logscope_core/csvexport.h"
#include "logscope_core/logging.h"

#include "safefile/SafeSave.h"

#include <QThread>

#include <mutex>

namespace logscope {

struct CsvExporter::Job {
    QString path;
    std::unique_ptr<safefile::SafeSave> save;
    ExportControl control;
    std::unique_ptr<QThread> worker;
    int reportedPercent = -1; // touched by the worker only
    // The worker leaves its outcome here and the window thread takes it, both
    // under the lock; the queued call that follows only says it is there. The
    // lock orders all the worker did with the job before the window thread
    // reads the outcome or drops the job.
    std::mutex outcomeLock;
    std::optional<QString> failure;
};

CsvExporter::CsvExporter(QObject *parent) : QObject(parent) {}

CsvExporter::~CsvExporter()
{
    // The workers post to this object, so none may outlive it.
    for (const auto &job : m_jobs)
        job->control.cancelRequested = true;
    // An outcome no queued call took yet is dropped under its lock, which
    // orders all the worker did with the job before the job goes; the wait
    // alone is not seen by the thread sanitizer.
    for (const auto &job : m_jobs) {
        job->worker->wait();
        const std::lock_guard lock(job->outcomeLock);
        job->failure.reset();
    }
}

std::optional<QString> CsvExporter::start(const QString &csvPath, std::shared_ptr<const std::vector<LogSample>> samples,
                                          qint32 first, qint32 last, NumberFormat &format)
{
    cancel();
    auto job = std::make_shared<Job>();
    job->path = csvPath;
    job->save = std::make_unique<safefile::SafeSave>(csvPath);
    if (!job->save->open()) {
        const QString failure = csvSaveFailureText(*job->save->failure(), csvPath);
        qCWarning(logscopeLog) << "export failed:" << failure;
        return failure;
    }
    format.switchToUserLocale();
    Job *raw = job.get();
    job->control.progress = [this, job = std::weak_ptr<Job>(job), raw](qint64 written, qint64 total) {
        const int percent = total > 0 ? int(written * 100 / total) : 100;
        if (percent == raw->reportedPercent)
            return;
        raw->reportedPercent = percent;
        QMetaObject::invokeMethod(
            this,
            [this, job, percent] {
                if (const auto alive = job.lock(); alive && alive == m_current)
                    emit progressed(percent);
            },
            Qt::QueuedConnection);
    };
    job->worker.reset(QThread::create(
        [this, job = std::weak_ptr<Job>(job), raw, samples = std::move(samples), first, last, format]() mutable {
            const qint32 count = qint32(samples->size());
            writeCsvRange(raw->save->device(), samples->data(), count, first, last, format, nullptr, &raw->control);
            // A cancelled export is never committed, so the old file stays.
            std::optional<QString> failure;
            if (!raw->control.cancelRequested && !raw->save->commit())
                failure = csvSaveFailureText(*raw->save->failure(), raw->path);
            {
                const std::lock_guard lock(raw->outcomeLock);
                raw->failure = std::move(failure);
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
    return std::nullopt;
}

void CsvExporter::cancel()
{
    if (!m_current)
        return;
    m_current->control.cancelRequested = true;
    m_current = nullptr;
}

void CsvExporter::finish(const std::shared_ptr<Job> &job)
{
    std::optional<QString> failure;
    {
        const std::lock_guard lock(job->outcomeLock);
        failure.swap(job->failure);
    }
    if (job != m_current)
        return;
    m_current = nullptr;
    if (failure) {
        qCWarning(logscopeLog) << "export failed:" << *failure;
        emit failed(*failure);
    } else {
        emit exported(job->path);
    }
}

void CsvExporter::forget(const Job *job)
{
    // finished() comes while the thread is ending; it is gone once wait() returns.
    job->worker->wait();
    std::erase_if(m_jobs, [job](const auto &held) { return held.get() == job; });
}

} // namespace logscope
