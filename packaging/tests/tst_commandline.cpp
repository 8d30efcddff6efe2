// The programs' command lines as a user types them: --help and --version work without a display and name the program,
// wrong arguments are refused, logscope's --plot draws logs (or a session's) without a display or exits 1 with the
// reason, its
// export refuses a log without a record, and the console opens the device given by --device or ORBANEX_DEVICE.
#include "simunit/PtyLine.h"
#include "simunit/SimulatedUnit.h"
#include "suite/version.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An upper limit for a program that hangs; a run that ends sooner is not held up by it.
constexpr int kProgramTimeoutMs = 30000;

// The exit code says something only when finished is true, so tests check finished first.
struct Outcome {
    bool finished = false;
    int exitCode = -1;
    QString output; // standard output, then standard error
};

Outcome runToEnd(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Outcome outcome;
    // True only for a program that ended in time and by itself; a crash counts as not finished,
    // whatever exit code it left.
    outcome.finished = process.waitForFinished(kProgramTimeoutMs) && process.exitStatus() == QProcess::NormalExit;
    if (!outcome.finished)
        process.kill();
    outcome.exitCode = process.exitCode();
    // All of standard output comes before all of standard error, whatever order they were written
    // in, so a pattern cannot rely on how the two were mixed. After a timeout it holds what had
    // arrived until then.
    outcome.output = QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
    return outcome;
}

// No window system at all: a program that reached for one before reading its
// command line would fail here.
QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: a value such as "offscreen" inherited from the test run would hide
    // that a program needs a display.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    return environment;
}

} // namespace

class TstCommandLine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void withoutWindow_data();
    void withoutWindow();
    void logscopePlots_data();
    void logscopePlots();
    void logscopeExportsNothingOfAnEmptyLog_data();
    void logscopeExportsNothingOfAnEmptyLog();
    void logscopeDerivesChannels_data();
    void logscopeDerivesChannels();
    void consoleOpensTheGivenDevice_data();
    void consoleOpensTheGivenDevice();
};

void TstCommandLine::withoutWindow_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected"); // a pattern the output must match

    // Escaped for use in a pattern: 1.0 becomes 1\.0, so that the dot matches nothing but a dot.
    const QString version = QStringLiteral(SUITE_VERSION).replace(QLatin1Char('.'), QStringLiteral("\\."));
    const QList<std::pair<const char *, QString>> programs{{"orbanex", QStringLiteral(ORBANEX_PROGRAM)},
                                                           {"logscope", QStringLiteral(LOGSCOPE_PROGRAM)},
                                                           {"mapforge", QStringLiteral(MAPFORGE_PROGRAM)}};
    // The short name is what the program must call itself in its output; the path is what gets
    // started.
    for (const auto &[name, path] : programs) {
        const QString program = QLatin1String(name);
        QTest::addRow("%s --help", name) << path << QStringList{"--help"} << 0
                                         << QStringLiteral("^Usage: \\S*%1 \\[options\\].*--version").arg(program);
        QTest::addRow("%s -h", name) << path << QStringList{"-h"} << 0 << QStringLiteral("Displays help");
        // The name may be written in capitals or not, the version must match exactly, and the
        // anchors allow no other output around the one line.
        QTest::addRow("%s --version", name)
            << path << QStringList{"--version"} << 0 << QStringLiteral("^(?i)%1(?-i) %2\\n$").arg(program, version);
        // Wrong arguments must give exit code 1, so that a calling script notices them.
        QTest::addRow("%s unknown option", name)
            << path << QStringList{"--colour"} << 1 << QStringLiteral("Unknown option 'colour'");
    }
    QTest::newRow("orbanex --help names --device") << QStringLiteral(ORBANEX_PROGRAM) << QStringList{"--help"} << 0
                                                   << QStringLiteral("--device <PATH>.*ORBANEX_DEVICE");
    QTest::newRow("orbanex --device without a path") << QStringLiteral(ORBANEX_PROGRAM) << QStringList{"--device"} << 1
                                                     << QStringLiteral("Missing value after '--device'");
    QTest::newRow("logscope --help names the log") << QStringLiteral(LOGSCOPE_PROGRAM) << QStringList{"--help"} << 0
                                                   << QStringLiteral("\\[FILE\\.\\.\\.\\].*\\.fu1 or \\.fue");
    QTest::newRow("logscope --session without --plot")
        << QStringLiteral(LOGSCOPE_PROGRAM) << QStringList{"--session", "a.session"} << 1
        << QStringLiteral("--session goes with --plot");
    QTest::newRow("mapforge takes no file") << QStringLiteral(MAPFORGE_PROGRAM) << QStringList{"x.map"} << 1
                                            << QStringLiteral("Unexpected argument 'x.map'");
}

