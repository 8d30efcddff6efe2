/*
 * Reads a log file as a job and reports progress, success or failure through signals. start
 * records the path and hands the read to m_jobs; finish stores the log before emitting loaded, so
 * m_log is filled when the slots run. A cancelled read emits neither loaded nor failed.
 */
#include "logscope_core/logloader.h"

namespace logscope {

LogLoader::LogLoader(QObject *parent)
    : QObject(parent),
      m_jobs(
          this, [this](int percent) { emit progressed(percent); },
          [this](LogReadResult result) { finish(std::move(result)); })
{
}

void LogLoader::start(const QString &path)
{
    m_path = path;
    m_jobs.start([path](ReadControl &control) { return readLogFile(path, &control); });
}

void LogLoader::finish(LogReadResult result)
{
    if (result.ok) {
        m_log = std::move(result.log);
        emit loaded(m_path);
    } else if (!result.cancelled) {
        emit failed(result.error);
    }
}

} // namespace logscope
