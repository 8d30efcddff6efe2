// Protects the recording file: its blocks, header and number lines byte for byte, where it may be made (links out of
// the folder, pipes), and a full disk, which stops it with the system's reason and keeps what was written.
#include "live/CsvRecording.h"

#include "safefile_testing/FullDisk.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace orbanex::live;

using Numbers = std::vector<std::optional<double>>;

class TstCsvRecording : public QObject {
    Q_OBJECT

private slots:
    void blocks_data();
    void blocks();
    void refusedTargets();
    void linkInsideTheFolderIsFollowed();
    void fullDiskStopsAndKeepsWhatWasWritten();
};

namespace {

// The fallback text differs from an empty file, so a comparison shows whether the file was empty
// or could not be opened.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Gives nullptr after logging the reason, so a test that checks the pointer with QVERIFY shows in
// its output why the file was refused.
std::unique_ptr<CsvRecording> created(const QString &path, const QString &folder, const QString &point = ".")
{
    auto result = CsvRecording::create(path, folder, point);
    if (auto *reason = std::get_if<QString>(&result)) {
        qWarning("not created: %s", qPrintable(*reason));
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<CsvRecording>>(result));
}

} // namespace

// Both rows expect the same recording and differ only in the decimal point. The separator stays
// ';' in both, so a decimal comma cannot be taken for a column break.
void TstCsvRecording::blocks_data()
{
    QTest::addColumn<QString>("decimalPoint");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("decimal point") << "."
                                   << QByteArray("t;Engine speed;Boost;\n"
                                                 "0.050;850;1.02;\n"
                                                 "1.234;;-0.5;\n"
                                                 "61.001;-12.5;0;\n"
                                                 "\n"
                                                 "t;Inj 1 balance;a b;\n"
                                                 "62.000;3;;\n");
    QTest::newRow("decimal comma") << ","
                                   << QByteArray("t;Engine speed;Boost;\n"
                                                 "0,050;850;1,02;\n"
                                                 "1,234;;-0,5;\n"
                                                 "61,001;-12,5;0;\n"
                                                 "\n"
                                                 "t;Inj 1 balance;a b;\n"
                                                 "62,000;3;;\n");
}

void TstCsvRecording::blocks()
{
    QFETCH(QString, decimalPoint);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    // The inner scope ends the recording, so the last comparison sees the file after the
    // destructor has synced and closed it.
    const QString path = dir.filePath("drive.csv");
    {
        const auto recording = created(path, dir.path(), decimalPoint);
        QVERIFY(recording);
        QVERIFY(recording->startBlock({"Engine speed", "Boost"}));
        QVERIFY(recording->writeRow(50, Numbers{850, 1.02}));
        // The missing number must leave an empty field, "1,234;;-0,5;" with a comma, so that the
        // second value stays in its own column.
        QVERIFY(recording->writeRow(1234, Numbers{std::nullopt, -0.5}));
        // 61001 ms checks that the milliseconds keep their leading zeros, and -0.0 that no "-0" is
        // written. The header and three rows make the four line ends counted next.
        QVERIFY(recording->writeRow(61001, Numbers{-12.5, -0.0}));
        // Written lines reach the file at once, before any sync.
        QCOMPARE(contents(path).count('\n'), 4);
        // The ';' in the caption must come out as a space, or the header would have one column
        // more than its rows. As the second block, it also brings the empty line before its
        // header.
        QVERIFY(recording->startBlock({"Inj 1 balance", "a;b"}));
        QVERIFY(recording->writeRow(62000, Numbers{3, std::nullopt}));
        QVERIFY(recording->sync());
        QVERIFY(recording->failure().isEmpty());
    }
    QCOMPARE(contents(path), expected);
}

