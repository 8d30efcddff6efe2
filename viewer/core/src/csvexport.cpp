/*
 * Writes samples as semicolon-separated text: a header, then one line per sample with its index,
 * its channels and any derived values. The longest writeCsvRange does the work for the shorter
 * forms, formatting lines into a buffer and writing it out whenever it is full enough. appendLine
 * and appendDerived write without bounds checks and rely on that buffer's spare room.
 * exportLogFile joins reading a log, writing it and committing the saved file.
 */
#include "logscope_core/csvexport.h"

#include "logscope_core/channeltable.h"
#include "logscope_core/clogscopedoc.h"
#include "logscope_core/derivedchannel.h"
#include "logscope_core/filetexts.h"
#include "logscope_core/numberformat.h"

#include "safefile/SafeSave.h"

#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <memory>
#include <vector>

namespace logscope {

namespace {

constexpr int kFixedWidth = 10;
constexpr qsizetype kFlushBytes = 1 << 20;
constexpr qsizetype kMaxLineBytes = 1024;
// A derived value is at most a float's 39 whole digits, a separator, six
// decimals and a sign.
constexpr qsizetype kMaxDerivedFieldBytes = 64;

char *appendLine(char *out, quint32 index, const LogSample &sample, const NumberFormat &format)
{
    out = NumberFormat::writeUnsigned(out, index);
    *out++ = ';';
    for (int k = 0; k < kChannelCount; ++k) {
        const ChannelInfo &channel = channelInfo(k);
        const qint32 raw = sample[k];
        switch (channel.csv) {
        case CsvConversion::Unsigned:
            // A negative raw value in an unsigned column comes out wrapped to 32 bits: -1 is
            // written as 4294967295.
            out = NumberFormat::writeUnsigned(out, quint32(raw));
            break;
        case CsvConversion::Signed:
            out = NumberFormat::writeSigned(out, raw);
            break;
        case CsvConversion::Fixed:
            out = format.writeQuotient(out, raw, channel.divisor, kFixedWidth);
            break;
        }
        *out++ = ';';
    }
    *out++ = '\n';
    return out;
}

// The derived values of one line go before its line feed; a value that is not
// there leaves its field empty.
char *appendDerived(char *lineEnd, const LogSample &sample, std::vector<std::unique_ptr<DerivedEvaluator>> &evaluators,
                    const NumberFormat &format)
{
    // Steps back over the line feed that appendLine wrote, so the derived fields continue the same
    // line.
    char *out = lineEnd - 1;
    for (const auto &evaluator : evaluators) {
        const double value = evaluator->valueAt(sample);
        if (hasValue(value))
            out = format.writeFixed(out, value, kFixedWidth);
        *out++ = ';';
    }
    *out++ = '\n';
    return out;
}

bool writeAll(QIODevice &device, const char *data, qsizetype size, QString *error)
{
    // A short write counts as a failure too. The caller may pass no error string.
    if (device.write(data, size) == size)
        return true;
    if (error)
        *error = device.errorString();
    return false;
}

} // namespace

QByteArray csvHeader(std::span<const DerivedColumn> derived)
{
    QByteArray header = "t;";
    for (const ChannelInfo &channel : channelTable()) {
        header += channel.csvName;
        header += ';';
    }
    // These must come in the order in which the values are written; writeCsvRange passes the same
    // span to both.
    for (const DerivedColumn &column : derived) {
        header += column.name.toUtf8();
        header += ';';
    }
    header += '\n';
    return header;
}

QByteArray csvLine(quint32 index, const LogSample &sample, const NumberFormat &format)
{
    char line[kMaxLineBytes];
    return QByteArray(line, appendLine(line, index, sample, format) - line);
}

bool writeCsv(QIODevice &device, const CLogscopeDoc &doc, NumberFormat &format, QString *error,
              std::span<const DerivedColumn> derived)
{
    // The range includes its last index, so a count of 0 gives a last of -1 and only the header is
    // written.
    return writeCsvRange(device, doc, 0, doc.sampleCount() - 1, format, error, derived);
}

bool writeCsvRange(QIODevice &device, const CLogscopeDoc &doc, qint32 first, qint32 last, NumberFormat &format,
                   QString *error, std::span<const DerivedColumn> derived)
{
    return writeCsvRange(device, doc.samples(), doc.sampleCount(), first, last, format, error, nullptr, derived);
}

bool writeCsvRange(QIODevice &device, const LogSample *samples, qint32 count, qint32 first, qint32 last,
                   NumberFormat &format, QString *error, ExportControl *control, std::span<const DerivedColumn> derived)
{
    const QByteArray header = csvHeader(derived);
    if (!writeAll(device, header.constData(), header.size(), error))
        return false;
    // This changes the caller's object, which keeps the user's decimal point after the call.
    format.switchToUserLocale();

    first = std::max(first, 0);
    last = std::min(last, count - 1);
    // Zero or negative when the clamped range is empty; the buffer size below allows for that and
    // the loop does not run.
    const qint64 total = qint64(last) - first + 1;

    // A line stays far below kMaxLineBytes even with a multi-byte separator. A short
    // range gets a buffer of its own size rather than the whole flush size, which would
    // be a megabyte of memory mapped and filled for a few lines.
    const qint64 lineRoom = kMaxLineBytes + qint64(derived.size()) * kMaxDerivedFieldBytes;
    // The extra line at the end is needed because fullness is tested only after a line is added: a
    // buffer just below the flush size must still take one more. Ten lines without derived columns
    // get 10 * 1024 + 1024 = 11264 bytes.
    const qint64 room = std::min<qint64>(kFlushBytes, std::max<qint64>(total, 0) * lineRoom) + lineRoom;
    std::vector<char> buffer(static_cast<std::size_t>(room));
    char *const start = buffer.data();
    char *out = start;
    std::vector<std::unique_ptr<DerivedEvaluator>> evaluators;
    // One evaluator per column serves the whole export, so each expression is parsed once and not
    // for every line.
    for (const DerivedColumn &column : derived)
        evaluators.push_back(std::make_unique<DerivedEvaluator>(column.expression));
    for (qint32 i = first; i <= last; ++i) {
        out = appendLine(out, quint32(i), samples[i], format);
        if (!evaluators.empty())
            out = appendDerived(out, samples[i], evaluators, format);
        if (out - start >= kFlushBytes) {
            // Cancelling is noticed only when the buffer is flushed, so a short export runs to its
            // end. The false returned here comes with no error text; the caller tells the case
            // apart by its own control.
            if (control && control->cancelRequested.load(std::memory_order_relaxed))
                return false;
            if (!writeAll(device, start, out - start, error))
                return false;
            out = start;
            if (control && control->progress)
                control->progress(qint64(i) - first + 1, total);
        }
    }
    // Writes the lines left since the last flush.
    return writeAll(device, start, out - start, error);
}

QString emptyLogExportMessage(const QString &logPath)
{
    return QStringLiteral("\"%1\" holds no whole record; nothing was exported.")
        .arg(QFileInfo(logPath).absoluteFilePath());
}

// Returns an empty string on success and a text for the user otherwise. A log that cannot be read
// or has no records is turned away before the target file is opened.
QString exportLogFile(const QString &logPath, const QString &csvPath, std::span<const DerivedColumn> derived)
{
    LogReadResult read = readLogFile(logPath);
    if (!read.ok)
        return read.error;
    if (read.log.samples.empty())
        return emptyLogExportMessage(logPath);
    CLogscopeDoc doc;
    // Moves the samples into the document, so read.log must not be used after this.
    doc.adopt(std::move(read.log), logPath);
    NumberFormat format;
    safefile::SafeSave save(csvPath);
    if (save.open()) {
        writeCsv(save.device(), doc, format, nullptr, derived);
        save.commit();
    }
    if (const auto &failed = save.failure())
        return saveFailureText(*failed, csvPath);
    return {};
}

} // namespace logscope
