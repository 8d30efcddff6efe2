// mapforge's command line for scripts: --list prints the catalogue and nothing else on standard output, --write
// writes the same bytes as GENERATE or exits with 1 and the reason on standard error, leaving no file behind.
#include "mapforge_core/MapCatalogue.h"
#include "mapforge_synth/SyntheticImages.h"
#include "safefile_testing/SparseFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace mapforge;

namespace {

// Upper limit for one program run, so a program that hangs fails its test instead of blocking the
// whole suite.
constexpr int kProgramTimeoutMs = 60000;

// What one run of the program left behind. finished is true only for a normal exit within the time
// limit, and exitCode means something only then.
struct Outcome {
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

using FolderChange = std::function<void(const QString &folder)>;

// Changes only the length, which is enough to make an image wrong. A failed check marks the test
// as failed but returns from this helper alone, not from the test that called it.
void damage(const QString &path, qsizetype size)
{
    QFile file(path);
    QVERIFY(file.resize(size));
}

// A file that cannot be opened reads as empty, so the comparison with the expected map fails and
// shows the difference.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Makes the function type known to Qt's meta-type system, so a data row can carry it as a column.
// The macro has to stand at global scope, hence outside the unnamed namespace.
Q_DECLARE_METATYPE(FolderChange)

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void lists_data();
    void lists();
    void writes_data();
    void writes();
    void listsRememberedFolder();
    void synthToolGivesHelp_data();
    void synthToolGivesHelp();

private:
    // Uses m_scratch for the program's home and configuration folders, so that member must be set
    // before the call.
    Outcome run(const QStringList &arguments) const;
    QStringList withPlaceholders(QStringList arguments) const;