void TstCommandLine::withoutWindow()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    const Outcome outcome = runToEnd(program, arguments, withoutDisplay());
    QVERIFY2(outcome.finished, qPrintable(outcome.output));
    QCOMPARE(outcome.exitCode, exitCode);
    // Lets ".*" run across line ends, since the usage line and the option it looks for stand on
    // different lines of the help.
    const QRegularExpression pattern(expected, QRegularExpression::DotMatchesEverythingOption);
    QVERIFY2(pattern.match(outcome.output).hasMatch(), qPrintable(outcome.output));
}

void TstCommandLine::logscopePlots_data()
{
    QTest::addColumn<QStringList>("arguments"); // LOG is the test's log, OUT/ names a file in a scratch folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected"); // a pattern the output must match
    QTest::addColumn<QString>("written");  // the file that must hold the picture ("" for none)
    QTest::addColumn<QSize>("size");
    QTest::newRow("PNG at the default size")
        << QStringList{"--plot", "LOG", "OUT/plot.png"} << 0 << QString() << "plot.png" << QSize(1600, 900);
    QTest::newRow("SVG at a given size") << QStringList{"--plot", "LOG", "OUT/plot.svg", "--size", "640x200"} << 0
                                         << QString() << "plot.svg" << QSize(640, 200);
    // The picture format follows from the suffix without regard to case.
    QTest::newRow("suffix in capitals") << QStringList{"--plot", "LOG", "OUT/PLOT.PNG"} << 0 << QString() << "PLOT.PNG"
                                        << QSize(1600, 900);
    QTest::newRow("no log") << QStringList{"--plot", "OUT/none.fu1", "OUT/plot.png"} << 1
                            << QStringLiteral("logscope: Cannot open \\S*none\\.fu1.*No such file") << QString()
                            << QSize();
    QTest::newRow("another picture format") << QStringList{"--plot", "LOG", "OUT/plot.jpg"} << 1
                                            << QStringLiteral("\\.png or \\.svg") << QString() << QSize();
    QTest::newRow("folder that does not exist")
        << QStringList{"--plot", "LOG", "OUT/missing/plot.png"} << 1
        << QStringLiteral("logscope: Cannot create \\S*plot\\.png") << QString() << QSize();
    QTest::newRow("size without a height") << QStringList{"--plot", "LOG", "OUT/plot.png", "--size", "640"} << 1
                                           << QStringLiteral("WIDTHxHEIGHT") << QString() << QSize();
    QTest::newRow("size too small") << QStringList{"--plot", "LOG", "OUT/plot.png", "--size", "8x8"} << 1
                                    << QStringLiteral("16 to 10000") << QString() << QSize();
    QTest::newRow("no picture named") << QStringList{"--plot", "LOG"} << 1 << QStringLiteral("usage: logscope --plot")
                                      << QString() << QSize();
    QTest::newRow("two logs overlaid") << QStringList{"--plot", "LOG", "LOG2", "OUT/plot.png"} << 0 << QString()
                                       << "plot.png" << QSize(1600, 900);
    QTest::newRow("one channel by name") << QStringList{"--plot", "LOG", "LOG2", "OUT/plot.png", "--channels", "rpm"}
                                         << 0 << QString() << "plot.png" << QSize(1600, 900);
    // Names and indices may be mixed in one list, and a space after the comma is accepted.
    QTest::newRow("channels by name and index")
        << QStringList{"--plot", "LOG", "OUT/plot.png", "--channels", "Road_Speed, 11"} << 0 << QString() << "plot.png"
        << QSize(1600, 900);
    QTest::newRow("unknown channel") << QStringList{"--plot", "LOG", "OUT/plot.png", "--channels", "rpm,boost"} << 1
                                     << QStringLiteral("\"boost\" is neither") << QString() << QSize();
    QTest::newRow("empty channel list") << QStringList{"--plot", "LOG", "OUT/plot.png", "--channels", ""} << 1
                                        << QStringLiteral("--channels takes") << QString() << QSize();
    // A log that the session names but that is gone does not stop the plot: the program says it
    // was left out and still exits 0.
    QTest::newRow("the session's logs, one gone")
        << QStringList{"--plot", "OUT/plot.svg", "--session", "SESSION"} << 0
        << QStringLiteral("left out of the plot: Cannot open \\S*gone\\.fu1") << "plot.svg" << QSize(1600, 900);
    QTest::newRow("given logs with a session's look")
        << QStringList{"--plot", "LOG2", "OUT/plot.png", "--session", "SESSION"} << 0 << QString() << "plot.png"
        << QSize(1600, 900);
    QTest::newRow("damaged session") << QStringList{"--plot", "LOG", "OUT/plot.png", "--session", "BADSESSION"} << 1
                                     << QStringLiteral("not a session .*line 2: .*not a session setting") << QString()
                                     << QSize();
    // Unlike a session's missing log, a given log without a record refuses the whole plot,
    // although the other log is good.
    QTest::newRow("log without a whole record")
        << QStringList{"--plot", "LOG", "EMPTY", "OUT/plot.png"} << 1
        << QStringLiteral("empty\\.fu1\" holds no whole record") << QString() << QSize();
    QTest::newRow("size without --plot") << QStringList{"--size", "640x200"} << 1
                                         << QStringLiteral("--size goes with --plot") << QString() << QSize();
    QTest::newRow("plot and CSV at once") << QStringList{"--plot", "LOG", "--export-csv", "LOG", "OUT/x"} << 1
                                          << QStringLiteral("either --export-csv or --plot") << QString() << QSize();
}

