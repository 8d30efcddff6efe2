// Files stored and fetched for the unit: names the unit proposes, dialog filters, byte-identical reading and writing,
// and every failure ending the request with 4 and a message naming the file and the system's reason.
#include "safefile_testing/FullDisk.h"
#include "safefile_testing/LinkRace.h"
#include "safefile_testing/SparseFile.h"
#include "services/FileServices.h"
#include "session/DeviceSession.h"
#include "testing/MemoryPort.h"
#include "testing/ScriptedFileChooser.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace orbanex;

namespace {

// The size is also the seed, so a given size yields the same bytes in each run and a failure can
// be repeated.
QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(size);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// The marker text makes a file that cannot be opened fail a comparison, where an empty result
// could pass for an empty file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A failed check here marks the test as failed but returns only from this helper; the calling test
// runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The span borrows the bytes, so the array has to outlive its use.
std::span<const std::uint8_t> spanOf(const QByteArray &bytes)
{
    return {reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())};
}

// A session holding a file the unit stored with 'N' and 'E'.
void storeInSession(DeviceSession &session, const QByteArray &name, const QByteArray &bytes)
{
    session.updateModels([&](SessionModels &models) {
        // Name and size travel as one text: "LOG.FU1" with 3 bytes becomes "LOG.FU1|3^". The
        // temporary array lives until the call has returned, which is long enough for the span.
        models.file.setNameAndSize(spanOf(name + '|' + QByteArray::number(bytes.size()) + '^'));
        models.file.append(spanOf(bytes), true);
    });
}

QByteArray sessionFile(const DeviceSession &session)
{
    return session.withModels([](const SessionModels &models) {
        const auto bytes = models.file.contents();
        // Copies the bytes while the models are held, so the result no longer depends on the
        // session's buffer.
        return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    });
}

} // namespace

// Runs the open, save and report functions against a session on a MemoryPort and a chooser that
// answers from a script instead of showing dialogs. A test queues paths in answers, makes the
// call, then checks the state returned, the dialog setups and messages the chooser recorded, and
// the files on disk. With no answer queued, the dialog counts as cancelled. Each test builds its
// own session, chooser and temporary folder, so none depends on what another left behind.
class TestFileServices : public QObject {
    Q_OBJECT

private slots:
    // Points QStandardPaths at Qt's test locations, so nothing a test does there reaches the
    // user's own settings or data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void plainNames_data()
    {
        QTest::addColumn<QByteArray>("proposed");
        QTest::addColumn<QString>("plain");
        // The rows pin down one rule after another: the part after the last slash or backslash
        // counts, leading tildes and quotes go, and control bytes turn into underscores. An empty
        // result means that no usable name is left.
        QTest::newRow("plain name") << QByteArray("LOG01.FU1") << QStringLiteral("LOG01.FU1");
        QTest::newRow("two dots kept") << QByteArray("a.b.map") << QStringLiteral("a.b.map");
        QTest::newRow("absolute path") << QByteArray("/etc/passwd") << QStringLiteral("passwd");
        QTest::newRow("climbing out") << QByteArray("../../.bashrc") << QStringLiteral(".bashrc");
        // A backslash is an ordinary character in a Linux file name, so cutting there has to be
        // done on purpose.
        QTest::newRow("backslash folders") << QByteArray("C:\\Windows\\x.map") << QStringLiteral("x.map");
        QTest::newRow("dot dot alone") << QByteArray("..") << QString();
        QTest::newRow("folder only") << QByteArray("logs/") << QString();
        QTest::newRow("ends in dot dot") << QByteArray("logs/..") << QString();
        QTest::newRow("8-bit name") << QByteArray("M\xC4P.map") << QStringLiteral(u"M\u00C4P.map");
        QTest::newRow("home folder") << QByteArray("~") << QString();
        QTest::newRow("another user's home") << QByteArray("~nobody") << QStringLiteral("nobody");
        QTest::newRow("tilde after a folder") << QByteArray("logs/~~x.FU1") << QStringLiteral("x.FU1");
        // The length is passed along because a plain literal would end at the NUL and the rest
        // would never be tested. The name is cut at the last slash, past the NUL, which leaves
        // "x".
        QTest::newRow("NUL inside") << QByteArray("LOG\0../../x", 11) << QStringLiteral("x");
        QTest::newRow("NUL at the end") << QByteArray("LOG.FU1\0", 8) << QStringLiteral("LOG.FU1_");
        // Four control bytes give four underscores. 0x85 is among them, as Latin-1 has a second
        // range of control characters from 0x80 to 0x9F.
        QTest::newRow("control bytes") << QByteArray("A\x01\x1F\x7F\x85.FU1") << QStringLiteral("A____.FU1");
        // The newline turns into an underscore in front of the tilde, which is then no longer
        // leading and stays.
        QTest::newRow("control byte before a tilde") << QByteArray("\n~x") << QStringLiteral("_~x");
        // The quotes have to go before the tilde is looked at; in the other order the name would
        // come out as "~root".
        QTest::newRow("quoted home folder") << QByteArray("\"~root\"") << QStringLiteral("root");
        QTest::newRow("quotes inside") << QByteArray("a\"b\".FU1") << QStringLiteral("ab.FU1");
        // Lengths count in UTF-8 bytes, where each of these letters takes two: 125 * 2 + 4 = 254
        // fits the usual limit of 255, and one letter more would make 256. The cut comes out of
        // the stem, so the extension survives.
        QTest::newRow("128 high Latin-1 letters")
            << QByteArray(128, '\xE9') + ".FU1" << QString(125, QChar(0xE9)) + QStringLiteral(".FU1");
        // 127 * 2 = 254 bytes still fit, so this name passes unchanged; the next row is cut to the
        // same length.
        QTest::newRow("127 high Latin-1 letters, no extension") << QByteArray(127, '\xE9') << QString(127, QChar(0xE9));
        QTest::newRow("250 high Latin-1 letters, no extension") << QByteArray(250, '\xE9') << QString(127, QChar(0xE9));
    }
    void plainNames()
    {
        QFETCH(QByteArray, proposed);
        QTEST(plainFileName(proposed), "plain");
    }

