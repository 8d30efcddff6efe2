// The configuration file orbanex.cfg: what the console reads from it (COM numbers, USB, named devices, damaged
// lines), that what it writes reads back the same, and how a rewrite replaces it.
#include "safefile_testing/FullDisk.h"
#include "safefile_testing/SparseFile.h"
#include "supervision/ConfigFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(orbanex::PortSetting)

using namespace orbanex;

namespace {
// Port number 0 means USB mode and is written as COM00.
const PortSetting kUsb = PortSetting::Com(0);
// Stands for a sparse file of 64 GiB.
const QByteArray kHugeContent("<64 GiB sparse>");
PortSetting device(const char *path)
{
    return PortSetting::Device(QString::fromUtf8(path));
}
} // namespace

// The tests share one folder; those that need earlier content put it there with WriteFile first,
// so no row depends on what the row before it left.
class TestConfigFile : public QObject {
    Q_OBJECT

private slots:
    // Keeps QStandardPaths away from the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void read_data();
    void read();
    void missingFileGivesComOneAndNoWindowState();
    void writeReplacesTheWholeFile_data();
    void writeReplacesTheWholeFile();
    void writeCreatesItsFolder();
    void unusableDeviceIsNotWritten_data();
    void unusableDeviceIsNotWritten();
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
    // True means the preparation failed, in either branch. The run ends then, since a row run on
    // the wrong content would prove nothing.
    if (content == kHugeContent
            ? !safefile::testing::makeSparseFile(path)
            : !file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        qFatal("cannot prepare %s", qPrintable(path));
    return path;
}

void TestConfigFile::read_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<PortSetting>("port");
    QTest::addColumn<int>("windowState"); // -1: none read

    // The number is read from bytes 3 and 4 and the state from byte 6, counted from 0: COM12,2
    // gives 12 and 2. The next row has no byte 6 and so no state, and its "7," still gives 7.
    QTest::newRow("port 12, normal size") << QByteArray("COM12,2") << PortSetting::Com(12) << 2;
    QTest::newRow("six bytes: port from '7,' and no state") << QByteArray("COM7,1") << PortSetting::Com(7) << -1;
    QTest::newRow("five bytes: port only") << QByteArray("COM03") << PortSetting::Com(3) << -1;
    QTest::newRow("usb, fitted to the work area") << QByteArray("COM00,1") << kUsb << 1;
    QTest::newRow("port that is not a number is usb") << QByteArray("COMxy,1") << kUsb << 1;
    // Bytes 3 and 4 are "-5"; a parser that took signs would read port -5 here.
    QTest::newRow("sign is not a digit") << QByteArray("COM-5,0") << kUsb << 0;
    QTest::newRow("only the first seven bytes count") << QByteArray("COM45,2 and more\n") << PortSetting::Com(45) << 2;
    QTest::newRow("state that is not a digit is 0") << QByteArray("COM04,x") << PortSetting::Com(4) << 0;
    QTest::newRow("too short for a port") << QByteArray("COM") << kUsb << -1;
    // An empty file means USB, while a missing one means COM 1; see
    // missingFileGivesComOneAndNoWindowState.
    QTest::newRow("empty file") << QByteArray() << kUsb << -1;

    // A line starting with a slash is a path. Its state is a last comma followed by one digit;
    // what stands before that comma is the device, further commas included.
    QTest::newRow("device, maximised") << QByteArray("/dev/ttyUSB0,0") << device("/dev/ttyUSB0") << 0;
    QTest::newRow("device, line end after it") << QByteArray("/dev/rfcomm0,2\r\n") << device("/dev/rfcomm0") << 2;
    QTest::newRow("device without a state") << QByteArray("/dev/ttyACM0") << device("/dev/ttyACM0") << -1;
    QTest::newRow("comma inside the path")
        << QByteArray("/dev/serial/by-id/usb-A,B-if00,1") << device("/dev/serial/by-id/usb-A,B-if00") << 1;
    QTest::newRow("two digits after the comma belong to the path")
        << QByteArray("/dev/ttyX,12") << device("/dev/ttyX,12") << -1;
    QTest::newRow("UTF-8 in the path") << QByteArray("/dev/serial/by-id/usb-Ger\xc3\xa4t,2")
                                       << device("/dev/serial/by-id/usb-Ger\xc3\xa4t") << 2;
    // A line that is no usable path is read by its first seven bytes, as every file was.
    QTest::newRow("control character in the path") << QByteArray("/dev/tty\x01USB0,1") << kUsb << 0;
    // The length is given because an array made from the pointer alone would end at the NUL and
    // hold only "/dev/COM12". The fallback finds "v/" in bytes 3 and 4, no number, hence USB, and
    // "O" in byte 6, hence state 0.
    QTest::newRow("NUL in the path") << QByteArray("/dev/COM12\0,1", 14) << kUsb << 0;
    QTest::newRow("path that is not UTF-8") << QByteArray("/dev/tty\xff,1") << kUsb << 0;
    QTest::newRow("relative path") << QByteArray("COM/ttyUSB0,1") << kUsb << 0;
    // The slash and 4095 letters make 4096 bytes, one more than Linux takes, whose limit of 4096
    // counts the closing NUL.
    QTest::newRow("path longer than the system takes") << (QByteArray("/") + QByteArray(4095, 'a') + ",1") << kUsb << 0;
    // Only its first line is read, however long the file says it is.
    QTest::newRow("64 GiB of zeros") << kHugeContent << kUsb << 0;
}