void TstCommandLine::logscopePlots()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    QFETCH(QString, written);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Two hours of records with a changing road speed.
    QByteArray log("\x5A\xA5", 2);
    // After the two header bytes come records of 64 bytes each; 7200 of them for two hours is one
    // a second.
    for (int i = 0; i < 7200; ++i) {
        QByteArray record(64, '\0');
        // The speed climbs from 0 to 119 and starts again every 120 records, so the curve is not
        // flat.
        record[2] = char(i % 120);
        log += record;
    }
    // True only when every byte was taken. The QFile is closed on return, so the data is in the
    // file before the program starts.
    auto writeFile = [&dir](const char *name, const QByteArray &bytes) {
        QFile file(dir.filePath(QLatin1String(name)));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QVERIFY(writeFile("drive.fu1", log));
    // 2 + 64 * 3600 = 230402 bytes: the header and the first 3600 records, half of the drive.
    QVERIFY(writeFile("other.fu1", log.left(2 + 64 * 3600)));
    // The header and 63 bytes, one short of a record.
    QVERIFY(writeFile("empty.fu1", log.left(65)));
    // A session of the drive and a log that is gone, both logs beside it.
    QByteArray session = "logscope-session 1\nlog \"drive.fu1\" label \"drive\" offset 0\n"
                         "log \"gone.fu1\" label \"gone\" offset 60\nlanes yes\n";
    // One line for each of the 22 channels, with only 0, 1 and 2 visible. The first arg() fills
    // both "%1", so channel 5 also gets colour 5.
    for (int k = 0; k < 22; ++k)
        session +=
            QStringLiteral("channel %1 visible %2 range 0 100 colour %1\n").arg(k).arg(k < 3 ? "yes" : "no").toUtf8();
    session += "marker 600 \"misfire here\"\ncursors 0 none\nzoom 5 1 0\n";
    QVERIFY(writeFile("good.session", session));
    QVERIFY(writeFile("bad.session", "logscope-session 1\nscale 5\n"));
    // Matched against a whole argument, so LOG does not touch LOG2 or a path that contains those
    // letters.
    const QMap<QString, QString> tokens{{QStringLiteral("LOG"), QStringLiteral("drive.fu1")},
                                        {QStringLiteral("LOG2"), QStringLiteral("other.fu1")},
                                        {QStringLiteral("EMPTY"), QStringLiteral("empty.fu1")},
                                        {QStringLiteral("SESSION"), QStringLiteral("good.session")},
                                        {QStringLiteral("BADSESSION"), QStringLiteral("bad.session")}};
    // The data rows cannot know the scratch folder, so it is filled in here: OUT/plot.png becomes
    // a path in it, while an argument such as --size stays as it is.
    for (QString &argument : arguments)
        argument = tokens.contains(argument) ? dir.filePath(tokens[argument])
                                             : argument.replace(QStringLiteral("OUT/"), dir.path() + u'/');

    const Outcome outcome = runToEnd(QStringLiteral(LOGSCOPE_PROGRAM), arguments, withoutDisplay());
    QVERIFY2(outcome.finished, qPrintable(outcome.output));
    QCOMPARE(outcome.exitCode, exitCode);
    // An empty pattern means that this row does not check the output.
    if (!expected.isEmpty()) {
        const QRegularExpression pattern(expected, QRegularExpression::DotMatchesEverythingOption);
        QVERIFY2(pattern.match(outcome.output).hasMatch(), qPrintable(outcome.output));
    }
    if (written.isEmpty()) {
        // No picture is left behind.
        QCOMPARE(
            QDir(dir.path())
                .entryList({QStringLiteral("*.png"), QStringLiteral("*.svg"), QStringLiteral("*.PNG")}, QDir::Files),
            QStringList());
        return;
    }
    // An SVG is checked as text: a plot of 640x200 must contain viewBox="0 0 640 200".
    if (written.endsWith(QStringLiteral(".svg"))) {
        QFile svg(dir.filePath(written));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QByteArray text = svg.readAll();
        QVERIFY(text.contains("<svg"));
        QVERIFY2(text.contains(QStringLiteral("viewBox=\"0 0 %1 %2\"").arg(size.width()).arg(size.height()).toUtf8()),
                 text.left(600).constData());
        return;
    }
    // The format is checked as well as the size, so a file that merely carries the right suffix
    // does not pass.
    QImageReader picture(dir.filePath(written));
    QCOMPARE(picture.format(), QByteArray("png"));
    QCOMPARE(picture.size(), size);
}

