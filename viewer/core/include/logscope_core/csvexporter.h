#pragma once

#include "logscope_core/backgroundjobs.h"
#include "logscope_core/clogscopedoc.h"
#include "logscope_core/csvexport.h"
#include "logscope_core/derivedchannel.h"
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
    // Destroying the exporter stops a running export (its file is left as it was) and
    // waits for it.
    explicit CsvExporter(QObject *parent = nullptr);

    // Exports samples first..last of `samples`, with the `derived` columns, to `csvPath`. Once the file is
    // open, `format` switches to the user's locale as a synchronous export
    // would; the worker writes with a copy of it. Returns the failure to open,
    // naming the file and the cause; nothing runs then and `format` stays.
    std::optional<QString> start(const QString &csvPath, std::shared_ptr<const std::vector<LogSample>> samples,
                                 qint32 first, qint32 last, NumberFormat &format,
                                 std::vector<DerivedColumn> derived = {});
    void cancel() { m_jobs.cancel(); }
    bool isExporting() const { return m_jobs.isRunning(); }

signals:
    void progressed(int percent);
    void exported(const QString &csvPath);
    void failed(const QString &message);

private:
    void finish(const std::optional<QString> &failure);

    QString m_path; // of the current export
    // An export's outcome is the failure to write or commit its file, if any.
    BackgroundJobs<ExportControl, std::optional<QString>> m_jobs;
};

} // namespace logscope