    void filters_data()
    {
        QTest::addColumn<QByteArray>("unit");
        QTest::addColumn<QString>("dialog");
        // The unit sends pairs of description and pattern, each closed by a bar; the dialog wants
        // "description (patterns)" joined by ";;". "*.*" becomes "*", since on Linux it would hide
        // files without a dot.
        QTest::newRow("report filter") << QByteArray("(*.txt)|*.txt|(*.*)|*.*|") << QStringLiteral("(*.txt);;(*)");
        QTest::newRow("description that names its pattern")
            << QByteArray("Logs (*.fu1)|*.fu1|All files (*.*)|*.*|") << QStringLiteral("Logs (*.fu1);;All files (*)");
        // The dialog filters by what stands in the parentheses, so the real pattern has to replace
        // the one that the description names.
        QTest::newRow("description naming other patterns")
            << QByteArray("Maps (*.bin)|*.map|") << QStringLiteral("Maps (*.map)");
        QTest::newRow("parentheses without a pattern stay")
            << QByteArray("Logs (old units)|*.fue|") << QStringLiteral("Logs (old units) (*.fue)");
        // Several patterns are split by semicolons on the unit's side and by spaces in the dialog.
        QTest::newRow("log files") << QByteArray("Log files|*.fu1;*.fue|") << QStringLiteral("Log files (*.fu1 *.fue)");
        QTest::newRow("no closing bar") << QByteArray("Maps|*.map") << QStringLiteral("Maps (*.map)");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("description without pattern") << QByteArray("Maps|") << QString();
        // The explicit length keeps the bytes behind the NUL in the array, so the row shows that
        // they are ignored and not merely absent.
        QTest::newRow("NUL ends the filter")
            << QByteArray("Maps|*.map|\0All|*.*|", 21) << QStringLiteral("Maps (*.map)");
    }
    void filters()
    {
        QFETCH(QByteArray, unit);
        QTEST(dialogFilter(unit), "dialog");
    }