void TstCommandLine::logscopeExportsNothingOfAnEmptyLog_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::newRow("no byte") << QByteArray();
    // Too short even for the two header bytes, which a reader could trip over in another way than
    // over an empty file.
    QTest::newRow("one byte") << QByteArray("\x5A", 1);
}

void TstCommandLine::logscopeExportsNothingOfAnEmptyLog()
{
    QFETCH(QByteArray, log);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString logPath = dir.filePath(QStringLiteral("empty.fu1"));
    QFile logFile(logPath);
    QVERIFY(logFile.open(QIODevice::WriteOnly));
    logFile.write(log);
    // Closed before the program starts, since written bytes may still wait in the buffer until
    // then.
    logFile.close();
    const QString csv = dir.filePath(QStringLiteral("empty.csv"));
    const Outcome outcome =
        runToEnd(QStringLiteral(LOGSCOPE_PROGRAM), {QStringLiteral("--export-csv"), logPath, csv}, withoutDisplay());
    QVERIFY2(outcome.finished, qPrintable(outcome.output));
    QCOMPARE(outcome.exitCode, 1);
    // The whole output is compared, so one further line on either channel fails the test.
    QCOMPARE(outcome.output,
             QStringLiteral("logscope: \"%1\" holds no whole record; nothing was exported.\n").arg(logPath));
    // A refused export must not leave an empty CSV file behind.
    QVERIFY(!QFile::exists(csv));
}

