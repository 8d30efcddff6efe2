// Protects the session file: logs, labels, offsets, derived channels, the channels' look, markers, cursors and zoom
// come back unchanged through the text and the file, log paths are kept relative below the session's folder, and a
// damaged, truncated, later-version or foreign file is refused whole with its line and reason.
#include "logscope_core/linesettings.h"
#include "logscope_core/sessionfile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace logscope;

// One session rich in special cases is written with sessionText, read back with parseSession, and
// compared part by part, both in memory and through a real file. A read result holds either a
// session or a refusal with its error text. The refusal rows start from the same valid text and
// change a single line through withLine, or supply a text that is no session at all. Writing and
// reading must use the same folder for the relative log paths to come back as they were.
Q_DECLARE_METATYPE(logscope::SessionRefusal)

namespace {

// The tests never create this folder; it only serves as the base for shortening and completing
// paths.
const QString kFolder = QStringLiteral("/work/drives");

// One log lies below kFolder and one elsewhere, so both forms of path get written, and quotes and
// a backslash in the texts exercise the escaping. Only the first log has derived channels. The
// refusal rows find their lines by this content, such as "marker 120" or "derived 0 "boost"", so a
// change here must be carried over to them.
Session wholeSession()
{
    Session session;
    session.logs = {
        {kFolder + QStringLiteral("/van/before.fu1"),
         QStringLiteral("before \"repair\""),
         0,
         {{QStringLiteral("boost"), QStringLiteral("bar"), 0, 2.5,
           QStringLiteral("{mainfold pressure} - {ambient pressure}")},
          {QStringLiteral("odd \\ name"), QString(), -1e-3, 1e6, QStringLiteral("if(ch1 > 3000, 1, 0)")}}},
        {QStringLiteral("/elsewhere/after repair.fu1"), QStringLiteral("after"), -1234, {}},
    };
    LineSettings lines;
    lines.setVisible(11, true);
    lines.applyColourPick(11, 26);
    session.layout = layoutOf(lines, true);
    session.markers = {{120, QStringLiteral("misfire here")}, {0, QStringLiteral("say \"hi\"")}};
    session.cursors = {3600, 3720};
    session.zoom = {1, 64, 128};
    return session;
}

// A valid session text with one line replaced, or with it removed when the replacement is empty.
QByteArray withLine(const QByteArray &start, const QByteArray &replacement)
{
    // Splitting and joining at the same character returns the other lines untouched; a final line
    // end survives as an empty last element.
    QList<QByteArray> lines = sessionText(wholeSession(), kFolder).split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        // The start must be long enough to single out its line, since the first match is taken:
        // "channel 2" could also hit channel 20. When nothing matches, the text stays valid and
        // the refusal test fails because a session is read.
        if (!lines[n].startsWith(start))
            continue;
        if (replacement.isEmpty())
            lines.removeAt(n);
        else
            lines[n] = replacement;
        // One line only is changed, and stopping here also means the list is not walked further
        // after a removal has shifted it.
        break;
    }
    return lines.join('\n');
}

} // namespace

class TstSessionFile : public QObject {
    Q_OBJECT

private slots:
    void roundTripKeepsEverything();
    void pathsRelativeBelowTheSessionFolder();
    void fileRoundTripAndMissingFile();
    void refusals_data();
    void refusals();
};

void TstSessionFile::roundTripKeepsEverything()
{
    const Session session = wholeSession();
    const QByteArray text = sessionText(session, kFolder);
    const SessionReadResult read = parseSession(text, kFolder);
    // The session must be checked before it is used below; on failure the reader's own error is
    // printed.
    QVERIFY2(read.session, qPrintable(read.error));
    QCOMPARE(read.session->logs, session.logs);
    QVERIFY(read.session->layout == session.layout);
    QCOMPARE(read.session->markers, session.markers);
    QCOMPARE(read.session->cursors.main, session.cursors.main);
    QCOMPARE(read.session->cursors.second, session.cursors.second);
    QVERIFY(read.session->zoom == session.zoom);
    // Written again, the text is the same byte for byte.
    QCOMPARE(sessionText(*read.session, kFolder), text);
    // Line ends of "\r\n" and blank lines read the same.
    QVERIFY(parseSession(QByteArray(text).replace("\n", "\r\n\r\n"), kFolder).session == read.session);
}

