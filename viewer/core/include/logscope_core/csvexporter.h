#pragma once

#include "logscope_core/clogscopedoc.h"
#include "logscope_core/numberformat.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace logscope {

// Writes CSV exports on a worker thread so the window stays responsive. The
// target is opened on the calling thread, so a file that cannot be made is
// reported at once; the lines are written and the file committed on the
// worker. One export runs at a time; cancelling keeps the old file.
class CsvExporter : public QObject {
    Q_OBJECT

public:
    explicit CsvExporter(QObject *parent = nullptr);
    // Stops a running export (its file is left as it was) and waits for it.
    ~CsvExporter() override;

    // Exports samples first..last of `samples` to `csvPath`. Once the file is
    // open, `format` switches to the user's locale as a synchronous export
    // would; the worker writes with a copy of it. Returns the failure to open,
    // naming the file and the cause; nothing runs then and `format` stays.
    std::optional<QString> start(const QString &csvPath, std::shared_ptr<const std::vector<LogSample>> samples,
                                 qint32 first, qint32 last, NumberFormat &format);
    void cancel();
    bool isExporting() const { return m_current != nullptr; }

signals:
    void progressed(int percent);
    void exported(const QString &csvPath);
    void failed(const QString &message);

private:
    struct Job;

    void finish(const std::shared_ptr<Job> &job);
    void forget(const Job *job);

    std::shared_ptr<Job> m_current;
    std::vector<std::shared_ptr<Job>> m_jobs; // every job whose worker may still run
};

} // namespace logscope