void TstCommandLine::logscopeDerivesChannels_data()
{
    QTest::addColumn<QStringList>("arguments"); // LOG is a log of three records, OUT/ a scratch folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected"); // a pattern the output must match
    QTest::addColumn<bool>("exportsCsv");  // OUT/d.csv is written
    // Channels can be given by name in braces, which allows spaces, or by index as in ch1; the new
    // column's own name may contain a space too.
    QTest::newRow("two derived columns") << QStringList{"--export-csv",
                                                        "LOG",
                                                        "OUT/d.csv",
                                                        "--derive",
                                                        "boost={mainfold pressure}-{ambient pressure}",
                                                        "--derive",
                                                        "per speed=ch1/ch0"}
                                         << 0 << QString() << true;
    QTest::newRow("plot with a derived channel")
        << QStringList{"--plot", "LOG", "OUT/p.png", "--derive", "boost=ch11-ch8"} << 0 << QString() << false;
    // Positions are counted within the expression, after the "=": "1+" has two characters, so the
    // missing operand is reported at character 3.
    QTest::newRow("bad expression") << QStringList{"--export-csv", "LOG", "OUT/d.csv", "--derive", "x=1+"} << 1
                                    << QStringLiteral("logscope: --derive \"x=1\\+\": expression at character 3: ")
                                    << false;
    // A derived name must not repeat a column the log already has, or the CSV would hold two
    // columns of one name.
    QTest::newRow("name of a log column") << QStringList{"--export-csv", "LOG", "OUT/d.csv", "--derive", "rpm=ch1"} << 1
                                          << QStringLiteral("is a column of the log") << false;
    QTest::newRow("one name twice") << QStringList{"--export-csv", "LOG",      "OUT/d.csv", "--derive",
                                                   "a=1",          "--derive", "a=2"}
                                    << 1 << QStringLiteral("names \"a\" twice") << false;
    QTest::newRow("without an export or a plot")
        << QStringList{"LOG", "--derive", "a=1"} << 1 << QStringLiteral("--derive goes with") << false;
}

