// The configuration file orbanex.cfg: what the console reads from it and how a rewrite replaces it.
#include "safefile_testing/FullDisk.h"
#include "supervision/ConfigFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace orbanex;

class TestConfigFile : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void read_data();
    void read();
    void missingFileGivesComOneAndNoWindowState();
    void writeReplacesTheWholeFile_data();
    void writeReplacesTheWholeFile();
    void writeCreatesItsFolder();
    void failedWriteNamesFileAndCause_data();
    void failedWriteNamesFileAndCause();
    void fullDiskKeepsSettings();

private:
    QString WriteFile(const QByteArray &content);

    QTemporaryDir m_dir;
};

QString TestConfigFile::WriteFile(const QByteArray &content)
{
    const QString path = m_dir.filePath(QStringLiteral("orbanex.cfg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        qFatal("cannot prepare %s", qPrintable(path));
    return path;
}

void TestConfigFile::read_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("comPort");
    QTest::addColumn<int>("windowState"); // -1: none read

    QTest::newRow("port 12, normal size") << QByteArray("COM12,2") << 12 << 2;
    QTest::newRow("six bytes: port from '7,' and no state") << QByteArray("COM7,1") << 7 << -1;
    QTest::newRow("five bytes: port only") << QByteArray("COM03") << 3 << -1;
    QTest::newRow("usb, fitted to the work area") << QByteArray("COM00,1") << 0 << 1;
    QTest::newRow("port that is not a number is usb") << QByteArray("COMxy,1") << 0 << 1;
    QTest::newRow("sign is not a digit") << QByteArray("COM-5,0") << 0 << 0;
    QTest::newRow("only the first seven bytes count") << QByteArray("COM45,2 and more\n") << 45 << 2;
    QTest::newRow("state that is not a digit is 0") << QByteArray("COM04,x") << 4 << 0;
    QTest::newRow("too short for a port") << QByteArray("COM") << 0 << -1;
    QTest::newRow("empty file") << QByteArray() << 0 << -1;
}

void TestConfigFile::read()
{
    QFETCH(QByteArray, content);
    QFETCH(int, comPort);
    QFETCH(int, windowState);

    const ConsoleConfig config = ConfigFile(WriteFile(content)).Read();
    QCOMPARE(config.comPort, comPort);
    QCOMPARE(config.windowState.value_or(-1), windowState);
}

void TestConfigFile::missingFileGivesComOneAndNoWindowState()
{
    const ConfigFile file(m_dir.filePath(QStringLiteral("absent/orbanex.cfg")));
    QVERIFY(!file.Exists());
    const ConsoleConfig config = file.Read();
    QCOMPARE(config.comPort, 1);
    QVERIFY(!config.windowState);
}

void TestConfigFile::writeReplacesTheWholeFile_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("comPort");
    QTest::addColumn<int>("windowState");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("default") << QByteArray() << 1 << 0 << QByteArray("COM01,0");
    QTest::newRow("usb") << QByteArray("COM12,2") << 0 << 1 << QByteArray("COM00,1");
    QTest::newRow("longer old content is gone")
        << QByteArray("COM12,2 trailing text\n") << 50 << 2 << QByteArray("COM50,2");
}

void TestConfigFile::writeReplacesTheWholeFile()
{
    QFETCH(QByteArray, before);
    QFETCH(int, comPort);
    QFETCH(int, windowState);
    QFETCH(QByteArray, after);

    const ConfigFile config(WriteFile(before));
    QCOMPARE(config.Write(comPort, windowState), std::nullopt);

    QFile written(config.path());
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), after);
    const ConsoleConfig back = config.Read();
    QCOMPARE(back.comPort, comPort);
    QCOMPARE(back.windowState.value_or(-1), windowState);
}

void TestConfigFile::writeCreatesItsFolder()
{
    const ConfigFile config(m_dir.filePath(QStringLiteral("fresh/orbanex/orbanex.cfg")));
    QCOMPARE(config.Write(7, 1), std::nullopt);
    QCOMPARE(config.Read().comPort, 7);
}

void TestConfigFile::failedWriteNamesFileAndCause_data()
{
    QTest::addColumn<QString>("path");

    // A regular file where the configuration folder should be.
    QTest::newRow("folder is a file") << QStringLiteral("blocker/orbanex.cfg");
    // A folder where the configuration file should be.
    QTest::newRow("file is a folder") << QStringLiteral("cfgdir");
}

void TestConfigFile::failedWriteNamesFileAndCause()
{
    QFETCH(QString, path);

    QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("cfgdir/keep"))));

    const ConfigFile config(m_dir.filePath(path));
    const std::optional<QString> failure = config.Write(3, 0);
    QVERIFY(failure);
    QVERIFY2(failure->contains(config.path() + QStringLiteral(" could not be written: ")), qPrintable(*failure));
    QVERIFY2(!failure->endsWith(QStringLiteral(": ")), qPrintable(*failure));
    QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("cfgdir/keep"))).isDir());
}

// A click on maximise on a full disk once left an empty file, and the next
// start went to USB mode.
void TestConfigFile::fullDiskKeepsSettings()
{
    safefile::testing::FullDisk disk;
    QVERIFY(disk.isValid());
    const ConfigFile config(disk.filePath(QStringLiteral("orbanex.cfg")));
    QCOMPARE(config.Write(5, 1), std::nullopt);
    disk.fill();

    const std::optional<QString> failure = config.Write(5, 2);
    disk.empty();
    QCOMPARE(failure,
             QStringLiteral("The configuration file %1 could not be written: %2").arg(config.path(), disk.reason()));
    QCOMPARE(config.Read().comPort, 5);
    QCOMPARE(config.Read().windowState, 1);
}

QTEST_GUILESS_MAIN(TestConfigFile)
#include "tst_configfile.moc"