void TstSessionFile::pathsRelativeBelowTheSessionFolder()
{
    const QByteArray text = sessionText(wholeSession(), kFolder);
    // The path loses its "/work/drives/" and the quotes inside the label are written with a
    // backslash before them.
    QVERIFY(text.contains("log \"van/before.fu1\" label \"before \\\"repair\\\"\" offset 0\n"));
    // A log outside the session's folder keeps its full path, and a negative offset keeps its
    // sign.
    QVERIFY(text.contains("log \"/elsewhere/after repair.fu1\" label \"after\" offset -1234\n"));
    QVERIFY(text.contains("cursors 3600 3720\n"));
    // The same text read from another folder finds the relative log there.
    const SessionReadResult moved = parseSession(text, QStringLiteral("/mnt/stick"));
    QVERIFY(moved.session);
    QCOMPARE(moved.session->logs[0].path, QStringLiteral("/mnt/stick/van/before.fu1"));
    QCOMPARE(moved.session->logs[1].path, QStringLiteral("/elsewhere/after repair.fu1"));
}

void TstSessionFile::fileRoundTripAndMissingFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Session session = wholeSession();
    // The log is moved below the temporary folder, where the session file itself goes. No such log
    // is created, so saving and reading must work while the logs are absent.
    session.logs[0].path = dir.filePath(QStringLiteral("runs/before.fu1"));
    const QString path = dir.filePath(QStringLiteral("compare.session"));
    // An empty optional means the file was saved.
    QCOMPARE(saveSessionFile(path, session), std::nullopt);
    const SessionReadResult read = readSessionFile(path);
    QVERIFY2(read.session, qPrintable(read.error));
    QCOMPARE(read.session->logs, session.logs);

    // A file that cannot be opened has its own refusal, apart from damaged content, and the error
    // must name the file.
    const SessionReadResult missing = readSessionFile(dir.filePath(QStringLiteral("none.session")));
    QVERIFY(!missing.session);
    QCOMPARE(missing.refusal, SessionRefusal::Unreadable);
    QVERIFY(missing.error.contains(QStringLiteral("none.session")));
}

