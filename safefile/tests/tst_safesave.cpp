// Saving a file: the complete new file replaces the old one, and any failure (full disk, folder or target that
// cannot be written) leaves the old file as it was and says why in the system's words.
#include "safefile/SafeSave.h"
#include "safefile_testing/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using safefile::SafeSave;
using safefile::SaveFailure;

namespace {

const QByteArray kOld("the file that was here before");

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7);
    return bytes;
}

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

class TestSafeSave : public QObject {
    Q_OBJECT

private slots:
    void writesWholeFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("existing");
        QTest::newRow("small new file") << 500 << false;
        QTest::newRow("small file over an old one") << 500 << true;
        QTest::newRow("large file over an old one") << 200000 << true;
        QTest::newRow("empty file over an old one") << 0 << true;
    }
    void writesWholeFile()
    {
        QFETCH(int, size);
        QFETCH(bool, existing);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("target.bin"));
        if (existing)
            writeFile(path, kOld);

        QVERIFY(!safefile::saveFile(path, pattern(size)));
        QCOMPARE(readFile(path), pattern(size));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"target.bin"});
    }

    // Small writes used to wait in a buffer until commit, which then moved a short
    // file over the old one and reported success.
    void fullDiskKeepsOldFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("pieces");
        QTest::newRow("small file in one write") << 500 << 1;
        QTest::newRow("small file in many writes") << 500 << 50;
        QTest::newRow("large file") << 200000 << 1;
    }
    void fullDiskKeepsOldFile()
    {
        QFETCH(int, size);
        QFETCH(int, pieces);
        safefile::testing::FullDisk disk;
        QVERIFY(disk.isValid());
        const QString path = disk.filePath(QStringLiteral("OLD.FU1"));
        writeFile(path, kOld);
        disk.fill();

        SafeSave save(path);
        QVERIFY(save.open());
        const QByteArray bytes = pattern(size);
        for (int i = 0; i < pieces; ++i)
            save.device().write(bytes.mid(i * size / pieces, size / pieces));
        QVERIFY(!save.commit());
        disk.empty();

        QVERIFY(save.failure());
        QCOMPARE(save.failure()->action(), QStringLiteral("write"));
        QCOMPARE(save.failure()->reason, disk.reason());
        QCOMPARE(readFile(path), kOld);
        QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"OLD.FU1"});
    }

    void openFailures_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder that does not exist")
            << QStringLiteral("missing/new.txt") << QStringLiteral("create") << systemText(ENOENT);
        QTest::newRow("folder that is a file")
            << QStringLiteral("plain.txt/new.txt") << QStringLiteral("create") << systemText(ENOTDIR);
        QTest::newRow("a folder in place of the file")
            << QStringLiteral("folder") << QStringLiteral("replace") << systemText(EISDIR);
        QTest::newRow("a named pipe in place of the file")
            << QStringLiteral("pipe") << QStringLiteral("replace") << QStringLiteral("Not a regular file");
    }
    void openFailures()
    {
        QFETCH(QString, target);
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("plain.txt")), kOld);
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);

        const auto failure = safefile::saveFile(dir.filePath(target), "new");
        QVERIFY(failure);
        QTEST(failure->action(), "action");
        QTEST(failure->reason, "reason");
        QCOMPARE(readFile(dir.filePath(QStringLiteral("plain.txt"))), kOld);
    }

    // A user's own file in a folder the user may not write: replaced in place, as
    // only that works there; a new file there cannot be made.
    void readOnlyFolder_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("fileWritable");
        QTest::addColumn<QString>("action");
        QTest::newRow("writable file is replaced") << true << true << QString();
        QTest::newRow("read-only file") << true << false << QStringLiteral("replace");
        QTest::newRow("new file") << false << true << QStringLiteral("create");
    }
    void readOnlyFolder()
    {
        QFETCH(bool, existing);
        QFETCH(bool, fileWritable);
        QFETCH(QString, action);
        if (geteuid() == 0)
            QSKIP("root writes into read-only folders; run the tests as a normal user to check this");
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("ro"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ro")));
        const QString path = folder + QStringLiteral("/existing.csv");
        if (existing)
            writeFile(path, kOld);
        if (!fileWritable)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

        const auto failure = safefile::saveFile(path, "new contents");
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (action.isEmpty()) {
            QVERIFY(!failure);
            QCOMPARE(readFile(path), QByteArray("new contents"));
            return;
        }
        QVERIFY(failure);
        QCOMPARE(failure->action(), action);
        QCOMPARE(failure->reason, systemText(EACCES));
        if (existing)
            QCOMPARE(readFile(path), kOld);
    }
};

QTEST_GUILESS_MAIN(TestSafeSave)
#include "tst_safesave.moc"
