// Protects the background CSV export: the file holds exactly the lines of a synchronous export even when another log
// is shown meanwhile, progress only grows, a cancel or the exporter's end keeps the old file, and a file that cannot
// be made is reported at once.
#include "../tests/samplefixture.h"
#include "logscope_core/csvexport.h"
#include "logscope_core/csvexporter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace logscope;

namespace {

// Enough samples for many written blocks.
std::vector<LogSample> manySamples(int count)
{
    std::vector<LogSample> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        samples[size_t(i)] = kFixtureSamples[size_t(i % 3)];
        samples[size_t(i)].values[0] = qint16(i);
    }
    return samples;
}

QByteArray synchronousExport(const std::vector<LogSample> &samples, qint32 first, qint32 last)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    NumberFormat format;
    writeCsvRange(buffer, samples.data(), qint32(samples.size()), first, last, format, nullptr, nullptr);
    return bytes;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TstCsvExporter : public QObject {
    Q_OBJECT

private slots:
    void writesTheSynchronousBytesWhileAnotherLogIsShown();
    void cancelAndEndKeepTheOldFile();
    void fileThatCannotBeMadeIsReportedAtOnce();

private:
    QTemporaryDir m_dir;
};

void TstCsvExporter::writesTheSynchronousBytesWhileAnotherLogIsShown()
{
    CLogscopeDoc doc;
    doc.adopt(LoadedLog{manySamples(40000)}, QStringLiteral("many.fu1"));
    const std::vector<LogSample> shown(doc.samples(), doc.samples() + doc.sampleCount());
    const QString csv = m_dir.filePath(QStringLiteral("range.csv"));
    CsvExporter exporter;
    QSignalSpy progress(&exporter, &CsvExporter::progressed);
    QSignalSpy exported(&exporter, &CsvExporter::exported);
    NumberFormat format;
    QCOMPARE(exporter.start(csv, doc.sharedSamples(), 5, 39990, format), std::nullopt);
    QVERIFY(format.switchedToUserLocale());
    // The window shows the next log at once; the export still writes the samples it was started with.
    doc.adopt(LoadedLog{std::vector<LogSample>(3)}, QStringLiteral("next.fu1"));
    QTRY_COMPARE_WITH_TIMEOUT(exported.size(), 1, 20000);
    QCOMPARE(exported[0].at(0).toString(), csv);
    QVERIFY(!exporter.isExporting());
    QCOMPARE(readAll(csv), synchronousExport(shown, 5, 39990));
    QVERIFY(progress.size() >= 2);
    for (qsizetype i = 1; i < progress.size(); ++i)
        QVERIFY(progress[i].at(0).toInt() > progress[i - 1].at(0).toInt());
}

void TstCsvExporter::cancelAndEndKeepTheOldFile()
{
    const auto samples = std::make_shared<const std::vector<LogSample>>(manySamples(200000));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString csv = dir.filePath(QStringLiteral("kept.csv"));
    QVERIFY(writeFile(csv, "old\n"));
    {
        CsvExporter exporter;
        QSignalSpy exported(&exporter, &CsvExporter::exported);
        QSignalSpy failed(&exporter, &CsvExporter::failed);
        NumberFormat format;
        QCOMPARE(exporter.start(csv, samples, 0, 199999, format), std::nullopt);
        exporter.cancel();
        QVERIFY(!exporter.isExporting());
        // A later export replaces the cancelled one; only its result is reported.
        QCOMPARE(exporter.start(csv, samples, 0, 9, format), std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(exported.size(), 1, 20000);
        QCOMPARE(failed.size(), 0);
        QCOMPARE(readAll(csv), synchronousExport(*samples, 0, 9));

        QVERIFY(writeFile(csv, "old\n"));
        QCOMPARE(exporter.start(csv, samples, 0, 199999, format), std::nullopt);
    } // ended while writing: it waits for its worker, which leaves the file as it was
    QCOMPARE(readAll(csv), QByteArray("old\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.csv")}); // no temporary left
}

void TstCsvExporter::fileThatCannotBeMadeIsReportedAtOnce()
{
    const auto samples = std::make_shared<const std::vector<LogSample>>(manySamples(10));
    const QString csv = m_dir.filePath(QStringLiteral("no such folder/x.csv"));
    CsvExporter exporter;
    NumberFormat format;
    QCOMPARE(exporter.start(csv, samples, 0, 9, format),
             QStringLiteral("Cannot create \"%1\": No such file or directory.").arg(csv));
    QVERIFY(!exporter.isExporting());
    QVERIFY(!format.switchedToUserLocale()); // nothing was exported
}

QTEST_GUILESS_MAIN(TstCsvExporter)
#include "tst_csvexporter.moc"
