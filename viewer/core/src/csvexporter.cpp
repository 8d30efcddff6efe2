/*
 * Runs a CSV export as a job and reports progress, success or failure through signals. start first
 * cancels any earlier export and opens the target itself, so a failure to open is returned
 * directly, while a later one arrives through finish and the failed signal.
 */
#include "logscope_core/csvexporter.h"

#include "logscope_core/csvexport.h"
#include "logscope_core/filetexts.h"
#include "logscope_core/logging.h"

#include "safefile/SafeSave.h"

namespace logscope {

CsvExporter::CsvExporter(QObject *parent)
    : QObject(parent),
      m_jobs(
          this, [this](int percent) { emit progressed(percent); },
          [this](const std::optional<QString> &failure) { finish(failure); })
{
}

std::optional<QString> CsvExporter::start(const QString &csvPath, std::shared_ptr<const std::vector<LogSample>> samples,
                                          qint32 first, qint32 last, NumberFormat &format,
                                          std::vector<DerivedColumn> derived)
{
    cancel();
    auto save = std::make_shared<safefile::SafeSave>(csvPath);
    if (!save->open()) {
        const QString failure = saveFailureText(*save->failure(), csvPath);
        qCWarning(logscopeLog) << "export failed:" << failure;
        return failure;
    }
    format.switchToUserLocale();
    m_path = csvPath;
    // The job owns or shares all it uses, so the samples and the open file outlive this call. It
    // works on its own copy of format, already switched to the user's locale, and is mutable
    // because writeCsvRange takes that copy by non-const reference.
    m_jobs.start([save, csvPath, samples = std::move(samples), first, last, format,
                  derived = std::move(derived)](ExportControl &control) mutable -> std::optional<QString> {
        writeCsvRange(save->device(), samples->data(), qint32(samples->size()), first, last, format, nullptr, &control,
                      derived);
        // A cancelled export is never committed, so the old file stays.
        if (!control.cancelRequested && !save->commit())
            return saveFailureText(*save->failure(), csvPath);
        // A cancelled export also ends here, so an empty result alone does not mean that the file
        // was written.
        return std::nullopt;
    });
    return std::nullopt;
}

void CsvExporter::finish(const std::optional<QString> &failure)
{
    if (failure) {
        qCWarning(logscopeLog) << "export failed:" << *failure;
        emit failed(*failure);
    } else {
        emit exported(m_path);
    }
}

} // namespace logscope
