// Saving a map file: the whole file replaces the old one, and a failed write leaves the old one as it was and says why.
#include "mapforge_core/MapFileSaver.h"
#include "safefile_testing/FullDisk.h"
#include "safefile_testing/LinkRace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace mapforge;

namespace {

const QByteArray kOldContent("the map file that was here before");

QByteArray newMap()
{
    return QByteArray(118798, char(0x5A));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestMapFileSaver : public QObject {
    Q_OBJECT

private slots:
    void replacesExistingFile();
    void failedWriteKeepsOldFile();
    void folderThatIsAFile();
    void readOnlyFolder();
    void linkFlippingAtTheNameWritesNothingOutside();
};

void TestMapFileSaver::replacesExistingFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("svdxe003-svtnp003.map"));
    writeFile(path, QByteArray(200000, 'x'));

    QCOMPARE(saveMapFile(path, newMap()), QString());
    QCOMPARE(readFile(path), newMap());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"svdxe003-svtnp003.map"});
}

void TestMapFileSaver::failedWriteKeepsOldFile()
{
    safefile::testing::FullDisk disk;
    QVERIFY(disk.isValid());
    const QString path = disk.filePath(QStringLiteral("old.map"));
    writeFile(path, kOldContent);
    disk.fill();

    const QString message = saveMapFile(path, newMap());
    disk.empty();
    QCOMPARE(message, QStringLiteral("The map file \"%1\" could not be written: %2.").arg(path, disk.reason()));
    QCOMPARE(readFile(path), kOldContent);
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList{"old.map"});
}

void TestMapFileSaver::folderThatIsAFile()
{
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath(QStringLiteral("maps"));
    writeFile(notAFolder, kOldContent);
    const QString path = notAFolder + QStringLiteral("/new.map");

    const QString message = saveMapFile(path, newMap());
    QCOMPARE(message, QStringLiteral("The map file \"%1\" could not be written: Not a directory.").arg(path));
    QCOMPARE(readFile(notAFolder), kOldContent);
}

// Where the folder refuses the temporary file, the user's own file is written in place.
void TestMapFileSaver::readOnlyFolder()
{
    if (geteuid() == 0)
        QSKIP("root writes into read-only folders; run the tests as a normal user to check this");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.map"));
    writeFile(path, kOldContent);
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));

    const QString message = saveMapFile(path, newMap());
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(message, QString());
    QCOMPARE(readFile(path), newMap());
}

// A link to a file outside flips in and out at the map's name while it is saved
// again and again: the map never lands outside the folder.
void TestMapFileSaver::linkFlippingAtTheNameWritesNothingOutside()
{
    safefile::testing::LinkRace race;
    race.run(QStringLiteral("new.map"), [](const QString &path) { saveMapFile(path, newMap()); });
    QVERIFY(race.outsideUntouched());
}

QTEST_GUILESS_MAIN(TestMapFileSaver)
#include "tst_mapfilesaver.moc"
