// Fuzz target: the bytes of a log file, read by the viewer and turned into what it
// shows and exports. Every whole record becomes one sample however the reads split
// the file; the export from the command line, which reads the file from disk, writes
// the header and the viewer's line of every sample; and the export line and values
// panel (with one cursor or two, over the first records) keep their shape for any
// values.
#include "FuzzCheck.h"
#include "Scratch.h"
#include "logscope_core/clogscopedoc.h"
#include "logscope_core/csvexport.h"
#include "logscope_core/linesettings.h"
#include "logscope_core/numberformat.h"
#include "logscope_core/plotpoints.h"
#include "logscope_core/valuestext.h"

#include <QBuffer>

#include <algorithm>

using namespace logscope;

namespace {

constexpr qint32 kPanelRecords = 8;

// A file whose reads return at most `step` bytes, as a slow device may.
class TricklingFile : public QIODevice {
public:
    TricklingFile(QByteArrayView bytes, qint64 step) : m_bytes(bytes), m_step(step) { open(ReadOnly | Unbuffered); }
    qint64 size() const override { return m_bytes.size(); }

protected:
    qint64 readData(char *out, qint64 wanted) override
    {
        const qint64 n = std::min({wanted, m_step, m_bytes.size() - pos()});
        std::copy_n(m_bytes.data() + pos(), n, out);
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArrayView m_bytes;
    qint64 m_step;
};

bool sameSamples(const std::vector<LogSample> &a, const std::vector<LogSample> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const LogSample &x, const LogSample &y) { return x.values == y.values; });
}

// The file as the command line exports it: read from disk, written as `expectedCsv`.
void checkExport(const QByteArray &bytes, const QByteArray &expectedCsv, bool withoutSamples)
{
    static const QString logPath = scratchFolder().filePath(QStringLiteral("fuzz.fu1"));
    static const QString csvPath = scratchFolder().filePath(QStringLiteral("fuzz.csv"));
    {
        QFile log(logPath);
        require(log.open(QIODevice::WriteOnly | QIODevice::Truncate) && log.write(bytes) == bytes.size());
    }
    QFile::remove(csvPath);
    if (!exportLogFile(logPath, csvPath).isEmpty()) {
        // Only a log without samples may be refused, and then nothing is written.
        require(withoutSamples && !QFile::exists(csvPath));
        return;
    }
    require(fileContents(csvPath) == expectedCsv);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Every export resolves the user's locale afresh. The C locale is built into the C
    // runtime, where any other is loaded from its files and unloaded again per input.
    static const bool builtInLocale = qputenv("LC_ALL", "C");
    require(builtInLocale);

    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer whole(&bytes);
    require(whole.open(QIODevice::ReadOnly));
    LogReadResult read = readLog(whole);
    require(read.ok);
    require(qint64(read.log.samples.size()) == logRecordCount(qint64(size)));
    for (std::size_t r = 0; r < read.log.samples.size(); ++r) {
        const LogSample expected = decodeLogRecord(data + kLogHeaderBytes + r * kLogRecordBytes);
        require(read.log.samples[r].values == expected.values);
    }

    TricklingFile trickle(bytes, 1 + qint64(size % 97));
    const LogReadResult split = readLog(trickle);
    require(split.ok && sameSamples(split.log.samples, read.log.samples));

    CLogscopeDoc doc;
    doc.adopt(std::move(read.log), QStringLiteral("/logs/fuzz.fu1"));
    require(doc.sampleCount() == qint32(split.log.samples.size()));

    const NumberFormat format;
    QByteArray csv = csvHeader();
    for (qint32 i = 0; i < doc.sampleCount(); ++i) {
        const QByteArray line = csvLine(quint32(i), doc.sample(i), format);
        require(line.count(';') == kChannelCount + 1 && line.endsWith(";\n"));
        csv += line;
        // A panel costs many CSV lines; the first records give the fuzzer
        // every value it needs to reach the panels with.
        if (i >= kPanelRecords)
            continue;
        require(valuesPanelText(doc.sample(i), format).count("\r\n") == kChannelCount);
        if (i > 0) {
            // Two cursors: every value, difference and statistic fits its column, so all lines but the time's,
            // which has no statistics, are as long.
            const QByteArray text =
                valuesPanelText(i - 1, doc.sample(i - 1), i, doc.sample(i),
                                rangeStatistics(doc.samples(), doc.sampleCount(), {i - 1, i}), format);
            const QList<QByteArray> lines = text.split('\n');
            require(lines.size() == kChannelCount + 3 && lines.last().isEmpty());
            for (qsizetype l = 0; l + 1 < lines.size(); ++l)
                require(lines[l].size() == 19 + (l == 1 ? 3 : 6) * kPanelColumnWidth + 1);
        }
    }

    checkExport(bytes, csv, doc.sampleCount() == 0);

    static const LineSettings lines;
    PlotPoints points;
    points.compute(doc.samples(), 0, doc.sampleCount(), lines, 2, 300);
    return 0;
}
