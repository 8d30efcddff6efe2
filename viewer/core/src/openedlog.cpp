/*
 * Holds one opened log: samples in a shared read-only vector, path, label, min/max pyramid and
 * derived channels. The constructor takes over the loaded data, and setDerived evaluates its
 * definitions against those samples.
 */
#include "logscope_core/openedlog.h"

#include "logscope_core/clogscopedoc.h"

#include <QFileInfo>

namespace logscope {

OpenedLog::OpenedLog(LoadedLog &&log, const QString &path)
    : m_samples(std::make_shared<const std::vector<LogSample>>(std::move(log.samples))),
      m_path(path),
      m_label(QFileInfo(path).fileName())
{
    const qint32 count = sampleCount();
    // A pyramid built for another number of samples would have blocks that do not match these, so
    // it is made anew.
    m_pyramid = log.pyramid.sampleCount() == count ? std::move(log.pyramid) : MinMaxPyramid(samples(), count);
}

const LogSample &OpenedLog::sample(qint32 i) const
{
    // Static, so the reference returned for an index outside the log stays valid after the call.
    static const LogSample zero;
    return i >= 0 && i < sampleCount() ? (*m_samples)[size_t(i)] : zero;
}

} // namespace logscope

namespace logscope {

QStringList OpenedLog::setDerived(const std::vector<DerivedDefinition> &derived)
{
    // Starts from an empty set, so the definitions replace the earlier ones. A refused definition
    // is reported and the remaining ones are still tried.
    m_derived = {};
    QStringList refusals;
    for (const DerivedDefinition &definition : derived)
        if (const auto refusal = m_derived.add(definition, sampleSpan()))
            refusals << QStringLiteral("Derived channel \"%1\": %2.").arg(definition.name, *refusal);
    return refusals;
}

} // namespace logscope
