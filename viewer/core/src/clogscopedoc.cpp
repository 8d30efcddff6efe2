/*
 * Reads binary logs into samples and keeps the opened logs on one shared timeline. readLogFile
 * opens the file and readLog reads it in blocks, passing each whole record to decodeLogRecord and
 * building the min/max pyramid at the end. The document gives each log an offset, and timeline
 * positions count from the smallest offset, so moving one log can change the positions of the
 * others. Indexes passed to the document's methods refer to the order in m_logs.
 */
#include "logscope_core/clogscopedoc.h"
#include "logscope_core/filetexts.h"

#include "safefile/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <limits>
#include <new>

namespace logscope {

namespace {

constexpr int kEmptyLogCapacity = 100;
constexpr qint64 kBlockRecords = 16384; // 1 MiB per read
constexpr quint16 kZeroCelsius = 2732;  // tenths of a kelvin

enum class Field { Word, Byte, Temperature };

struct FieldLayout {
    int offset;
    int channel;
    Field kind;
};

// Sorted by place in the record, not by channel number. Each channel appears exactly once, so
// decoding fills every value; record bytes that no entry covers are skipped.
constexpr FieldLayout kRecordFields[kChannelCount] = {
    {0, 1, Field::Word},          {2, 0, Field::Byte},   {3, 12, Field::Temperature}, {7, 10, Field::Temperature},
    {15, 13, Field::Temperature}, {19, 4, Field::Word},  {21, 5, Field::Word},        {23, 6, Field::Word},
    {27, 7, Field::Word},         {29, 11, Field::Word}, {33, 9, Field::Word},        {37, 2, Field::Word},
    {39, 17, Field::Word},        {41, 18, Field::Word}, {43, 19, Field::Word},       {45, 20, Field::Word},
    {47, 21, Field::Word},        {51, 8, Field::Word},  {53, 14, Field::Word},       {55, 16, Field::Word},
    {57, 15, Field::Word},        {61, 3, Field::Word},
};

} // namespace

LogSample decodeLogRecord(const uchar *record)
{
    LogSample sample;
    for (const FieldLayout &field : kRecordFields) {
        const uchar *at = record + field.offset;
        // Words are stored high byte first: 0x0B 0xB8 reads as 3000.
        quint16 value = field.kind == Field::Byte ? at[0] : quint16(at[0] << 8 | at[1]);
        if (field.kind == Field::Temperature)
            value = quint16(value - kZeroCelsius); // 16-bit wrap, as the unit's tools do
        // The signed cast brings negatives back. A stored temperature of 2632 wraps to 65436 above
        // and becomes -100 here, which is -10.0 degrees in tenths.
        sample.values[field.channel] = qint16(value);
    }
    return sample;
}

qint64 logRecordCount(qint64 fileLength)
{
    // The division drops an incomplete record at the end, and a file shorter than the header
    // counts as empty.
    return fileLength >= kLogHeaderBytes ? (fileLength - kLogHeaderBytes) / kLogRecordBytes : 0;
}

LogReadResult readLog(QIODevice &device, ReadControl *control)
{
    LogReadResult result;
    const qint64 records = logRecordCount(device.size());
    // Sample indexes are qint32 from here on, so the count has to fit one.
    if (records > std::numeric_limits<qint32>::max()) {
        result.error = QStringLiteral("the log holds %1 records, more than the viewer can show").arg(records);
        return result;
    }
    std::vector<uchar> block;
    try {
        result.log.samples.resize(size_t(records));
        block.resize(size_t(std::min(records, kBlockRecords) * kLogRecordBytes));
    } catch (const std::bad_alloc &) {
        result.log.samples = {};
        result.error = QStringLiteral("not enough memory for %1 records").arg(records);
        return result;
    }

    // A device may hand the header over in pieces too; the records start after all of it.
    char header[kLogHeaderBytes];
    for (qint64 skipped = 0; skipped < kLogHeaderBytes;) {
        const qint64 got = device.read(header + skipped, kLogHeaderBytes - skipped);
        if (got < 0) {
            result.log.samples = {};
            result.error = device.errorString();
            return result;
        }
        // A read of 0 means that the device has nothing more to give; without this stop the loop
        // would never end.
        if (got == 0)
            break;
        skipped += got;
    }

    qint64 decoded = 0;
    qint64 pending = 0; // bytes of a record split across two reads
    while (decoded < records) {
        if (control && control->cancelRequested.load(std::memory_order_relaxed)) {
            result.log.samples = {};
            result.cancelled = true;
            return result;
        }
        // Leaves room for the bytes carried over at the front of the block, so the read can
        // neither overrun the block nor go past the last expected record.
        const qint64 wanted = std::min(records - decoded, kBlockRecords) * kLogRecordBytes - pending;
        const qint64 got = device.read(reinterpret_cast<char *>(block.data()) + pending, wanted);
        if (got < 0) {
            result.log.samples = {};
            result.error = device.errorString();
            return result;
        }
        // The data may end before the size promised. The records decoded so far are kept, and the
        // resize after the loop drops the unfilled rest.
        if (got == 0)
            break;
        const qint64 available = pending + got;
        const qint64 whole = available / kLogRecordBytes;
        for (qint64 r = 0; r < whole; ++r)
            result.log.samples[size_t(decoded + r)] = decodeLogRecord(block.data() + r * kLogRecordBytes);
        decoded += whole;
        pending = available - whole * kLogRecordBytes;
        // Moves the start of a split record to the front, where the next read continues it. With
        // 64-byte records, 100 available bytes give one record and 36 pending bytes.
        std::copy_n(block.data() + whole * kLogRecordBytes, pending, block.data());
        if (control && control->progress)
            control->progress(decoded, records);
    }
    result.log.samples.resize(size_t(decoded));
    result.log.pyramid = MinMaxPyramid(result.log.samples.data(), qint32(decoded));
    result.ok = true;
    return result;
}

LogReadResult readLogFile(const QString &path, ReadControl *control)
{
    QFile file;
    if (const QString refusal = safefile::openRegularFile(file, path, QIODevice::ReadOnly | QIODevice::Unbuffered);
        !refusal.isEmpty()) {
        LogReadResult result;
        result.error = QStringLiteral("Cannot open %1: %2.").arg(quotedPath(path), refusal);
        return result;
    }
    LogReadResult result = readLog(file, control);
    // readLog gives only the bare reason, so the path is added here. A cancelled read is not an
    // error and gets no text.
    if (!result.ok && !result.cancelled)
        result.error = QStringLiteral("Cannot read %1: %2.").arg(quotedPath(path), result.error);
    return result;
}

CLogscopeDoc::CLogscopeDoc() : m_empty(std::make_shared<const std::vector<LogSample>>(kEmptyLogCapacity)) {}

const LogSample &CLogscopeDoc::sample(qint32 i) const
{
    // Static, so the reference returned for an index out of range stays valid after the call.
    static const LogSample zero;
    const auto &store = *sharedSamples();
    return i >= 0 && size_t(i) < store.size() ? store[size_t(i)] : zero;
}

void CLogscopeDoc::adopt(LoadedLog &&log, const QString &path)
{
    // A copy, taken before the logs are cleared, so that the log taking their place can be given
    // the same derived channels.
    const std::vector<DerivedDefinition> kept = derived().definitions();
    m_logs.clear();
    m_pendingDerived = {};
    add(std::move(log), path);
    setDerived(0, kept);
}

void CLogscopeDoc::add(LoadedLog &&log, const QString &path)
{
    m_logs.emplace_back(std::move(log), path);
    updateTitle();
}

void CLogscopeDoc::close(int index)
{
    // The index must name an open log. Logs behind it move down by one, so indexes held elsewhere
    // change their meaning.
    m_logs.erase(m_logs.begin() + index);
    updateTitle();
}

void CLogscopeDoc::setLabel(int index, const QString &label)
{
    m_logs.at(size_t(index)).setLabel(label);
}

void CLogscopeDoc::setOffset(int index, qint64 offset)
{
    m_logs.at(size_t(index)).setOffset(offset);
}

QStringList CLogscopeDoc::setDerived(int index, const std::vector<DerivedDefinition> &derived)
{
    return m_logs.at(size_t(index)).setDerived(derived);
}

void CLogscopeDoc::updateTitle()
{
    QStringList names;
    for (const OpenedLog &log : m_logs)
        names += QFileInfo(log.path()).fileName();
    m_titleSuffix = names.isEmpty() ? QString() : QStringLiteral(" - ") + names.join(QStringLiteral(", "));
}

qint64 CLogscopeDoc::origin() const
{
    // With no log open the timeline starts at 0.
    if (m_logs.empty())
        return 0;
    qint64 earliest = m_logs.front().offset();
    for (const OpenedLog &log : m_logs)
        earliest = std::min(earliest, log.offset());
    return earliest;
}

qint32 CLogscopeDoc::timelineLength() const
{
    const qint64 start = origin();
    qint64 end = start;
    for (const OpenedLog &log : m_logs)
        end = std::max(end, log.offset() + log.sampleCount());
    // Computed in 64 bits and then capped to what a qint32 holds. Two logs of 1000 samples at
    // offsets -100 and 50 start at -100 and end at 1050, so the length is 1150.
    return qint32(std::min<qint64>(end - start, std::numeric_limits<qint32>::max()));
}

qint64 CLogscopeDoc::positionOf(int index, qint64 sample) const
{
    return log(index).offset() - origin() + sample;
}

std::optional<qint32> CLogscopeDoc::sampleAt(int index, qint64 position) const
{
    // The reverse of positionOf. There is no sample where the timeline runs before or after this
    // log.
    const qint64 sample = position - positionOf(index, 0);
    if (sample < 0 || sample >= log(index).sampleCount())
        return std::nullopt;
    return qint32(sample);
}

void CLogscopeDoc::alignAtCursors(int index, qint64 reference, qint64 moving)
{
    // Only the difference between the two positions counts, so the result holds even if the origin
    // moves with the log. A reference of 500 and a moving position of 420 shift the log 80 samples
    // later.
    setOffset(index, log(index).offset() + reference - moving);
}

} // namespace logscope
