// Protects the background read of a log: progress in order, the newest read winning over one it replaced, cancel
// dropping the result, failures reported, and no worker outliving the loader.
#include "../tests/logfixture.h"
#include "logscope_core/logloader.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace logscope;

namespace {

// Writes one long and one short log to a temporary folder, then reads them through LogLoader and
// watches its signals with spies. Results arrive through the event loop, so the tests wait with
// QTRY macros and fetch the log with takeLog once loaded has come. The long log has 8 * 16384 + 3
// = 131075 records, which gives a read time to be replaced, cancelled or destroyed before it ends.
constexpr int kReadBlockRecords = 16384;

// Fills the file with identical records whose byte 2 is the record count modulo 256, so the
// contents tell which log was read. Returns an empty path when the file cannot be opened, which
// initTestCase checks.
QString writeLog(const QTemporaryDir &dir, const QString &name, int records)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(logFile(QList<QByteArray>(records, RecordBuilder().byte(2, quint8(records % 256)).bytes())));
    return path;
}

} // namespace

class TstLogLoader : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the tests and runs none of them if it fails.
    void initTestCase();
    void readReportsProgressThenTheLog();
    void newestReadWins();
    void cancelDropsTheRead();
    void failureIsReported();
    void destroyedWhileReading();

private:
    // Holds both logs for the whole run and deletes them with the test object.
    QTemporaryDir m_dir;
    QString m_big;
    QString m_small;
};

void TstLogLoader::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_big = writeLog(m_dir, QStringLiteral("big.fu1"), 8 * kReadBlockRecords + 3);
    m_small = writeLog(m_dir, QStringLiteral("small.fu1"), 7);
    QVERIFY(!m_big.isEmpty() && !m_small.isEmpty());
}

void TstLogLoader::readReportsProgressThenTheLog()
{
    LogLoader loader;
    // The spies must be connected before start, or early signals would go uncounted.
    QSignalSpy progress(&loader, &LogLoader::progressed);
    QSignalSpy loaded(&loader, &LogLoader::loaded);
    loader.start(m_big);
    QVERIFY(loader.isLoading());
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 20000);
    QVERIFY(!loader.isLoading());
    QCOMPARE(loaded[0].at(0).toString(), m_big);
    QVERIFY(progress.size() >= 2);
    for (qsizetype i = 1; i < progress.size(); ++i)
        QVERIFY(progress[i].at(0).toInt() > progress[i - 1].at(0).toInt());
    QCOMPARE(progress.last().at(0).toInt(), 100);
    const LoadedLog log = loader.takeLog();
    QCOMPARE(log.samples.size(), size_t(8 * kReadBlockRecords + 3));
    // 131075 % 256 is 3, so the last sample's first value must be 3.
    QCOMPARE(log.samples.back()[0], qint16((8 * kReadBlockRecords + 3) % 256));
}

void TstLogLoader::newestReadWins()
{
    LogLoader loader;
    QSignalSpy loaded(&loader, &LogLoader::loaded);
    QSignalSpy failed(&loader, &LogLoader::failed);
    loader.start(m_big);
    // Replaces the running read without a cancel in between.
    loader.start(m_small);
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 20000);
    QCOMPARE(loaded[0].at(0).toString(), m_small);
    QCOMPARE(loader.takeLog().samples.size(), size_t(7));
    // Another read after it: the abandoned one, however late it ends, never shows up.
    loader.start(m_small);
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 2, 20000);
    QCOMPARE(loaded[1].at(0).toString(), m_small);
    // Being replaced does not count as a failure.
    QCOMPARE(failed.size(), 0);
}

void TstLogLoader::cancelDropsTheRead()
{
    LogLoader loader;
    QSignalSpy loaded(&loader, &LogLoader::loaded);
    QSignalSpy failed(&loader, &LogLoader::failed);
    loader.start(m_big);
    loader.cancel();
    // Cancel takes effect at once, without waiting for the event loop.
    QVERIFY(!loader.isLoading());
    loader.start(m_small);
    QTRY_COMPARE_WITH_TIMEOUT(loaded.size(), 1, 20000);
    QCOMPARE(loaded[0].at(0).toString(), m_small);
    QCOMPARE(failed.size(), 0);
}

void TstLogLoader::failureIsReported()
{
    LogLoader loader;
    QSignalSpy loaded(&loader, &LogLoader::loaded);
    QSignalSpy failed(&loader, &LogLoader::failed);
    const QString missing = m_dir.filePath(QStringLiteral("missing.fu1"));
    loader.start(missing);
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 20000);
    QVERIFY2(failed[0].at(0).toString().contains(missing), qPrintable(failed[0].at(0).toString()));
    QVERIFY(!loader.isLoading());
    QCOMPARE(loaded.size(), 0);
}

void TstLogLoader::destroyedWhileReading()
{
    // The destructor stops and waits for every worker, so none posts to a loader that is gone.
    for (int i = 0; i < 5; ++i) {
        auto loader = std::make_unique<LogLoader>();
        loader->start(m_big);
        // The second start leaves a replaced worker beside the current one, so the destructor has
        // both to deal with.
        loader->start(m_big);
        loader.reset();
    }
    QCoreApplication::processEvents();
}

// Supplies the QCoreApplication whose event loop the tests wait on.
QTEST_GUILESS_MAIN(TstLogLoader)
#include "tst_logloader.moc"