void TstCsvRecording::refusedTargets()
{
    QTemporaryDir outside;
    QTemporaryDir dir;
    const QString victim = outside.filePath("victim.txt");
    {
        QFile file(victim);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("the user's own file\n");
    }
    const QByteArray before = contents(victim);
    QVERIFY(QFile::link(victim, dir.filePath("to-outside.csv")));
    // The target of this link does not exist yet, so a check that looked only at existing files
    // would miss it, and opening through the link would create a file outside the folder.
    QVERIFY(QFile::link(outside.filePath("new.csv"), dir.filePath("to-new-outside.csv")));
    // Opening a pipe for writing normally blocks until a reader comes, and none does here, so a
    // create() that waited would hang the test.
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("pipe.csv")).constData(), 0600) == 0);

    const struct {
        const char *name;
        const char *reasonPart;
    } cases[] = {
        {"to-outside.csv", "outside"},
        {"to-new-outside.csv", "outside"},
        {"pipe.csv", "Not a regular file"},
        {"missing-folder/drive.csv", "No such file"},
    };
    for (const auto &refused : cases) {
        // The first two cases are refused by the folder check; the pipe and the missing folder lie
        // inside the folder by name and are refused only when the file is opened.
        auto result = CsvRecording::create(dir.filePath(refused.name), dir.path(), ".");
        const QString *reason = std::get_if<QString>(&result);
        QVERIFY2(reason, refused.name);
        QVERIFY2(reason->contains(QLatin1String(refused.reasonPart)), qPrintable(*reason));
    }
    // A refusal must also leave no trace: opening truncates, so a link followed too early would
    // have emptied the first target or created the second.
    QCOMPARE(contents(victim), before);
    QVERIFY(!QFile::exists(outside.filePath("new.csv")));
}

void TstCsvRecording::linkInsideTheFolderIsFollowed()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("logs"));
    // The file linked to is not there yet, so the recording has to create it through the link.
    QVERIFY(QFile::link(dir.filePath("logs/real.csv"), dir.filePath("latest.csv")));
    {
        const auto recording = created(dir.filePath("latest.csv"), dir.path());
        QVERIFY(recording);
        QVERIFY(recording->startBlock({"Speed"}));
    }
    QCOMPARE(contents(dir.filePath("logs/real.csv")), QByteArray("t;Speed;\n"));
    // The link must still be a link, not replaced by a regular file of the same name.
    QVERIFY(QFileInfo(dir.filePath("latest.csv")).isSymLink());
}

void TstCsvRecording::fullDiskStopsAndKeepsWhatWasWritten()
{
    safefile::testing::FullDisk disk;
    QVERIFY(disk.isValid());
    const QString path = disk.filePath("drive.csv");
    const auto recording = created(path, disk.path());
    QVERIFY(recording);
    QVERIFY(recording->startBlock({"Engine speed"}));
    QVERIFY(recording->writeRow(0, Numbers{850}));
    // Puts the header and first row on disk while there is still room, so the final check can
    // count on them.
    QVERIFY(recording->sync());
    disk.fill();
    // A row may still fit a block the file system had given the file; the disk is full long before this ends.
    bool written = true;
    // Each row is synced as well, because a file system may accept a write and report the lack of
    // space only when the data goes to disk. The row limit keeps the test from running forever if
    // no error comes.
    for (int row = 1; row < 100000 && written; ++row)
        written = recording->writeRow(row, Numbers{850}) && recording->sync();
    QVERIFY(!written);
    // Either error is accepted as the sign that the file could not grow.
    QVERIFY2(recording->failure() == qt_error_string(ENOSPC) || recording->failure() == qt_error_string(EFBIG),
             qPrintable(recording->failure()));
    // Once failed, the recording refuses further rows, whatever room there may be.
    QVERIFY(!recording->writeRow(200000, Numbers{1}));
    // Only the start is compared, since the number of rows that still fitted after the disk was
    // filled is not known.
    QVERIFY(contents(path).startsWith("t;Engine speed;\n0.000;850;\n"));
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TstCsvRecording)
#include "tst_csvrecording.moc"
