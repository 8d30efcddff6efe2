#pragma once

#include "logscope_core/derivedchannel.h"
#include "logscope_core/logsample.h"
#include "logscope_core/minmaxpyramid.h"
#include "logscope_core/openedlog.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <span>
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

// The logs shown by the viewer, on one time axis. Starts with none, as an
// empty log with room for 100 zeroed samples; Open replaces all logs by one,
// Add log puts one beside them. The accessors without a log index read the
// first log, the one Export CSV writes.
//
// Each log starts at its offset on the time axis; a position counts seconds
// from the earliest start of any log, so the axis always begins at 0.
class CLogscopeDoc {
public:
    CLogscopeDoc();

    qint32 sampleCount() const { return m_logs.empty() ? 0 : m_logs.front().sampleCount(); }
    qint32 sampleCapacity() const { return m_logs.empty() ? qint32(m_empty->size()) : sampleCount(); }
    // " - " and the file names of the logs shown; empty before the first.
    const QString &titleSuffix() const { return m_titleSuffix; }

    // The sample at index i; a zero sample for an index outside the store.
    const LogSample &sample(qint32 i) const;
    // The first of sampleCount() contiguous samples.
    const LogSample *samples() const { return sharedSamples()->data(); }
    // The samples, shared with whoever holds them past the next load.
    std::shared_ptr<const std::vector<LogSample>> sharedSamples() const
    {
        return m_logs.empty() ? m_empty : m_logs.front().sharedSamples();
    }
    // The extremes of the samples, for drawing zoomed-out views.
    const MinMaxPyramid &pyramid() const { return m_logs.empty() ? m_emptyPyramid : m_logs.front().pyramid(); }
    ChannelExtremes extremes(qint32 first, qint32 last) const { return pyramid().range(samples(), first, last); }

    int logCount() const { return int(m_logs.size()); }
    const OpenedLog &log(int index) const { return m_logs.at(size_t(index)); }
    const std::vector<OpenedLog> &logs() const { return m_logs; }

    // The first log's samples as one span: sampleCount() of them.
    std::span<const LogSample> loadedSamples() const { return {samples(), size_t(sampleCount())}; }

    // The channels computed from the first log's samples, the log Export CSV
    // writes and the Derived channels window edits. Before any log is open
    // they are kept as definitions without values; a log opened in place of
    // all others takes the first log's definitions, computed over its own
    // samples.
    const DerivedChannels &derived() const { return m_logs.empty() ? m_pendingDerived : m_logs.front().derived(); }
    std::optional<QString> addDerived(const DerivedDefinition &definition)
    {
        return firstDerived().add(definition, loadedSamples());
    }
    std::optional<QString> replaceDerived(int index, const DerivedDefinition &definition)
    {
        return firstDerived().replace(index, definition, loadedSamples());
    }
    void removeDerived(int index) { firstDerived().remove(index); }
    void setDerivedVisible(int index, bool visible) { firstDerived().setVisible(index, visible); }

    // Shows a log loaded from `path` in place of all logs shown: the store,
    // the counts, the pyramid (built here when the log comes without one),
    // the derived values and the title (the file's name without its folder)
    // change together.
    void adopt(LoadedLog &&log, const QString &path);
    // Puts a log beside those shown, at offset 0, labelled with its file name.
    void add(LoadedLog &&log, const QString &path);
    // Takes one log away; the others stay as they are.
    void close(int index);
    void setLabel(int index, const QString &label);
    void setOffset(int index, qint64 offset);
    // Gives log `index` these derived channels in place of its own; returns
    // the reason for each one refused.
    QStringList setDerived(int index, const std::vector<DerivedDefinition> &derived);

    // Seconds from the time axis' zero to the earliest start of any log.
    qint64 origin() const;
    // Positions from the earliest start to the latest end of any log.
    qint32 timelineLength() const;
    // Where sample `sample` of log `index` lies on the time axis.
    qint64 positionOf(int index, qint64 sample) const;
    // The sample of log `index` at `position`; nothing where the log has none.
    std::optional<qint32> sampleAt(int index, qint64 position) const;
    // Shifts log `index` so that what lies at position `moving` comes to lie
    // at position `reference`: the second cursor on that log's event, the
    // main cursor on the first log's, lines the two events up.
    void alignAtCursors(int index, qint64 reference, qint64 moving);

private:
    DerivedChannels &firstDerived() { return m_logs.empty() ? m_pendingDerived : m_logs.front().derived(); }
    void updateTitle();

    std::vector<OpenedLog> m_logs;
    std::shared_ptr<const std::vector<LogSample>> m_empty;
    MinMaxPyramid m_emptyPyramid;
    DerivedChannels m_pendingDerived;
    QString m_titleSuffix;
};

} // namespace logscope