    // Found out once in initTestCase. Tests that rely on the images in the scratch folder skip
    // themselves when it is true.
    bool m_hasBuiltInImages = false;
    // Replaced in init before each test row. Replacing it deletes the old folder with its
    // contents, so paths taken from it must not be kept between rows.
    std::unique_ptr<QTemporaryDir> m_scratch;
};

// Finds out whether the program under test has images of its own. This runs before the first init,
// so it makes a scratch folder for run to use.
void TestCommandLine::initTestCase()
{
    // Affects the standard paths of this test process only; the program it starts is kept apart
    // through the environment set in run.
    QStandardPaths::setTestModeEnabled(true);
    m_scratch = std::make_unique<QTemporaryDir>();
    // The scratch folder is still empty and no image folder is remembered in it, so a program
    // without built-in images reports each entry as missing. Fewer missing lines than entries
    // means that some images are built in.
    const Outcome builtIn = run({QStringLiteral("--list")});
    QVERIFY2(builtIn.finished && builtIn.exitCode == 0, qPrintable(builtIn.err));
    // A build with calibration images in it lets them win over the folder's.
    m_hasBuiltInImages = builtIn.out.count(QStringLiteral("\tmissing\n")) < MapCatalogue::kEntryCount;
}

// Qt Test calls this before each data row, so a row that deletes or damages images cannot affect
// the next one.
void TestCommandLine::init()
{
    m_scratch = std::make_unique<QTemporaryDir>();
    // writeSet reports success with an empty string, so on failure the comparison prints the
    // reason.
    QCOMPARE(SyntheticImages::writeSet(m_scratch->filePath(QStringLiteral("images"))), QString());
}

// Runs the program with no window system and a scratch configuration folder.
Outcome TestCommandLine::run(const QStringList &arguments) const
{
    // Starts from the real environment and changes only what matters here, so the program still
    // finds its libraries.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without the display variables a command that tried to open a window would fail here. Logging
    // rules are dropped because they could add lines to standard error, which some rows require to
    // be empty.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_LOGGING_RULES"})
        environment.remove(QLatin1String(name));
    // Both variables point into the scratch folder, so settings of the person running the tests
    // are neither read nor changed.
    environment.insert(QStringLiteral("HOME"), m_scratch->path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_scratch->filePath(QStringLiteral("config")));
    QProcess process;
    process.setProcessEnvironment(environment);
    // The arguments go over as a list without a shell, so blanks in a scratch path need no
    // quoting.
    process.start(QStringLiteral(MAPFORGE_PROGRAM), arguments);
    Outcome outcome;
    // A crash counts as not finished, just like a timeout, because its exit code would say nothing
    // about the command.
    outcome.finished = process.waitForFinished(kProgramTimeoutMs) && process.exitStatus() == QProcess::NormalExit;
    // Ends a program that ran into the time limit, so that it does not go on using the scratch
    // folder.
    if (!outcome.finished)
        process.kill();
    outcome.exitCode = process.exitCode();
    outcome.out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

// "<images>" and "<out>" stand for the scratch image folder and a map file in
// the scratch folder.
QStringList TestCommandLine::withPlaceholders(QStringList arguments) const
{
    // Replaces the text anywhere in an argument, not only when it is the whole argument:
    // "<images>/sttlp010/out.map" becomes a path below the image folder.
    arguments.replaceInStrings(QStringLiteral("<images>"), m_scratch->filePath(QStringLiteral("images")));
    arguments.replaceInStrings(QStringLiteral("<out>"), m_scratch->filePath(QStringLiteral("out.map")));
    return arguments;
}

// Covers both outcomes of --list. A bad or absent image is a result to print, with exit code 0,
// while an absent folder or a wrong command line prints no list and gives 1.
void TestCommandLine::lists_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<FolderChange>("change");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("lines"); // expected lines by catalogue index: first, 11th, last
    QTest::addColumn<QString>("err");       // a part of standard error; empty: nothing there

    // Shared by the rows that list the scratch folder. The placeholder is filled in only when the
    // row runs, because init makes a new folder for each row.
    const QStringList images{QStringLiteral("--list"), QStringLiteral("--images"), QStringLiteral("<images>")};
    QTest::newRow("every image")
        << images << FolderChange() << 0
        << QStringList{"svdxe003-svtnp003\tNNN000120\t25-05-2001\tDISCO\tMANUAL\tEUROPE\ttest data",
                       "sthle022-sttlp009\tNNN000120\t20-09-2001\tUNKNOWN\tMANUAL\tEUROPE\ttest data",
                       "sthle022-sttlp010\tNNN500020\t17-11-2002\tUNKNOWN\tMANUAL\tEUROPE\ttest data"}
        << QString();
    // Removing the main image makes the last entry "missing" although its variant image is still
    // there, and the changed length makes the first "invalid". The 11th stays good, which shows
    // that one bad image does not spoil the others.
    QTest::newRow("one missing, one wrong")
        << images << FolderChange([](const QString &folder) {
               QVERIFY(QFile::remove(folder + QStringLiteral("/sttlp010")));
               damage(folder + QStringLiteral("/svdxe003-svtnp003"), 16345);
           })
        << 0
        << QStringList{"svdxe003-svtnp003\tNNN000120\t25-05-2001\tDISCO\tMANUAL\tEUROPE\tinvalid",
                       "sthle022-sttlp009\tNNN000120\t20-09-2001\tUNKNOWN\tMANUAL\tEUROPE\ttest data",
                       "sthle022-sttlp010\tNNN500020\t17-11-2002\tUNKNOWN\tMANUAL\tEUROPE\tmissing"}
        << QString();
    // A sparse file has the length without taking up the disk space. Only the entry that uses it
    // may turn "invalid"; the rest of the list must still be printed.
    QTest::newRow("a 64 GiB sparse image")
        << images << FolderChange([](const QString &folder) {
               QVERIFY(safefile::testing::makeSparseFile(folder + QStringLiteral("/svdxe003-svtnp003")));
           })
        << 0
        << QStringList{"svdxe003-svtnp003\tNNN000120\t25-05-2001\tDISCO\tMANUAL\tEUROPE\tinvalid",
                       "sthle022-sttlp009\tNNN000120\t20-09-2001\tUNKNOWN\tMANUAL\tEUROPE\ttest data",
                       "sthle022-sttlp010\tNNN500020\t17-11-2002\tUNKNOWN\tMANUAL\tEUROPE\ttest data"}
        << QString();
    // An absent folder is an error of the whole command, unlike an absent image, so no entry lines
    // are expected.
    QTest::newRow("folder gone") << images << FolderChange([](const QString &folder) {
        QVERIFY(QDir(folder).removeRecursively());
    }) << 1 << QStringList() << "does not exist";
    QTest::newRow("with a file name") << QStringList{"--list", "x.map"} << FolderChange() << 1 << QStringList()
                                      << "Unexpected argument 'x.map'";
    // The two commands exclude each other, even when the rest of the --write arguments is
    // complete.
    QTest::newRow("with --write") << QStringList{"--list", "--write", "svdxe003-svtnp003", "<out>"} << FolderChange()
                                  << 1 << QStringList() << "either --list or --write";
}

void TestCommandLine::lists()
{
    QFETCH(QStringList, arguments);
    QFETCH(FolderChange, change);
    QFETCH(int, exitCode);
    QFETCH(QStringList, lines);
    QFETCH(QString, err);
    // Only rows that expect a list depend on the folder's images; the error rows run in such a
    // build too.
    if (m_hasBuiltInImages && !lines.isEmpty())
        QSKIP("this build carries calibration images, which win over the folder's");
    // Rows that leave the folder as it is carry an empty function, which must not be called. The
    // change has to happen before the program starts.
    if (change)
        change(m_scratch->filePath(QStringLiteral("images")));

    const Outcome outcome = run(withPlaceholders(arguments));
    QVERIFY2(outcome.finished, qPrintable(outcome.err));
    QCOMPARE(outcome.exitCode, exitCode);
    // An empty expectation is strict: nothing at all may appear on standard error. Otherwise the
    // given part is enough.
    if (err.isEmpty())
        QCOMPARE(outcome.err, QString());
    else
        QVERIFY2(outcome.err.contains(err), qPrintable(outcome.err));
    if (lines.isEmpty()) {
        QCOMPARE(outcome.out, QString());
        return;
    }
    QVERIFY(outcome.out.endsWith(u'\n'));
    // Takes off the last line break first, because splitting with it would add an empty string at
    // the end and make the count one too high.
    const QStringList printed = outcome.out.chopped(1).split(u'\n');
    QCOMPARE(printed.size(), MapCatalogue::kEntryCount);
    // The lines must come in catalogue order. Comparing the tab as well makes sure the whole name
    // matches and not just the start of a longer one.
    for (int i = 0; i < MapCatalogue::kEntryCount; ++i)
        QVERIFY(printed.at(i).startsWith(QLatin1StringView(MapCatalogue::entries().at(i).name) + u'\t'));
    // Index 10 is the 11th line. The size check above has to come first, as it guards these
    // accesses.
    QCOMPARE((QStringList{printed.first(), printed.at(10), printed.last()}), lines);
}

// One row writes a map, and the others each stop the command at a different point: catalogue
// lookup, reading an image, checking its length, saving, or parsing the arguments.
void TestCommandLine::writes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<FolderChange>("change");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err"); // a part of standard error

