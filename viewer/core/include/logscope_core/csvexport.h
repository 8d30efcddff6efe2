#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <span>

class QIODevice;
namespace safefile {
struct SaveFailure;
}

namespace logscope {

class CLogscopeDoc;
class NumberFormat;
struct DerivedColumn;
struct LogSample;

// The header line of the export: the 23 column names, then the names of the
// derived columns, each followed by ';'.
QByteArray csvHeader(std::span<const DerivedColumn> derived = {});

// One sample line ("%u;%u;%u;%d;%10.6f;...;%d;\n"); every raw value is widened
// to 32 bits first, so a negative value in an unsigned column prints as its
// 32-bit two's complement.
QByteArray csvLine(quint32 index, const LogSample &sample, const NumberFormat &format);

// Writes the whole log to an open device: the header, then the switch of
// `format` to the user's locale, then one line per sample. Each derived column
// follows the 22 channels as a "%10.6f" field, left empty where its expression
// has no value. Returns false with the device's error when a write fails.
bool writeCsv(QIODevice &device, const CLogscopeDoc &doc, NumberFormat &format, QString *error,
              std::span<const DerivedColumn> derived = {});

// Lets an export running on another thread report how far it got and be
// stopped between two blocks of lines.
struct ExportControl {
    std::atomic<bool> cancelRequested{false};
    // Called from the writing thread after each block.
    std::function<void(qint64 linesWritten, qint64 linesTotal)> progress;
};

// Writes samples first..last (inclusive, within the log) the way writeCsv
// writes the whole log, each line with its sample's own index, so the lines
// are those of the full export.
bool writeCsvRange(QIODevice &device, const CLogscopeDoc &doc, qint32 first, qint32 last, NumberFormat &format,
                   QString *error, std::span<const DerivedColumn> derived = {});
// The same over `count` samples. A cancel through `control` stops it between
// two blocks and returns false with no error.
bool writeCsvRange(QIODevice &device, const LogSample *samples, qint32 count, qint32 first, qint32 last,
                   NumberFormat &format, QString *error, ExportControl *control,
                   std::span<const DerivedColumn> derived = {});

// Why the log at `logPath`, holding no sample, gives no export.
QString emptyLogExportMessage(const QString &logPath);

// Reads the log file and saves its whole export, with the derived columns, as
// the file `csvPath`, for use without a window. Returns the failure, naming the file and the cause,
// or an empty text when the file was written. A log without a single whole
// record is refused and nothing is written.
QString exportLogFile(const QString &logPath, const QString &csvPath, std::span<const DerivedColumn> derived = {});

} // namespace logscope
