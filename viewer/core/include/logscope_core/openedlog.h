#pragma once

#include "logscope_core/logsample.h"
#include "logscope_core/minmaxpyramid.h"

#include <QString>

#include <memory>
#include <vector>

namespace logscope {

struct LoadedLog;

// A derived channel of one log as the user defined it: kept as text until it
// is evaluated, so a session keeps it exactly as written.
struct DerivedDefinition {
    QString name;
    QString unit;
    double low = 0;
    double high = 0;
    QString expression;

    friend bool operator==(const DerivedDefinition &, const DerivedDefinition &) = default;
};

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
    const std::vector<DerivedDefinition> &derived() const { return m_derived; }
    void setDerived(std::vector<DerivedDefinition> derived) { m_derived = std::move(derived); }

private:
    std::shared_ptr<const std::vector<LogSample>> m_samples;
    MinMaxPyramid m_pyramid;
    QString m_path;
    QString m_label;
    qint64 m_offset = 0;
    std::vector<DerivedDefinition> m_derived;
};

} // namespace logscope
