// Saving a map file: the whole file replaces the old one, and a failed write leaves the old one as it was.
#include "mapforge_core/MapFileSaver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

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

// Lowers the soft file-size limit of this process for one scope, so writing
// past it fails (as on a full disk) even for root. SIGXFSZ is ignored so the
// write returns an error instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedHandler);
    }
    bool isActive() const { return m_active; }

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
    bool m_active = false;
};

} // namespace

class TestMapFileSaver : public QObject {
    Q_OBJECT

private slots:
    void replacesExistingFile();
    void failedWriteKeepsOldFile();
    void folderThatIsAFile();
    void readOnlyFolder();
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
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.map"));
    writeFile(path, kOldContent);

    QString message;
    {
        FileSizeLimit limit(4096);
        if (!limit.isActive())
            QSKIP("cannot lower the file-size limit of this process");
        message = saveMapFile(path, newMap());
    }
    QVERIFY2(message.startsWith(QStringLiteral("The map file \"%1\" could not be written: ").arg(path)),
             qPrintable(message));
    QVERIFY2(message.size() > path.size() + 40, qPrintable(message)); // a cause follows the file name
    QCOMPARE(readFile(path), kOldContent);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.map"});
}

void TestMapFileSaver::folderThatIsAFile()
{
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath(QStringLiteral("maps"));
    writeFile(notAFolder, kOldContent);
    const QString path = notAFolder + QStringLiteral("/new.map");

    const QString message = saveMapFile(path, newMap());
    QVERIFY2(message.startsWith(QStringLiteral("The map file \"%1\" could not be written: ").arg(path)),
             qPrintable(message));
    QCOMPARE(readFile(notAFolder), kOldContent);
}

void TestMapFileSaver::readOnlyFolder()
{
    if (geteuid() == 0)
        QSKIP("root writes into read-only folders; failedWriteKeepsOldFile covers the failure as root");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.map"));
    writeFile(path, kOldContent);
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));

    const QString message = saveMapFile(path, newMap());
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(message.startsWith(QStringLiteral("The map file \"%1\" could not be written: ").arg(path)),
             qPrintable(message));
    QCOMPARE(readFile(path), kOldContent);
}

QTEST_GUILESS_MAIN(TestMapFileSaver)
#include "tst_mapfilesaver.moc"
