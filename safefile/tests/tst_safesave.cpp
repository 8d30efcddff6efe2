// Saving a file: the complete new file replaces the old one, and any failure (full disk, folder or target that
// cannot be written, a link out of the folder) leaves the old file as it was and says why in the system's words.
#include "safefile/SafeSave.h"
#include "safefile_testing/FilePermissions.h"
#include "safefile_testing/FullDisk.h"
#include "safefile_testing/LinkRace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using safefile::SafeSave;
using safefile::SaveFailure;
using safefile::SaveMoment;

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

// Lets this process write files up to `bytes` long, as a quota would, for as long
// as it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

// A folder the process may read but not write, holding one file of its own that it may write.
class ReadOnlyFolder {
public:
    ReadOnlyFolder(const QString &parent, const QByteArray &contents)
        : m_folder(parent + QStringLiteral("/ro")), m_file(m_folder + QStringLiteral("/mine.csv"))
    {
        QDir().mkpath(m_folder);
        writeFile(m_file, contents);
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    ~ReadOnlyFolder() { QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    QString file() const { return m_file; }
    QStringList entries() const { return QDir(m_folder).entryList(QDir::Files | QDir::Hidden); }

private:
    QString m_folder;
    QString m_file;
};

} // namespace

class TestSafeSave : public QObject {
    Q_OBJECT

