// Opening a file to read: only a regular file is opened; a named pipe is refused at once instead of blocking.
#include "safefile/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/stat.h>

class TestRegularFile : public QObject {
    Q_OBJECT

private slots:
    void readsRegularFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("log.fu1"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("abc");
        // Closing flushes QFile's buffer; without it the three bytes could still be in memory and
        // the read below would find an empty file.
        out.close();

        QFile file;
        // An empty reason means the file was opened; a refusal returns its text here, so a failure
        // shows why.
        QCOMPARE(safefile::openRegularFile(file, path), QString());
        QCOMPARE(file.readAll(), QByteArray("abc"));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("reason");
        QTest::newRow("named pipe") << QStringLiteral("pipe") << safefile::kNotRegularFile;
        QTest::newRow("folder") << QStringLiteral("folder") << QString::fromLocal8Bit(std::strerror(EISDIR));
        // refusals() creates "pipe" and "folder" but never "gone", which is what yields ENOENT.
        QTest::newRow("missing file") << QStringLiteral("gone") << QString::fromLocal8Bit(std::strerror(ENOENT));
    }
    void refusals()
    {
        QFETCH(QString, entry);
        QTemporaryDir dir;
        // Nothing opens the pipe for writing, so a plain blocking open to read it would hang the
        // test instead of failing it.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));

        QFile file;
        QTEST(safefile::openRegularFile(file, dir.filePath(entry)), "reason");
        // A refusal must also leave the caller's QFile closed, not just return a reason.
        QVERIFY(!file.isOpen());
    }
};

QTEST_GUILESS_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