void TestConfigFile::read()
{
    QFETCH(QByteArray, content);
    QFETCH(PortSetting, port);
    QFETCH(int, windowState);

    const ConsoleConfig config = ConfigFile(WriteFile(content)).Read();
    QCOMPARE(config.port.comPort, port.comPort);
    QCOMPARE(config.port.device, port.device);
    QCOMPARE(config.windowState.value_or(-1), windowState);
}

void TestConfigFile::missingFileGivesComOneAndNoWindowState()
{
    const ConfigFile file(m_dir.filePath(QStringLiteral("absent/orbanex.cfg")));
    QVERIFY(!file.Exists());
    const ConsoleConfig config = file.Read();
    QCOMPARE(config.port, PortSetting::Com(1));
    QVERIFY(!config.windowState);
}

void TestConfigFile::writeReplacesTheWholeFile_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<PortSetting>("port");
    QTest::addColumn<int>("windowState");
    QTest::addColumn<QByteArray>("after");

    // The number is padded to two digits, which keeps the state in byte 6, where the reader looks
    // for it. No line end is written.
    QTest::newRow("default") << QByteArray() << PortSetting::Com(1) << 0 << QByteArray("COM01,0");
    QTest::newRow("usb") << QByteArray("COM12,2") << kUsb << 1 << QByteArray("COM00,1");
    // Writing over the old bytes without cutting the file would leave the tail of the longer text.
    QTest::newRow("longer old content is gone")
        << QByteArray("COM12,2 trailing text\n") << PortSetting::Com(50) << 2 << QByteArray("COM50,2");
    QTest::newRow("device") << QByteArray("COM03,1") << device("/dev/ttyUSB0") << 2 << QByteArray("/dev/ttyUSB0,2");
    QTest::newRow("number again after a device")
        << QByteArray("/dev/ttyUSB0,2") << PortSetting::Com(7) << 2 << QByteArray("COM07,2");
    QTest::newRow("device with a comma and UTF-8") << QByteArray() << device("/dev/serial/by-id/A,B-Ger\xc3\xa4t") << 1
                                                   << QByteArray("/dev/serial/by-id/A,B-Ger\xc3\xa4t,1");
}

void TestConfigFile::writeReplacesTheWholeFile()
{
    QFETCH(QByteArray, before);
    QFETCH(PortSetting, port);
    QFETCH(int, windowState);
    QFETCH(QByteArray, after);

    const ConfigFile config(WriteFile(before));
    QCOMPARE(config.Write(port, windowState), std::nullopt);

    QFile written(config.path());
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), after);
    const ConsoleConfig back = config.Read();
    QCOMPARE(back.port.comPort, port.comPort);
    QCOMPARE(back.port.device, port.device);
    QCOMPARE(back.windowState.value_or(-1), windowState);
}

void TestConfigFile::writeCreatesItsFolder()
{
    // Both fresh and the orbanex folder in it are missing, so the writer has to create more than
    // one level.
    const ConfigFile config(m_dir.filePath(QStringLiteral("fresh/orbanex/orbanex.cfg")));
    QCOMPARE(config.Write(PortSetting::Com(7), 1), std::nullopt);
    QCOMPARE(config.Read().port, PortSetting::Com(7));
}

void TestConfigFile::unusableDeviceIsNotWritten_data()
{
    QTest::addColumn<QString>("path");
    // The reader takes only the first line, so this path would come back as /dev/ttyUSB0 without
    // its rest.
    QTest::newRow("line end") << QStringLiteral("/dev/ttyUSB0\nCOM05");
    // Without a slash in front the reader would fall back to the first seven bytes: "US" is no
    // number, so ttyUSB0 would come back as USB mode.
    QTest::newRow("relative") << QStringLiteral("ttyUSB0");
}

// Whatever reaches the writer, the file never holds a line it would read back otherwise.
void TestConfigFile::unusableDeviceIsNotWritten()
{
    QFETCH(QString, path);
    const ConfigFile config(WriteFile("COM04,1"));
    // The refusal must name the path and leave the old content in place, which the port 4 read
    // below shows.
    const std::optional<QString> failure = config.Write(PortSetting::Device(path), 2);
    QVERIFY(failure);
    QVERIFY2(failure->contains(path), qPrintable(*failure));
    QCOMPARE(config.Read().port, PortSetting::Com(4));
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
    // The inner folder makes cfgdir non-empty and is looked for at the end: a failed write must
    // not clear it away.
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("cfgdir/keep"))));

    const ConfigFile config(m_dir.filePath(path));
    const std::optional<QString> failure = config.Write(PortSetting::Com(3), 0);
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
    // This write has to succeed while there is room, so that settings exist that the failed one
    // could destroy.
    QCOMPARE(config.Write(PortSetting::Com(5), 1), std::nullopt);
    disk.fill();

    const std::optional<QString> failure = config.Write(PortSetting::Com(5), 2);
    disk.empty();
    QCOMPARE(failure,
             QStringLiteral("The configuration file %1 could not be written: %2").arg(config.path(), disk.reason()));
    QCOMPARE(config.Read().port, PortSetting::Com(5));
    // Both writes carry port 5, so only the state tells them apart: 1 is from the first, 2 would
    // be from the failed one.
    QCOMPARE(config.Read().windowState, 1);
}

// Runs on QCoreApplication, so no display is needed. The moc file below is included because the
// class with Q_OBJECT stands in this source file.
QTEST_GUILESS_MAIN(TestConfigFile)
#include "tst_configfile.moc"