    // Request 'o': what the unit then finds in the file buffer and the state it reads.
    void fetch_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("tooLong");
        QTest::newRow("small file") << qint64(130) << 2 << false;
        QTest::newRow("empty file") << qint64(0) << 2 << false;
        // The limit is inclusive: a file of exactly kFileBufferBytes is taken, and the next row,
        // one byte longer, is refused.
        QTest::newRow("exactly the buffer") << qint64(kFileBufferBytes) << 2 << false;
        QTest::newRow("one byte too long") << qint64(kFileBufferBytes) + 1 << 4 << true;
        // Refused by its length alone: reading it would take more memory than there is.
        QTest::newRow("64 GiB sparse file") << safefile::testing::kHugeFileBytes << 4 << true;
    }
    void fetch()
    {
        QFETCH(qint64, size);
        QFETCH(int, state);
        QFETCH(bool, tooLong);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ECU.map"));
        // Beyond twice the buffer the file is made sparse and no bytes are built in memory. The
        // cast to int below is reached only by the smaller sizes.
        const bool huge = size > 2 * kFileBufferBytes;
        const QByteArray bytes = huge ? QByteArray() : randomBytes(int(size));
        if (huge)
            QVERIFY(safefile::testing::makeSparseFile(path, size));
        else
            writeFile(path, bytes);
        DeviceSession session(std::make_unique<MemoryPort>());
        // An earlier file in the session lets the test tell a refusal that leaves the buffer alone
        // from one that clears it.
        storeInSession(session, "OLD.BIN", "old contents");
        ScriptedFileChooser chooser;
        chooser.answers << path;

        QCOMPARE(int(runOpenRequest(session, chooser, "Maps|*.map|")), state);
        QCOMPARE(chooser.openSetups.size(), 1);
        QCOMPARE(chooser.openSetups[0].filter, QStringLiteral("Maps (*.map)"));
        // When opening, the unit's earlier file name is not offered as a default.
        QVERIFY(chooser.openSetups[0].defaultName.isEmpty());
        if (tooLong) {
            QCOMPARE(chooser.messages, QStringList{QStringLiteral("File too long")});
            QCOMPARE(sessionFile(session), QByteArray("old contents"));
            return;
        }
        QVERIFY(chooser.messages.isEmpty());
        QCOMPARE(sessionFile(session), bytes);
        const auto [name, declared] = session.withModels([](const SessionModels &models) {
            return std::pair{models.file.name(), models.file.declaredSize()};
        });
        // The unit gets the bare name without its folder, and below it the file's true size.
        QCOMPARE(name, QByteArray("ECU.map"));
        QCOMPARE(qint64(declared), size);
    }

    // A regular file whose size the system gives as 0 (as for files under /proc) is read
    // whole all the same.
    void fetchFileReportingNoSize()
    {
        const QString path = QStringLiteral("/proc/self/cmdline");
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() != 0)
            QSKIP("no /proc file that reports no size");
        // The test reads its own command line, which stays the same while it runs, so this read
        // and the request's must agree.
        const QByteArray expected = file.readAll();
        // Guards against a hollow pass: with hardly any content, a read that stopped early could
        // look complete.
        QVERIFY(expected.size() > 1);
        DeviceSession session(std::make_unique<MemoryPort>());
        ScriptedFileChooser chooser;
        chooser.answers << path;

        QCOMPARE(int(runOpenRequest(session, chooser, "")), 2);
        QVERIFY(chooser.messages.isEmpty());
        QCOMPARE(sessionFile(session), expected);
    }

    void fetchFailures_data()
    {
        // entry is the name picked in the test folder and cause is how the message has to begin.
        // Both are empty for a cancelled dialog, which brings no message.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("cause");
        QTest::newRow("missing file") << QStringLiteral("gone.map") << QStringLiteral("Cannot open");
        QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("Cannot");
        // Opening a pipe for reading normally waits for a writer. None ever comes here, so without
        // the refusal the test would hang.
        QTest::newRow("a named pipe, refused at once")
            << QStringLiteral("pipe") << QStringLiteral("Cannot open the file");
        QTest::newRow("cancelled") << QString() << QString();
    }
    void fetchFailures()
    {
        QFETCH(QString, entry);
        QFETCH(QString, cause);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
        DeviceSession session(std::make_unique<MemoryPort>());
        storeInSession(session, "KEEP.BIN", "kept");
        ScriptedFileChooser chooser;
        // A cancelled dialog needs an empty path; filePath with an empty name would give the
        // folder itself.
        const QString path = entry.isEmpty() ? QString() : dir.filePath(entry);
        chooser.answers << path;

        QCOMPARE(int(runOpenRequest(session, chooser, "")), 4);
        // Holds for each row: a fetch that fails or is cancelled leaves the file already in the
        // session as it was.
        QCOMPARE(sessionFile(session), QByteArray("kept"));
        if (cause.isEmpty()) {
            QVERIFY(chooser.messages.isEmpty());
            return;
        }
        QCOMPARE(chooser.messages.size(), 1);
        QVERIFY2(chooser.messages[0].startsWith(cause), qPrintable(chooser.messages[0]));
        QVERIFY2(chooser.messages[0].contains(QDir::toNativeSeparators(path)), qPrintable(chooser.messages[0]));
    }

    // Request 's': the stored file written byte for byte, under the name the user chose.
    void store_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("existing");
        QTest::newRow("new file") << 1500 << false;
        QTest::newRow("replaces an existing file") << 700 << true;
        QTest::newRow("full buffer") << kFileBufferBytes << false;
        QTest::newRow("empty file") << 0 << false;
    }
    void store()
    {
        QFETCH(int, size);
        QFETCH(bool, existing);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LOG01.FU1"));
        // The old file is longer than the new one, 5000 bytes against 700, so a tail left behind
        // by plain overwriting would show in the comparison.
        if (existing)
            writeFile(path, QByteArray(5000, 'x'));
        const QByteArray bytes = randomBytes(size);
        DeviceSession session(std::make_unique<MemoryPort>());
        // The name carries folders on purpose: the dialog must be offered only "LOG01.FU1", with
        // "FU1" as the suffix.
        storeInSession(session, "../logs/LOG01.FU1", bytes);
        ScriptedFileChooser chooser;
        chooser.answers << path;

        QCOMPARE(int(runSaveRequest(session, chooser, "Logs|*.fu1|")), 2);
        QCOMPARE(chooser.saveSetups.size(), 1);
        QCOMPARE(chooser.saveSetups[0].defaultName, QStringLiteral("LOG01.FU1"));
        QCOMPARE(chooser.saveSetups[0].defaultSuffix, QStringLiteral("FU1"));
        QCOMPARE(readAll(path), bytes);
        QVERIFY(chooser.messages.isEmpty());
    }

    // The unit's extension becomes the suffix added to a name typed bare, unless
    // it holds what a plain file name may not.
    void suffixFromUnitName_data()
    {
        QTest::addColumn<QByteArray>("proposed");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("plain extension") << QByteArray("LOG01.FU1") << QStringLiteral("FU1");
        QTest::newRow("no extension") << QByteArray("LOG01") << QString();
        // The last dot belongs to the folder here, so what follows it, "d/LOG", is no extension.
        QTest::newRow("folder after the dot") << QByteArray("x.d/LOG") << QString();
        QTest::newRow("control byte") << QByteArray("x.F\x01U") << QString();
        QTest::newRow("tilde") << QByteArray("x.~FU1") << QString();
    }
    void suffixFromUnitName()
    {
        QFETCH(QByteArray, proposed);
        DeviceSession session(std::make_unique<MemoryPort>());
        storeInSession(session, proposed, "abc");
        ScriptedFileChooser chooser;
        // No answer is queued, so the request ends as cancelled. The dialog's setup was recorded
        // before that, and it is all this test needs.
        QCOMPARE(int(runSaveRequest(session, chooser, "")), 4);
        QTEST(chooser.saveSetups[0].defaultSuffix, "suffix");
    }

    void storeFailures_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("folder that does not exist") << QStringLiteral("missing/LOG.FU1");
        // Uses plain.txt, a regular file, as if it were a folder; the test checks afterwards that
        // its content is unchanged.
        QTest::newRow("folder that is a file") << QStringLiteral("plain.txt/LOG.FU1");
        QTest::newRow("a folder in place of the file") << QStringLiteral("folder");
    }
    void storeFailures()
    {
        QFETCH(QString, target);
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("plain.txt")), "keep me");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        DeviceSession session(std::make_unique<MemoryPort>());
        storeInSession(session, "LOG.FU1", randomBytes(300));
        ScriptedFileChooser chooser;
        const QString path = dir.filePath(target);
        chooser.answers << path;

        QCOMPARE(int(runSaveRequest(session, chooser, "")), 4);
        QCOMPARE(chooser.messages.size(), 1);
        QVERIFY2(chooser.messages[0].startsWith(QStringLiteral("Cannot")), qPrintable(chooser.messages[0]));
        QVERIFY2(chooser.messages[0].contains(QDir::toNativeSeparators(path)), qPrintable(chooser.messages[0]));
        QCOMPARE(readAll(dir.filePath(QStringLiteral("plain.txt"))), QByteArray("keep me"));
        // The folder chosen as the target has to survive the failed save and must not be replaced
        // by a file.
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder"))).isDir());
    }

    // Request 's' and the report, each a small file over an old one on a full
    // disk: the old file stays and the user hears the system's reason.
    void fullDiskKeepsOldFile_data()
    {
        QTest::addColumn<bool>("report");
        QTest::newRow("stored file") << false;
        QTest::newRow("report") << true;
    }
    void fullDiskKeepsOldFile()
    {
        QFETCH(bool, report);
        safefile::testing::FullDisk disk;
        QVERIFY(disk.isValid());
        const QString path = disk.filePath(QStringLiteral("OLD.FU1"));
        // The old file has to be written before the disk is filled, or there would be no room for
        // it.
        writeFile(path, "33 bytes of an earlier recording");
        DeviceSession session(std::make_unique<MemoryPort>());
        storeInSession(session, "OLD.FU1", randomBytes(500));
        ScriptedFileChooser chooser;
        chooser.answers << path;
        disk.fill();

        // The two functions report differently, one with a bool and one with a state, so both are
        // brought down to whether the file was written.
        const bool written = report ? saveReport(chooser, QByteArray(500, 'r'))
                                    : runSaveRequest(session, chooser, "") == RequestState::Done;
        // Space is freed once the attempt is over; the checks that follow only read what it left
        // behind.
        disk.empty();
        QVERIFY(!written);
        QCOMPARE(readAll(path), QByteArray("33 bytes of an earlier recording"));
        QCOMPARE(chooser.messages,
                 QStringList{QStringLiteral("Cannot write the file \"%1\": %2").arg(path, disk.reason())});
    }

    // A long 8-bit name the unit proposes is offered as long as the file system takes
    // it, so Save writes it instead of failing.
    void longNameIsOfferedShortened()
    {
        QTemporaryDir dir;
        DeviceSession session(std::make_unique<MemoryPort>());
        storeInSession(session, QByteArray(200, '\xE9') + ".FU1", "abc");
        ScriptedFileChooser chooser;
        // The answer depends on the name the dialog is offered, which is known only once it opens.
        // The hook therefore queues the path at that moment, as a user would by pressing Save
        // unchanged.
        chooser.onDialog = [&] { chooser.answers << dir.filePath(chooser.saveSetups.constLast().defaultName); };

        QCOMPARE(int(runSaveRequest(session, chooser, "")), 2);
        QVERIFY(chooser.messages.isEmpty());
        // 200 letters of two bytes and the extension would take 404 bytes; the 125 that remain
        // make 254.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QString(125, QChar(0xE9)) + ".FU1"});
    }

    // A link in the folder the dialog showed is written only when it leads to a file
    // in that folder, for stored files and reports alike.
    void linksOutOfTheFolderWriteNothing_data()
    {
        QTest::addColumn<bool>("report");
        QTest::addColumn<QString>("linkTarget");
        // A relative link target is resolved from the folder the link is in, so "../outside" leads
        // from "shown" to its neighbour. A dangling link matters as much as a live one, since
        // writing through it would create the file.
        QTest::newRow("stored file, dangling link") << false << QStringLiteral("../outside/x.fu1");
        QTest::newRow("stored file, link to an existing file") << false << QStringLiteral("../outside/old.fu1");
        QTest::newRow("report, dangling link") << true << QStringLiteral("../outside/x.fu1");
        QTest::newRow("report, link to an existing file") << true << QStringLiteral("../outside/old.fu1");
    }
    void linksOutOfTheFolderWriteNothing()
    {
        QFETCH(bool, report);
        QFETCH(QString, linkTarget);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("shown")) && QDir(dir.path()).mkdir(QStringLiteral("outside")));
        writeFile(dir.filePath(QStringLiteral("outside/old.fu1")), "old");
        const QString link = dir.filePath(QStringLiteral("shown/DANGLING.FU1"));
        QVERIFY(QFile::link(linkTarget, link));
        DeviceSession session(std::make_unique<MemoryPort>());
        storeInSession(session, "DANGLING.FU1", "abc");
        ScriptedFileChooser chooser;
        // The chosen path itself lies in this folder; only following the link shows that it leads
        // out.
        chooser.shownFolder = dir.filePath(QStringLiteral("shown"));
        chooser.answers << link;

        const bool written =
            report ? saveReport(chooser, "report") : runSaveRequest(session, chooser, "") == RequestState::Done;
        QVERIFY(!written);
        QCOMPARE(chooser.messages, QStringList{outsideFolderText(link, chooser.shownFolder)});
        QVERIFY2(chooser.messages[0].contains(QStringLiteral("is a link to")), qPrintable(chooser.messages[0]));
        // For the dangling rows this shows that x.fu1 was not created, and for the others the next
        // check shows that old.fu1 kept its content.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("outside"))).entryList(QDir::Files), QStringList{"old.fu1"});
        QCOMPARE(readAll(dir.filePath(QStringLiteral("outside/old.fu1"))), QByteArray("old"));
    }

    // A link to a file outside flips in and out at the chosen name while the unit's
    // file or a report is stored again and again: nothing lands outside the folder,
    // though the name passed the check against the folder the dialog showed.
    void storeWhileALinkFlips_data()
    {
        QTest::addColumn<bool>("report");
        QTest::newRow("stored file") << false;
        QTest::newRow("report") << true;
    }
    void storeWhileALinkFlips()
    {
        QFETCH(bool, report);
        safefile::testing::LinkRace race;
        DeviceSession session(std::make_unique<MemoryPort>());
        storeInSession(session, "LOG01.FU1", randomBytes(1500));
        race.run(QStringLiteral("LOG01.FU1"), [&](const QString &path) {
            // A fresh chooser for each pass, so one answer is queued per attempt and messages do
            // not pile up.
            ScriptedFileChooser chooser;
            chooser.shownFolder = race.folder();
            chooser.answers << path;
            // The results are not looked at: depending on where the link stands at that moment, an
            // attempt may succeed or be refused. What counts is the check after the race.
            if (report)
                saveReport(chooser, "report");
            else
                runSaveRequest(session, chooser, "");
        });
        QVERIFY(race.outsideUntouched());
    }

    // Whatever the dialog made of the unit's name, a path outside the folder it
    // showed is not written.
    void storeOutsideShownFolderRefused()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("shown")));
        DeviceSession session(std::make_unique<MemoryPort>());
        // A lone tilde leaves no usable name, so the dialog opens without a default.
        storeInSession(session, "~", "abc");
        ScriptedFileChooser chooser;
        chooser.shownFolder = dir.filePath(QStringLiteral("shown"));
        // Lies beside the shown folder and not in it, as if the dialog had turned the tilde into
        // another place.
        const QString outside = dir.filePath(QStringLiteral("home"));
        chooser.answers << outside;

        QCOMPARE(int(runSaveRequest(session, chooser, "")), 4);
        QCOMPARE(chooser.saveSetups[0].defaultName, QString());
        QCOMPARE(chooser.messages, QStringList{outsideFolderText(outside, chooser.shownFolder)});
        // The state and the message alone would not prove that nothing was written before the
        // refusal.
        QVERIFY(!QFile::exists(outside));
    }

    void storeCancelledWritesNothing()
    {
        QTemporaryDir dir;
        DeviceSession session(std::make_unique<MemoryPort>());
        storeInSession(session, "LOG.FU1", "abc");
        ScriptedFileChooser chooser;
        // With no answer queued this is a user closing the dialog: the unit reads 4, as after a
        // failure, but no message appears.
        QCOMPARE(int(runSaveRequest(session, chooser, "")), 4);
        QVERIFY(chooser.messages.isEmpty());
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void report()
    {
        QTemporaryDir dir;
        ScriptedFileChooser chooser;
        const QString path = dir.filePath(QStringLiteral("report.txt"));
        chooser.answers << path;
        QVERIFY(saveReport(chooser, "ENGINE: 850\r\n"));
        QCOMPARE(readAll(path), QByteArray("ENGINE: 850\r\n"));
        QCOMPARE(chooser.saveSetups[0].defaultName, QStringLiteral("report"));
        QCOMPARE(chooser.saveSetups[0].defaultSuffix, QStringLiteral("txt"));
        // The same text that the first row of filters_data expects for the unit's way of writing
        // this filter.
        QCOMPARE(chooser.saveSetups[0].filter, QStringLiteral("(*.txt);;(*)"));

        // The one queued answer was used up by the first save, so this call counts as cancelled:
        // it returns false and adds no second file.
        QVERIFY(!saveReport(chooser, "cancelled"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.txt")});
    }
};

// The chooser is scripted and no window opens, so the tests run without a GUI application or a
// display.
QTEST_GUILESS_MAIN(TestFileServices)
#include "tst_fileservices.moc"