    bool m_permissionsApply = false;

private slots:
    void initTestCase() { m_permissionsApply = safefile::testing::applyFilePermissions(); }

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
    // only that works there; a new file there cannot be made. A read-only file is
    // refused with the system's reason wherever it lies.
    void permissions_data()
    {
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("fileWritable");
        QTest::addColumn<QString>("action");
        QTest::newRow("writable file in a read-only folder is replaced") << false << true << true << QString();
        QTest::newRow("read-only file in a read-only folder") << false << true << false << QStringLiteral("replace");
        QTest::newRow("new file in a read-only folder") << false << false << true << QStringLiteral("create");
        QTest::newRow("read-only file in a writable folder") << true << true << false << QStringLiteral("replace");
    }
    void permissions()
    {
        QFETCH(bool, folderWritable);
        QFETCH(bool, existing);
        QFETCH(bool, fileWritable);
        QFETCH(QString, action);
        if (!m_permissionsApply)
            QSKIP("this process writes regardless of permissions");
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("ro"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ro")));
        const QString path = folder + QStringLiteral("/existing.csv");
        if (existing)
            writeFile(path, kOld);
        if (!fileWritable)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        if (!folderWritable)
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

    // Rewriting in place on a full disk: the room for the whole new file is made sure
    // of before the first old byte is overwritten, so the old file survives a new one
    // that does not fit, and one that fits in the old file's room is written.
    void inPlaceOnFullDisk_data()
    {
        QTest::addColumn<int>("oldSize");
        QTest::addColumn<int>("newSize");
        QTest::addColumn<bool>("written");
        QTest::newRow("larger file: the old one stays") << 100 << 200000 << false;
        QTest::newRow("larger by a few pages: the old one stays") << 6000 << 30000 << false;
        QTest::newRow("smaller file fits where the old one was") << 6000 << 3000 << true;
    }
    void inPlaceOnFullDisk()
    {
        QFETCH(int, oldSize);
        QFETCH(int, newSize);
        QFETCH(bool, written);
        if (!m_permissionsApply)
            QSKIP("this process writes regardless of permissions");
        safefile::testing::FullDisk disk;
        QVERIFY(disk.isValid());
        const QByteArray old = QByteArray(oldSize, 'o');
        ReadOnlyFolder folder(disk.path(), old);
        disk.fill();

        const auto failure = safefile::saveFile(folder.file(), pattern(newSize));
        disk.empty();
        QCOMPARE(folder.entries(), QStringList{"mine.csv"});
        if (written) {
            QVERIFY2(!failure, failure ? qPrintable(failure->reason) : "");
            QCOMPARE(readFile(folder.file()), pattern(newSize));
            return;
        }
        QVERIFY(failure);
        QCOMPARE(failure->action(), QStringLiteral("write"));
        QCOMPARE(failure->reason, disk.reason());
        QCOMPARE(readFile(folder.file()), old);
    }

    // A rewrite in place that fails after it began (here a size limit stops it half
    // way): the old contents are put back, and where even that fails the reason says
    // the file is damaged.
    void inPlaceWriteStopsHalfWay_data()
    {
        QTest::addColumn<int>("oldSize");
        QTest::addColumn<bool>("restored");
        QTest::newRow("old contents put back") << 1000 << true;
        QTest::newRow("old contents too large to put back") << 6000 << false;
    }
    void inPlaceWriteStopsHalfWay()
    {
        QFETCH(int, oldSize);
        QFETCH(bool, restored);
        if (!m_permissionsApply)
            QSKIP("this process writes regardless of permissions");
        QTemporaryDir dir;
        const QByteArray old = QByteArray(oldSize, 'o');
        ReadOnlyFolder folder(dir.path(), old);

        std::optional<SaveFailure> failure;
        {
            FileSizeLimit limit(4096);
            failure = safefile::saveFile(folder.file(), pattern(10000));
        }
        QVERIFY(failure);
        QCOMPARE(failure->action(), QStringLiteral("write"));
        QVERIFY2(failure->reason.startsWith(systemText(EFBIG)), qPrintable(failure->reason));
        QCOMPARE(failure->reason.contains(QStringLiteral("damaged")), !restored);
        if (restored)
            QCOMPARE(readFile(folder.file()), old);
        QCOMPARE(folder.entries(), QStringList{"mine.csv"});
    }

    // A symbolic link as the file is followed only to a file in its own folder: a link
    // out of it, dangling or not, writes nothing anywhere.
    void links_data()
    {
        QTest::addColumn<QString>("linkTarget");
        QTest::addColumn<bool>("written");
        QTest::newRow("dangling link out of the folder") << QStringLiteral("../outside/x.fu1") << false;
        QTest::newRow("link to an existing file outside") << QStringLiteral("../outside/old.fu1") << false;
        QTest::newRow("absolute link to a file outside") << QStringLiteral("<outside>/old.fu1") << false;
        QTest::newRow("link through a link out of the folder") << QStringLiteral("HOP.FU1") << false;
        QTest::newRow("link to a file beside it") << QStringLiteral("real.fu1") << true;
        QTest::newRow("dangling link to a new file in a subfolder") << QStringLiteral("sub/new.fu1") << true;
    }
    void links()
    {
        QFETCH(QString, linkTarget);
        QFETCH(bool, written);
        QTemporaryDir dir;
        QDir root(dir.path());
        QVERIFY(root.mkpath(QStringLiteral("folder/sub")) && root.mkdir(QStringLiteral("outside")));
        const QString outside = dir.filePath(QStringLiteral("outside"));
        writeFile(outside + QStringLiteral("/old.fu1"), kOld);
        writeFile(dir.filePath(QStringLiteral("folder/real.fu1")), kOld);
        QVERIFY(QFile::link(QStringLiteral("../outside/old.fu1"), dir.filePath(QStringLiteral("folder/HOP.FU1"))));
        const QString link = dir.filePath(QStringLiteral("folder/DANGLING.FU1"));
        QVERIFY(QFile::link(QString(linkTarget).replace(QStringLiteral("<outside>"), outside), link));

        const auto failure = safefile::saveFile(link, "new contents");
        QCOMPARE(readFile(outside + QStringLiteral("/old.fu1")), kOld);
        QCOMPARE(QDir(outside).entryList(QDir::Files | QDir::Hidden), QStringList{"old.fu1"});
        QVERIFY(QFileInfo(link).isSymLink());
        if (written) {
            QVERIFY2(!failure, failure ? qPrintable(failure->reason) : "");
            QCOMPARE(readFile(link), QByteArray("new contents"));
            return;
        }
        QVERIFY(failure);
        QVERIFY2(failure->reason.contains(QStringLiteral("outside its folder")), qPrintable(failure->reason));
        QVERIFY2(failure->reason.contains(outside), qPrintable(failure->reason));
    }

    // Another program puts a link to a file outside in the way at each moment of a
    // save: between the check of the links and the opening of the folder, before
    // the temporary file is created, before the new file takes the name (or the
    // file is opened to be rewritten in place). Nothing is ever written outside;
    // where the save goes on, its file lands in the folder, and where it cannot,
    // it says so.
    void linkSwappedInAtEachMoment_data()
    {
        QTest::addColumn<QString>("target");      // what is saved, in the fixture below
        QTest::addColumn<int>("moment");          // when the link is put in the way
        QTest::addColumn<QString>("swapped");     // the entry that becomes a link
        QTest::addColumn<QString>("linkTo");      // where that link leads
        QTest::addColumn<QString>("landed");      // where the new contents end up, empty when refused
        QTest::addColumn<QString>("reason");      // the refusal's reason
        QTest::addColumn<bool>("readOnlyFolder"); // the file is rewritten in place
        const auto row = [](const char *name, const char *target, SaveMoment moment, const char *swapped,
                            const char *landed, const QString &reason, bool readOnlyFolder = false) {
            const QString linkTo =
                QString::fromUtf8(swapped).endsWith(QStringLiteral("sub")) ? "outside" : "outside/victim";
            QTest::newRow(name) << QString::fromUtf8(target) << int(moment) << QString::fromUtf8(swapped) << linkTo
                                << QString::fromUtf8(landed) << reason << readOnlyFolder;
        };
        row("new file: link at its name after the check", "folder/new.fu1", SaveMoment::Checked, "folder/new.fu1", "",
            systemText(ELOOP));
        row("new file: link at its name before the temporary file", "folder/new.fu1", SaveMoment::Creating,
            "folder/new.fu1", "folder/new.fu1", {});
        row("old file: link at its name before the rename", "folder/old.fu1", SaveMoment::Replacing, "folder/old.fu1",
            "folder/old.fu1", {});
        row("link in the folder: its subfolder becomes a link after the check", "folder/INSUB.FU1", SaveMoment::Checked,
            "folder/sub", "", systemText(ENOTDIR));
        row("link in the folder: the file it names becomes a link before the rename", "folder/BESIDE.FU1",
            SaveMoment::Replacing, "folder/real.fu1", "folder/real.fu1", {});
        row("in place: the file becomes a link before it is opened", "ro/mine.csv", SaveMoment::Replacing,
            "ro/mine.csv", "", systemText(ELOOP), true);
    }
    void linkSwappedInAtEachMoment()
    {
        QFETCH(QString, target);
        QFETCH(int, moment);
        QFETCH(QString, swapped);
        QFETCH(QString, linkTo);
        QFETCH(QString, landed);
        QFETCH(QString, reason);
        QFETCH(bool, readOnlyFolder);
        if (readOnlyFolder && !m_permissionsApply)
            QSKIP("this process writes regardless of permissions");
        QTemporaryDir dir;
        QDir root(dir.path());
        QVERIFY(root.mkpath(QStringLiteral("folder/sub")) && root.mkdir(QStringLiteral("outside")));
        const QString victim = dir.filePath(QStringLiteral("outside/victim"));
        writeFile(victim, kOld);
        writeFile(dir.filePath(QStringLiteral("folder/old.fu1")), kOld);
        writeFile(dir.filePath(QStringLiteral("folder/real.fu1")), kOld);
        QVERIFY(QFile::link(QStringLiteral("real.fu1"), dir.filePath(QStringLiteral("folder/BESIDE.FU1"))));
        QVERIFY(QFile::link(QStringLiteral("sub/new.fu1"), dir.filePath(QStringLiteral("folder/INSUB.FU1"))));
        std::optional<ReadOnlyFolder> readOnly;
        if (readOnlyFolder)
            readOnly.emplace(dir.path(), kOld);

        // The entry is moved aside (the folder made writable for the moment) and a
        // link to the file outside takes its place.
        const auto putLinkInTheWay = [&](const QString &entry) {
            const QString path = dir.filePath(entry);
            const QString parent = QFileInfo(path).path();
            const auto permissions = QFile::permissions(parent);
            QFile::setPermissions(parent, permissions | QFile::WriteOwner);
            if (QFileInfo(path).isDir())
                root.rename(entry, entry + QStringLiteral(".moved"));
            else
                QFile::remove(path);
            QFile::link(QDir(parent).relativeFilePath(dir.filePath(linkTo)), path);
            QFile::setPermissions(parent, permissions);
        };
        const auto interleave = [&](SaveMoment now) {
            if (int(now) == moment)
                putLinkInTheWay(swapped);
        };
        SafeSave save(dir.filePath(target), interleave);
        if (save.open()) {
            save.device().write("new contents");
            save.commit();
        }

        QCOMPARE(readFile(victim), kOld);
        QCOMPARE(QDir(dir.filePath(QStringLiteral("outside"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"victim"});
        if (landed.isEmpty()) {
            QVERIFY(save.failure());
            QCOMPARE(save.failure()->reason, reason);
            return;
        }
        QVERIFY2(!save.failure(), save.failure() ? qPrintable(save.failure()->reason) : "");
        QVERIFY(!QFileInfo(dir.filePath(landed)).isSymLink());
        QCOMPARE(readFile(dir.filePath(landed)), QByteArray("new contents"));
    }

    // The same race as another program would run it: a link to a file outside
    // appears and goes at the target's name while the save runs again and again.
    // Whichever way they interleave, the file outside keeps its contents and no
    // temporary file is left behind.
    void savesWhileALinkFlips()
    {
        safefile::testing::LinkRace race;
        race.run(QStringLiteral("target.fu1"), [](const QString &path) { safefile::saveFile(path, "new contents"); });
        QVERIFY(race.outsideUntouched());
        QCOMPARE(QDir(race.folder()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestSafeSave)
#include "tst_safesave.moc"