void TstSessionFile::refusals_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<SessionRefusal>("refusal");
    QTest::addColumn<QString>("reason");

    const auto damaged = SessionRefusal::Damaged;
    QTest::newRow("empty") << QByteArray() << SessionRefusal::NotASession << "it is empty";
    QTest::newRow("foreign") << QByteArray("PK\x03\x04 zip") << SessionRefusal::NotASession << "does not start";
    QTest::newRow("a layout") << QByteArray("logscope-layout 1\nlanes no\n") << SessionRefusal::NotASession
                              << "does not start";
    // Only the version changes and the rest stays valid, so the refusal is for the newer format
    // and not for damage.
    QTest::newRow("later version") << withLine("logscope-session", "logscope-session 2") << SessionRefusal::NewerFormat
                                   << "version 2 session";
    // One byte above the limit is enough.
    QTest::newRow("far too large") << QByteArray(kMaxSessionFileBytes + 1, ' ') << SessionRefusal::NotASession
                                   << "far too large";
    // The empty replacement makes withLine remove the line, as if the file had been cut short.
    QTest::newRow("truncated: no zoom") << withLine("zoom", {}) << damaged << "the zoom line is missing";
    QTest::newRow("truncated: no cursors") << withLine("cursors", {}) << damaged << "the cursors line is missing";
    // The channels run from 0 to 21, so this is the last of the 22.
    QTest::newRow("truncated: a channel") << withLine("channel 21", {}) << damaged << "channel 21 is missing";
    QTest::newRow("cut inside a quote") << withLine("marker 120", "marker 120 \"misfire") << damaged << "is not closed";
    QTest::newRow("quote runs on") << withLine("marker 120", "marker 120 \"a\"b") << damaged
                                   << "runs into the next word";
    QTest::newRow("unknown setting") << withLine("zoom", "scale 5") << damaged << "\"scale\" is not a session";
    QTest::newRow("log path bare") << withLine("log \"/elsewhere", "log run.fu1 label \"x\" offset 0") << damaged
                                   << "path is not a text";
    QTest::newRow("log path empty") << withLine("log \"/elsewhere", "log \"\" label \"x\" offset 0") << damaged
                                    << "path is not a text";
    QTest::newRow("log offset too far") << withLine("log \"/elsewhere", "log \"a.fu1\" label \"x\" offset 1000000001")
                                        << damaged << "is not an offset";
    QTest::newRow("log line short") << withLine("log \"/elsewhere", "log \"a.fu1\" label \"x\"") << damaged
                                    << "a log line reads";
    // The session has two logs, numbered 0 and 1, so number 3 belongs to none.
    QTest::newRow("derived of a later log")
        << withLine("derived 0 \"boost\"", "derived 3 \"b\" \"\" 0 1 \"ch1\"") << damaged << "given before them";
    QTest::newRow("derived range not a number")
        << withLine("derived 0 \"boost\"", "derived 0 \"b\" \"\" low 1 \"ch1\"") << damaged << "two numbers";
    // Number conversions commonly accept "inf", so a bound must be checked for being finite as
    // well as for being readable.
    QTest::newRow("derived range infinite")
        << withLine("derived 0 \"boost\"", "derived 0 \"b\" \"\" 0 inf \"ch1\"") << damaged << "two numbers";
    QTest::newRow("derived without expression")
        << withLine("derived 0 \"boost\"", "derived 0 \"b\" \"\" 0 1 \"\"") << damaged << "not empty";
    // Characters are counted from 1: "{rpm}" takes 1 to 5, the "*" is 7 and the "/" is 9.
    QTest::newRow("derived expression that does not read")
        << withLine("derived 0 \"boost\"", "derived 0 \"b\" \"\" 0 1 \"{rpm} * / 2\"") << damaged
        << "the expression is refused at character 9: \"/\" where a value belongs";
    QTest::newRow("derived name of a log column")
        << withLine("derived 0 \"boost\"", "derived 0 \"rpm\" \"\" 0 1 \"ch1\"") << damaged << "is a column of the log";
    // The four backslashes here are two in the text and one once read, which gives the name of the
    // log's other derived channel.
    QTest::newRow("derived name twice in a log")
        << withLine("derived 0 \"boost\"", "derived 0 \"odd \\\\ name\" \"\" 0 1 \"ch1\"") << damaged
        << "another derived channel is named";
    QTest::newRow("channel bound") << withLine("channel 3", "channel 3 visible no range 0 x colour 3") << damaged
                                   << "is not a range bound";
    // Each of the two lines is correct alone; only together do they clash, so the error carries no
    // line number.
    QTest::newRow("two channels one colour")
        << withLine("channel 0", "channel 0 visible yes range 0 150 colour 1") << damaged << "the same colour";
    QTest::newRow("marker before 0") << withLine("marker 120", "marker -1 \"x\"") << damaged << "a marker line";
    // With 201 characters the note is one over the limit.
    QTest::newRow("marker note too long")
        << withLine("marker 120", "marker 1 \"" + QByteArray(201, 'n') + '"') << damaged << "longer than 200";
    // The second cursors line takes the place of the zoom line, so the zoom is missing too, but
    // the repeated line is what must be reported.
    QTest::newRow("cursors twice") << withLine("zoom", "cursors 1 none") << damaged << "given twice";
    QTest::newRow("cursor word") << withLine("cursors", "cursors 1 later") << damaged << "a cursors line";
    QTest::newRow("cursors short") << withLine("cursors", "cursors 1") << damaged << "a cursors line";
    // A zoom has pixels a sample and samples a pixel, and one of them has to be 1, as in the valid
    // "1 64".
    QTest::newRow("zoom both ways") << withLine("zoom", "zoom 5 64 0") << damaged << "one of the two 1";
    // The finest scale is 50 pixels a sample, so 51 lies just outside.
    QTest::newRow("zoom too close") << withLine("zoom", "zoom 51 1 0") << damaged << "a zoom line";
}

void TstSessionFile::refusals()
{
    QFETCH(QByteArray, text);
    QFETCH(SessionRefusal, refusal);
    QFETCH(QString, reason);
    const SessionReadResult read = parseSession(text, kFolder);
    QVERIFY(!read.session);
    QCOMPARE(read.refusal, refusal);
    QVERIFY2(read.error.contains(reason), qPrintable(read.error));
    // A wrong line is named by its number; what is missing or clashes across lines is not one line's fault.
    const bool acrossLines = read.error.contains(QStringLiteral("missing")) || reason == u"the same colour";
    // Rows refused as no session or as a newer format are not held to a line number, since there
    // the file as a whole is turned down.
    if (refusal == SessionRefusal::Damaged && !acrossLines)
        QVERIFY2(read.error.startsWith(QStringLiteral("line ")), qPrintable(read.error));
}

QTEST_GUILESS_MAIN(TstSessionFile)
#include "tst_sessionfile.moc"
