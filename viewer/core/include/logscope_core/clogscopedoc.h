#pragma once

#include "logscope_core/derivedchannel.h"
#include "logscope_core/logsample.h"
#include "logscope_core/minmaxpyramid.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;

namespace logscope {

inline constexpr qint64 kLogHeaderBytes = 2;
inline constexpr qint64 kLogRecordBytes = 64;

// Decodes one 64-byte record (big-endian fields, temperatures in tenths of a
// kelvin) into a sample in channel order.
LogSample decodeLogRecord(const uchar *record);

// Whole records a file of `fileLength` bytes holds.
qint64 logRecordCount(qint64 fileLength);

// A log read from a device but not yet shown.
struct LoadedLog {
    std::vector<LogSample> samples; // exactly the decoded records
    MinMaxPyramid pyramid{};        // of the samples, built where they were read
};

struct LogReadResult {
    bool ok = false;
    bool cancelled = false; // stopped on request; no error, no samples
    QString error;          // the cause, when !ok and not cancelled
    LoadedLog log;
};

// Lets a read running on another thread report how far it got and be stopped
// between two blocks.
struct ReadControl {
    std::atomic<bool> cancelRequested{false};
    // Called from the reading thread after each block.
    std::function<void(qint64 recordsRead, qint64 recordsTotal)> progress;
};

// Reads a whole log from an open device in large blocks and builds its
// extremes pyramid. A read that returns no bytes ends the log early; a failing
// read or an allocation that cannot be made is an error.
LogReadResult readLog(QIODevice &device, ReadControl *control = nullptr);

// Opens and reads the file; the error names the file and the cause. Only a
// regular file is read: a pipe or a device is refused without waiting on it.
LogReadResult readLogFile(const QString &path, ReadControl *control = nullptr);

// The log shown by the viewer. Starts as an empty log with room for 100
// zeroed samples; each load replaces the store as a whole. The store itself
// never changes, so work on another thread may share it.
class CLogscopeDoc {
public:
    CLogscopeDoc();

    qint32 sampleCount() const { return m_sampleCount; }
    qint32 sampleCapacity() const { return m_sampleCapacity; }
    const QString &titleSuffix() const { return m_titleSuffix; }

    // The sample at index i; a zero sample for an index outside the store.
    const LogSample &sample(qint32 i) const;
    // The first of sampleCount() contiguous samples.
    const LogSample *samples() const { return m_store->data(); }
    // The samples, shared with whoever holds them past the next load.
    std::shared_ptr<const std::vector<LogSample>> sharedSamples() const { return m_store; }
    // The extremes of the samples, for drawing zoomed-out views.
    const MinMaxPyramid &pyramid() const { return m_pyramid; }
    ChannelExtremes extremes(qint32 first, qint32 last) const { return m_pyramid.range(samples(), first, last); }

    // The samples as one span: sampleCount() of them.
    std::span<const LogSample> loadedSamples() const { return {samples(), size_t(m_sampleCount)}; }

    // The channels computed from this log's samples; they are computed again
    // for each log adopted.
    const DerivedChannels &derived() const { return m_derived; }
    std::optional<QString> addDerived(const DerivedDefinition &definition)
    {
        return m_derived.add(definition, loadedSamples());
    }
    std::optional<QString> replaceDerived(int index, const DerivedDefinition &definition)
    {
        return m_derived.replace(index, definition, loadedSamples());
    }
    void removeDerived(int index) { m_derived.remove(index); }
    void setDerivedVisible(int index, bool visible) { m_derived.setVisible(index, visible); }

    // Shows a log loaded from `path`: the store, the counts, the pyramid
    // (built here when the log comes without one), the derived values and the
    // title (the file's name without its folder) change together.
    void adopt(LoadedLog &&log, const QString &path);

private:
    std::shared_ptr<const std::vector<LogSample>> m_store;
    MinMaxPyramid m_pyramid;
    DerivedChannels m_derived;
    qint32 m_sampleCount = 0;
    qint32 m_sampleCapacity = 0;
    QString m_titleSuffix;
};

} // namespace logscope