void TstCommandLine::logscopeDerivesChannels()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    QFETCH(bool, exportsCsv);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Engine speed 1500 and road speed 0, then 30: the first record's ratio has no value.
    QByteArray log("\x5A\xA5", 2);
    // The road speeds are 0, 30 and 60 with the engine speed unchanged, so ch1/ch0 differs from
    // record to record.
    for (int i = 0; i < 3; ++i) {
        QByteArray record(64, '\0');
        // High byte first: 1500 is 5 * 256 + 220.
        record[0] = char(1500 >> 8);
        record[1] = char(1500 & 0xFF);
        record[2] = char(30 * i);
        log += record;
    }
    const QString logPath = dir.filePath(QStringLiteral("drive.fu1"));
    QFile file(logPath);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(log) == log.size());
    file.close();
    // Only an argument that is exactly LOG becomes the log's path; in the others OUT/ is replaced,
    // and an expression passes unchanged.
    for (QString &argument : arguments)
        argument = argument == u"LOG" ? logPath : argument.replace(QStringLiteral("OUT/"), dir.path() + u'/');

    const Outcome outcome = runToEnd(QStringLiteral(LOGSCOPE_PROGRAM), arguments, withoutDisplay());
    QVERIFY2(outcome.finished, qPrintable(outcome.output));
    QCOMPARE(outcome.exitCode, exitCode);
    if (!expected.isEmpty()) {
        const QRegularExpression pattern(expected, QRegularExpression::DotMatchesEverythingOption);
        QVERIFY2(pattern.match(outcome.output).hasMatch(), qPrintable(outcome.output));
    }
    if (exitCode != 0) {
        // After a refusal the folder holds nothing but the log, so neither a CSV nor a picture was
        // begun.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("drive.fu1")});
        return;
    }
    if (!exportsCsv) {
        // That the file exists is enough here; logscopePlots() looks at the pictures themselves.
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("p.png"))));
        return;
    }
    QFile csv(dir.filePath(QStringLiteral("d.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    // The heading, three records and the empty piece after the last line end make five.
    QCOMPARE(lines.size(), 5);
    // Derived columns follow the log's own, in the order of their --derive options.
    QVERIFY2(lines[0].endsWith(";PWR balance 5;boost;per speed;"), lines[0].constData());
    // 0 - 0 has a value, 1500 / 0 has none: its field is empty.
    QVERIFY2(lines[1].startsWith("0;0;1500;0;") && lines[1].endsWith(";0;  0.000000;;"), lines[1].constData());
    // The second record has 1500 / 30 = 50. Derived values are padded to ten characters, hence two
    // spaces before 0.000000 and one before 50.000000.
    QVERIFY2(lines[2].endsWith(";0;  0.000000; 50.000000;"), lines[2].constData());
}

void TstCommandLine::consoleOpensTheGivenDevice_data()
{
    QTest::addColumn<bool>("byArgument");
    QTest::addColumn<QString>("environmentDevice"); // "<pty>" for the simulated unit's terminal, empty for unset
    QTest::newRow("--device") << true << QString();
    QTest::newRow("ORBANEX_DEVICE") << false << QStringLiteral("<pty>");
    // The variable names a device that does not exist, so the console can reach the simulated unit
    // only if the argument is preferred.
    QTest::newRow("--device wins over ORBANEX_DEVICE") << true << QStringLiteral("/dev/orbanex-test-missing");
}

void TstCommandLine::consoleOpensTheGivenDevice()
{
    QFETCH(bool, byArgument);
    QFETCH(QString, environmentDevice);
    simunit::PtyLine line;
    QVERIFY2(line.open(), qPrintable(line.errorText()));
    // Declared before the console process, so the folder is removed after that process is gone.
    QTemporaryDir home;
    QVERIFY(home.isValid());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The console does open a window, unlike the runs above, so it gets a platform that needs no
    // display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // With a home and settings folder of its own, the console neither reads the user's settings,
    // which could affect the result, nor writes to them.
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    // A value inherited from the user's shell must not decide the outcome; the row's own value is
    // set afterwards.
    environment.remove(QStringLiteral("ORBANEX_DEVICE"));
    if (!environmentDevice.isEmpty())
        environment.insert(QStringLiteral("ORBANEX_DEVICE"),
                           environmentDevice == QLatin1String("<pty>") ? line.slavePath() : environmentDevice);
    // When a check below fails and the test returns early, the destructor of QProcess kills the
    // running console.
    QProcess console;
    console.setProcessEnvironment(environment);
    // The console's error output appears in the test's own, which helps when it does not open the
    // device.
    console.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    console.start(QStringLiteral(ORBANEX_PROGRAM),
                  byArgument ? QStringList{QStringLiteral("--device"), line.slavePath()} : QStringList{});
    QVERIFY2(console.waitForStarted(kProgramTimeoutMs), qPrintable(console.errorString()));

    // Until the console has opened its end there is nobody to hear a hello.
    QVERIFY2(line.waitForConsole(kProgramTimeoutMs), "the console never opened the terminal");
    // The console discards what waits on the line when it opens it, so the first
    // hello may go unheard; the unit says it again, as a real one does.
    simunit::SimulatedUnit unit(line);
    // One limit for all repetitions together, not for each hello.
    QElapsedTimer waited;
    waited.start();
    auto answer = unit.hello(128);
    while (answer != simunit::SimulatedUnit::HelloResult::Answered && waited.elapsed() < kProgramTimeoutMs)
        answer = unit.hello(128);
    // The loop ends on an answer or when the time is up; this tells the two apart.
    QVERIFY(answer == simunit::SimulatedUnit::HelloResult::Answered);

    // Asks the console to end and kills it only if it does not, so no process outlives the test.
    // How it ends is not checked, because a terminated program need not exit normally.
    console.terminate();
    if (!console.waitForFinished(kProgramTimeoutMs))
        console.kill();
}

// The test itself needs no window system either, so it can run where the programs are tried
// without a display.
QTEST_GUILESS_MAIN(TstCommandLine)
#include "tst_commandline.moc"