    // Builds the usual command line, so a row names only its entry and, if it matters, another
    // output path.
    const auto write = [](const char *entry, const char *out = "<out>") {
        return QStringList{"--write", entry, out, "--images", "<images>"};
    };
    // The %1 stands for the output path, which is known only once the row has its scratch folder;
    // writes fills it in.
    QTest::newRow("test data") << write("sthle022-sttlp010") << FolderChange() << 0
                               << "TEST DATA: %1 was written from images made for testing";
    QTest::newRow("unknown entry") << write("sthle022-sttlp011") << FolderChange() << 1
                                   << "\"sthle022-sttlp011\" is not in the catalogue";
    QTest::newRow("missing image") << write("sthle022-sttlp010") << FolderChange([](const QString &folder) {
        QVERIFY(QFile::remove(folder + QStringLiteral("/sttlp010")));
    }) << 1 << "The main image \"sttlp010\" is missing from";
    // Same damage as in the row above, but this one looks for the advice in the message, since a
    // row can check only one piece of text.
    QTest::newRow("missing image: what to do") << write("sthle022-sttlp010") << FolderChange([](const QString &folder) {
        QVERIFY(QFile::remove(folder + QStringLiteral("/sttlp010")));
    }) << 1 << "Give the folder that holds the calibration images with --images DIR.";
    // Known to be wrong by its length; reading it would take more memory than there is.
    QTest::newRow("64 GiB sparse image") << write("sthle022-sttlp010") << FolderChange([](const QString &folder) {
        QVERIFY(safefile::testing::makeSparseFile(folder + QStringLiteral("/sthle022-sttlp010")));
    }) << 1 << "The variant image \"sthle022-sttlp010\" is 68719476736 bytes long instead of 10626.";
    // The name exists but belongs to a folder, so the program must give the reason instead of
    // calling the image missing.
    QTest::newRow("image that is a folder") << write("sthle022-sttlp010") << FolderChange([](const QString &folder) {
        QVERIFY(QFile::remove(folder + QStringLiteral("/sttlp010")));
        QVERIFY(QDir(folder).mkdir(QStringLiteral("sttlp010")));
    }) << 1 << "/sttlp010\": Not a regular file.";
    // The message has to name both lengths: the 10000 bytes found and the 10626 that the catalogue
    // gives for this variant.
    QTest::newRow("wrong image") << write("sthle022-sttlp010") << FolderChange([](const QString &folder) {
        damage(folder + QStringLiteral("/sthle022-sttlp010"), 10000);
    }) << 1 << "The variant image \"sthle022-sttlp010\" is 10000 bytes long instead of 10626.";
    QTest::newRow("folder gone") << write("sthle022-sttlp010") << FolderChange([](const QString &folder) {
        QVERIFY(QDir(folder).removeRecursively());
    }) << 1 << "does not exist";
    // The output path leads through sttlp010, which is a regular file, so nothing can be created
    // below it and the save itself fails after the map was built.
    QTest::newRow("failed save") << write("sthle022-sttlp010", "<images>/sttlp010/out.map") << FolderChange() << 1
                                 << "could not be written: Not a directory.";
    QTest::newRow("no file name") << QStringList{"--write", "sthle022-sttlp010"} << FolderChange() << 1
                                  << "usage: mapforge --write ENTRY OUT.map";
}

