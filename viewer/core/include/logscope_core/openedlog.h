#pragma once

#include "logscope_core/derivedchannel.h"
#include "logscope_core/logsample.h"
#include "logscope_core/minmaxpyramid.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace logscope {

struct LoadedLog;

// One log shown in the viewer: its samples and their extremes pyramid, the
// file it was read from, the label the legend gives it, how many seconds it
// is shifted on the shared time axis, and the derived channels defined over
// it. The samples never change once read, so work on another thread may
// share them.
class OpenedLog {
public:
    OpenedLog(LoadedLog &&log, const QString &path);

    qint32 sampleCount() const { return qint32(m_samples->size()); }
    const LogSample *samples() const { return m_samples->data(); }
    // The sample at index i; a zero sample outside the log.
    const LogSample &sample(qint32 i) const;
    std::shared_ptr<const std::vector<LogSample>> sharedSamples() const { return m_samples; }
    const MinMaxPyramid &pyramid() const { return m_pyramid; }
    ChannelExtremes extremes(qint32 first, qint32 last) const { return m_pyramid.range(samples(), first, last); }

    const QString &path() const { return m_path; }
    const QString &label() const { return m_label; }
    void setLabel(const QString &label) { m_label = label; }
    // Seconds from the time axis' zero to the log's first sample; may be negative.
    qint64 offset() const { return m_offset; }
    void setOffset(qint64 offset) { m_offset = offset; }
    const DerivedChannels &derived() const { return m_derived; }
    DerivedChannels &derived() { return m_derived; }
    // The log's samples as one span.
    std::span<const LogSample> sampleSpan() const { return *m_samples; }
    // These derived channels, computed over the log, in place of its own;
    // returns the reason for each one refused.
    QStringList setDerived(const std::vector<DerivedDefinition> &derived);

private:
    std::shared_ptr<const std::vector<LogSample>> m_samples;
    MinMaxPyramid m_pyramid;
    QString m_path;
    QString m_label;
    qint64 m_offset = 0;
    DerivedChannels m_derived;
};

} // namespace logscope