void TestCommandLine::writes()
{
    QFETCH(QStringList, arguments);
    QFETCH(FolderChange, change);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    // Built-in images would let these rows succeed where they expect a failure. They are picked by
    // the word "image" in the row name, so a new row that fails because of the folder's images
    // needs that word in its name.
    if (m_hasBuiltInImages && exitCode == 1 && QByteArray(QTest::currentDataTag()).contains("image"))
        QSKIP("this build carries calibration images, which win over the folder's");
    if (change)
        change(m_scratch->filePath(QStringLiteral("images")));
    const QString out = m_scratch->filePath(QStringLiteral("out.map"));

    const Outcome outcome = run(withPlaceholders(arguments));
    QVERIFY2(outcome.finished, qPrintable(outcome.err));
    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(outcome.out, QString());
    // arg is applied only to texts with a %1, because Qt warns when there is no place marker to
    // fill.
    QVERIFY2(outcome.err.contains(err.contains(QStringLiteral("%1")) ? err.arg(out) : err), qPrintable(outcome.err));
    if (exitCode == 0) {
        // The expected bytes are those of one fixed entry, so a row with exit code 0 has to write
        // sthle022-sttlp010.
        QCOMPARE(readFile(out), SyntheticImages::mapFile(QLatin1StringView("sthle022-sttlp010")));
    } else {
        QVERIFY(!QFile::exists(out));
        // Looks for other files next to the output too, such as a partly written one under another
        // name. The image folder does not count, as only files are listed.
        QCOMPARE(QDir(m_scratch->path()).entryList(QDir::Files), QStringList());
    }
}

// The synthetic image tool explains itself instead of writing into a folder named
// after an option.
void TestCommandLine::synthToolGivesHelp_data()
{
    // Both kinds of rows expect an explanation: asking for help exits with 0, an option the tool
    // does not know with 1.
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said"); // a part of what it prints
    QTest::newRow("--help") << "--help" << 0 << "Writes 49 synthetic variant images and 13 synthetic main images";
    QTest::newRow("-h") << "-h" << 0 << "FOLDER";
    QTest::newRow("an unknown option") << "--images" << 1 << "Unknown option 'images'";
}

void TestCommandLine::synthToolGivesHelp()
{
    QFETCH(QString, argument);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    QProcess process;
    // A relative folder name would be created here, so an option mistaken for a folder would show
    // up in the last check.
    process.setWorkingDirectory(m_scratch->path());
    process.start(QStringLiteral(SYNTH_PROGRAM), {argument});
    QVERIFY(process.waitForFinished(kProgramTimeoutMs));
    QCOMPARE(process.exitCode(), exitCode);
    // Joins both streams, so a row need not say whether its text is help or an error message.
    const QString printed = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    QVERIFY2(printed.contains(said), qPrintable(printed));
    // Only the folder that init made may be there. Folders are listed as well as files, since a
    // folder named "--help" is just what must not appear.
    QCOMPARE(QDir(m_scratch->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"images"});
}

// Without --images the command line uses the folder the window remembered.
void TestCommandLine::listsRememberedFolder()
{
    if (m_hasBuiltInImages)
        QSKIP("this build carries calibration images, which win over the folder's");
    // run sets XDG_CONFIG_HOME to this config folder, so the program looks for its settings below
    // it.
    const QString config = m_scratch->filePath(QStringLiteral("config/orbanex"));
    QVERIFY(QDir().mkpath(config));
    QFile settings(config + QStringLiteral("/mapforge.conf"));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    // Writes the settings by hand in INI form, with the path in the encoding the file system uses.
    settings.write("[General]\nimageFolder=" + QFile::encodeName(m_scratch->filePath(QStringLiteral("images"))) + '\n');
    // Closing flushes the text to disk; the program must not start before that.
    settings.close();

    // No --images here, so the folder can come only from the settings file.
    const Outcome outcome = run({QStringLiteral("--list")});
    QCOMPARE(outcome.exitCode, 0);
    // Counts the lines that end in "test data". If the remembered folder were ignored, the entries
    // would be missing and the count too low.
    QCOMPARE(outcome.out.count(QStringLiteral("\ttest data\n")), MapCatalogue::kEntryCount);
}

// Runs on a QCoreApplication, so the tests need no display; the programs are separate processes.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
