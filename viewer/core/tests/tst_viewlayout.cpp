// Protects the layout file: what Line options and the lanes choice hold comes back unchanged through the text and the
// file, and a damaged or foreign file is refused whole with the reason.
#include "logscope_core/linesettings.h"
#include "logscope_core/viewlayout.h"
#include "safefile_testing/SparseFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include <sys/stat.h>

using namespace logscope;

// Starts from the layout of untouched Line options and puts it through layoutText and parseLayout,
// then through saveLayoutFile and readLayoutFile, comparing the whole ViewLayout at the end. The
// refusal rows spoil one line of that valid text, so whatever the parser reports comes from that
// one change. The file test adds what text alone cannot show: CRLF line ends, a missing file, a
// pipe, an oversized file and a folder that does not exist. Both types are declared as metatypes
// because addColumn and QFETCH carry them through QVariant-style test data.
Q_DECLARE_METATYPE(logscope::ViewLayout)
Q_DECLARE_METATYPE(logscope::LayoutRefusal)

namespace {

// Taken from a fresh LineSettings with lanes off, so the tests follow the real start values
// instead of a second copy of them.
ViewLayout startLayout()
{
    return layoutOf(LineSettings(), false);
}

// The start layout's text with one line replaced (0 = the heading, 1 = lanes, 2.. = channels 0..21).
QByteArray withLine(int line, const QByteArray &replacement)
{
    QList<QByteArray> lines = layoutText(startLayout()).split('\n');
    lines[line] = replacement;
    return lines.join('\n');
}

// Takes the same indexes as withLine, but the lines after the removed one move up, so their
// reported numbers drop by one.
QByteArray withoutLine(int line)
{
    QList<QByteArray> lines = layoutText(startLayout()).split('\n');
    lines.removeAt(line);
    return lines.join('\n');
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is not a test
// itself: it fills the rows for the slot of the same name, which then runs once for each row.
class TstViewLayout : public QObject {
    Q_OBJECT

private slots:
    void startLayoutIsTheLineOptionsStart();
    void roundTrip_data();
    void roundTrip();
    void damagedTextIsRefused_data();
    void damagedTextIsRefused();
    void fileRoundTripAndFailures();
};

void TstViewLayout::startLayoutIsTheLineOptionsStart()
{
    const QByteArray text = layoutText(startLayout());
    // Compared as literal text, not through the parser, so a change of wording or order that
    // writer and reader both follow still fails here. Such a change would make layout files
    // already saved unreadable.
    QVERIFY(text.startsWith("logscope-layout 1\nlanes no\nchannel 0 visible yes range 0 150 colour 0\n"));
    QVERIFY(text.contains("\nchannel 3 visible no range 0 15 colour 3\n"));
    QVERIFY(text.endsWith("\nchannel 21 visible no range -25 25 colour 21\n"));
}

void TstViewLayout::roundTrip_data()
{
    QTest::addColumn<ViewLayout>("layout");
    QTest::newRow("the start layout") << startLayout();

    ViewLayout changed = startLayout();
    changed.lanes = true;
    // The values differ from channel to channel, so a mix-up between channels shows. Channel 21
    // gets the range -21000 to 148 and colour 26. Low is never above 0 and high is at least 1, so
    // no range is empty, and the shifted colours stay distinct; the parser refuses either fault.
    for (int k = 0; k < kChannelCount; ++k) {
        ChannelLayout &channel = changed.channels[size_t(k)];
        channel.visible = k % 3 == 0;
        channel.colourIndex = (k + 5) % kPaletteSize; // shifted: entries 22..26 in use, 0..4 free
        channel.low = -k * 1000;
        channel.high = k * 7 + 1;
    }
    QTest::newRow("lanes, shifted colours, own ranges") << changed;

    ViewLayout extremes = startLayout();
    // Both limits must themselves be accepted; the refusal rows cover values outside them.
    extremes.channels[0].low = kLowestLayoutBound;
    extremes.channels[0].high = kHighestLayoutBound;
    extremes.channels[2].low = 10; // upside down is allowed: it plots upside down
    extremes.channels[2].high = -10;
    QTest::newRow("widest and reversed ranges") << extremes;

    // Bounds typed in Line options come back as typed, including ones whose raw value saturates.
    LineSettings typed;
    typed.readBounds(3, u"-12", u"20");
    typed.readBounds(4, u"-7", u"99999999");
    typed.applyColourPick(0, 26);
    typed.setVisible(5, true);
    QTest::newRow("from Line options") << layoutOf(typed, true);
}

void TstViewLayout::roundTrip()
{
    QFETCH(ViewLayout, layout);
    const LayoutReadResult read = parseLayout(layoutText(layout));
    // QVERIFY2 leaves the test when it fails, so the next line never dereferences a missing
    // layout.
    QVERIFY2(read.layout, qPrintable(read.error));
    QCOMPARE(*read.layout, layout);
    // Shown again through the bound fields, the layout's ranges give the same layout.
    LineSettings lines;
    // Goes through text because readBounds takes what a user would type, the same way as the "from
    // Line options" row.
    for (int k = 0; k < kChannelCount; ++k)
        lines.readBounds(k, QString::number(layout.channels[size_t(k)].low),
                         QString::number(layout.channels[size_t(k)].high));
    for (int k = 0; k < kChannelCount; ++k) {
        const ChannelLayout &channel = layout.channels[size_t(k)];
        const ChannelLayout again = layoutOf(lines, false).channels[size_t(k)];
        // A bound times the channel's divisor must fit a qint32 for the comparison to be made.
        // With a divisor of 100, 99999999 would give 9999999900, far above 2147483647, and the
        // channel is passed over. The product is formed in 64 bits, since in 32 bits it could
        // overflow before being tested.
        if (qint64(channel.high) * channelInfo(k).divisor <= std::numeric_limits<qint32>::max()
            && qint64(channel.low) * channelInfo(k).divisor >= std::numeric_limits<qint32>::min()) {
            QCOMPARE(again.low, channel.low);
            QCOMPARE(again.high, channel.high);
        }
    }
}

void TstViewLayout::damagedTextIsRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<LayoutRefusal>("refusal");
    QTest::addColumn<QString>("reason");
    // The rows show where the line between the two runs: a text without a usable heading is
    // NotALayout, while a fault after a good heading is Damaged. A readable but higher version has
    // its own refusal, NewerFormat.
    const auto notALayout = LayoutRefusal::NotALayout;
    const auto damaged = LayoutRefusal::Damaged;
    QTest::newRow("empty") << QByteArray() << notALayout << "it is empty";
    QTest::newRow("one byte") << QByteArray("l") << notALayout << "does not start with \"logscope-layout 1\"";
    // The length is given because the bytes include a zero, at which a plain C string would end
    // after two bytes.
    QTest::newRow("a log file") << QByteArray("\x5A\xA5\x00\x01", 4) << notALayout << "does not start with";
    QTest::newRow("version not a number")
        << withLine(0, "logscope-layout x") << notALayout << "line 1: the version is not a number";
    QTest::newRow("a later version") << withLine(0, "logscope-layout 2") << LayoutRefusal::NewerFormat
                                     << "version 2 layout; this program reads version 1";
    QTest::newRow("lanes neither yes nor no") << withLine(1, "lanes 1") << damaged << "line 2: lanes must be yes or no";
    QTest::newRow("lanes missing") << withoutLine(1) << damaged << "the lanes line is missing";
    // This overwrites channel 1's line, so channel 1 is missing as well. The expected reason pins
    // that the repeated line is reported, not the gap it leaves.
    QTest::newRow("lanes twice") << withLine(3, "lanes yes") << damaged << "line 4: lanes is given twice";
    QTest::newRow("channel missing") << withoutLine(23) << damaged << "channel 21 is missing";
    // Again channel 1's line is the one lost, and the repeat is what must be reported. Colour 1 is
    // kept so that no colour clash comes into play.
    QTest::newRow("channel twice") << withLine(3, "channel 0 visible no range 0 5000 colour 1") << damaged
                                   << "line 4: channel 0 is given twice";
    QTest::newRow("channel number past the last") << withLine(23, "channel 22 visible no range -25 25 colour 21")
                                                  << damaged << "line 24: channel 22 is not a channel number (0 to 21)";
    QTest::newRow("negative channel number") << withLine(2, "channel -1 visible yes range 0 150 colour 0") << damaged
                                             << "channel -1 is not a channel number";
    QTest::newRow("visible as a number") << withLine(2, "channel 0 visible 1 range 0 150 colour 0") << damaged
                                         << "line 3: visible must be yes or no";
    // The last character of 15O is a capital letter O, not a zero.
    QTest::newRow("bound not a number") << withLine(2, "channel 0 visible yes range 0 15O colour 0") << damaged
                                        << "line 3: 15O is not a range bound";
    QTest::newRow("bound with a decimal point")
        << withLine(2, "channel 0 visible yes range 0 1.5 colour 0") << damaged << "1.5 is not a range bound";
    // One above the 99999999 that a roundTrip_data row types into a field.
    QTest::newRow("bound past what a field reads") << withLine(2, "channel 0 visible yes range 0 100000000 colour 0")
                                                   << damaged << "100000000 is not a range bound";
    QTest::newRow("bound below what a field reads") << withLine(2, "channel 0 visible yes range -10000000 0 colour 0")
                                                    << damaged << "-10000000 is not a range bound";
    // Only equal bounds are refused; a low above its high is a valid reversed range.
    QTest::newRow("equal bounds") << withLine(2, "channel 0 visible yes range 5000 5000 colour 0") << damaged
                                  << "line 3: range 5000 5000 spans nothing";
    QTest::newRow("colour past the palette") << withLine(2, "channel 0 visible yes range 0 150 colour 28") << damaged
                                             << "line 3: colour 28 is not a palette entry (0 to 27)";
    // Channel 1 keeps its start colour 1, so the clash arises between two lines that are each
    // valid alone.
    QTest::newRow("colour held twice") << withLine(2, "channel 0 visible yes range 0 150 colour 1") << damaged
                                       << "channels 0 and 1 have the same colour";
    QTest::newRow("a word missing") << withLine(2, "channel 0 visible yes range 0 colour 0") << damaged
                                    << "line 3: a channel line reads";
    QTest::newRow("a word too many") << withLine(2, "channel 0 visible yes range 0 150 colour 0 x") << damaged
                                     << "line 3: a channel line reads";
    // Words are parted by exactly one blank. Blank lines, in contrast, are accepted, as the CRLF
    // file shows.
    QTest::newRow("two blanks between words")
        << withLine(2, "channel 0  visible yes range 0 150 colour 0") << damaged << "line 3: a channel line reads";
    QTest::newRow("an unknown setting") << withLine(1, "zoom 5") << damaged
                                        << "line 2: \"zoom\" is not a layout setting";
    // Text from the file is quoted as written, never read as a place for another value.
    QTest::newRow("placeholders as the channel number")
        << withLine(2, "channel %1%2abc visible yes range 0 150 colour 0") << damaged
        << "line 3: channel %1%2abc is not a channel number (0 to 21)";
    // If the message were built with chained arg calls, a quoted %2 or %3 could be filled by a
    // later value. The expected text runs on past the quoted bound, so it also catches limits that
    // land in the wrong place.
    QTest::newRow("placeholders as a bound") << withLine(2, "channel 0 visible yes range %2%3 150 colour 0") << damaged
                                             << "line 3: %2%3 is not a range bound (a whole number from";
    QTest::newRow("placeholders as the colour") << withLine(2, "channel 0 visible yes range 0 150 colour %1%2")
                                                << damaged << "line 3: colour %1%2 is not a palette entry (0 to 27)";
    // A valid layout followed by nothing but blank lines, which would be harmless in a short text,
    // so only the length can be the cause. The newlines alone reach the limit and the layout takes
    // the total past it.
    QTest::newRow("far too large") << layoutText(startLayout()) + QByteArray(kMaxLayoutFileBytes, '\n') << notALayout
                                   << "far too large";
}

void TstViewLayout::damagedTextIsRefused()
{
    QFETCH(QByteArray, text);
    QFETCH(LayoutRefusal, refusal);
    QFETCH(QString, reason);
    const LayoutReadResult read = parseLayout(text);
    // A refused text must give no layout at all, not the part read before the fault.
    QVERIFY(!read.layout);
    QCOMPARE(read.refusal, refusal);
    // Tested with contains, so a row may name just the telling part of a message.
    QVERIFY2(read.error.contains(reason), qPrintable(read.error));
}

void TstViewLayout::fileRoundTripAndFailures()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    ViewLayout layout = startLayout();
    // Two changes from the start layout, so a reader that fell back to start values would not
    // pass.
    layout.lanes = true;
    layout.channels[4].visible = true;
    const QString path = dir.filePath(QStringLiteral("drive.layout"));
    // An empty optional means the file was saved; otherwise the optional holds the message to
    // show.
    QCOMPARE(saveLayoutFile(path, layout), std::nullopt);
    LayoutReadResult read = readLayoutFile(path);
    QVERIFY2(read.layout, qPrintable(read.error));
    QCOMPARE(*read.layout, layout);

    // Written by hand on another system: CRLF line ends and blank lines are fine.
    QFile crlf(dir.filePath(QStringLiteral("crlf.layout")));
    QVERIFY(crlf.open(QIODevice::WriteOnly));
    // The file is opened without the Text flag, so these bytes reach the disk unchanged on any
    // platform. The leading line end puts a blank line ahead of the heading.
    crlf.write("\r\n" + layoutText(layout).replace("\n", "\r\n") + "\r\n");
    // Closing flushes QFile's buffer; without it the reader could find a short or empty file.
    crlf.close();
    read = readLayoutFile(crlf.fileName());
    QVERIFY2(read.layout, qPrintable(read.error));
    QCOMPARE(*read.layout, layout);

    const QString missing = dir.filePath(QStringLiteral("missing.layout"));
    read = readLayoutFile(missing);
    QCOMPARE(read.refusal, LayoutRefusal::Unreadable);
    QCOMPARE(read.error, QStringLiteral("Cannot open \"%1\": No such file or directory.").arg(missing));

    // A named pipe would block the reader until someone writes to it.
    const QString pipe = dir.filePath(QStringLiteral("pipe.layout"));
    // encodeName turns the path into the bytes the system call expects. The result is checked,
    // since without a pipe in place the next read would test only a missing file.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    read = readLayoutFile(pipe);
    QCOMPARE(read.error, QStringLiteral("Cannot open \"%1\": Not a regular file.").arg(pipe));

    QFile damaged(dir.filePath(QStringLiteral("damaged.layout")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write(layoutText(layout).replace("colour 4", "colour 99"));
    damaged.close();
    read = readLayoutFile(damaged.fileName());
    QCOMPARE(read.error, QStringLiteral("\"%1\" is not a layout logscope can load: line 7: colour 99 is not a palette "
                                        "entry (0 to 27).")
                             .arg(damaged.fileName()));

    // Its length is never taken as the amount to read.
    const QString huge = dir.filePath(QStringLiteral("huge.layout"));
    // A sparse file has a great length while taking up hardly any disk space.
    QVERIFY(safefile::testing::makeSparseFile(huge));
    read = readLayoutFile(huge);
    QCOMPARE(read.refusal, LayoutRefusal::NotALayout);
    QVERIFY2(read.error.contains(QStringLiteral("far too large")), qPrintable(read.error));

    // Saving does not create missing folders; it reports the failure with the full path.
    const QString noFolder = dir.filePath(QStringLiteral("no such folder/x.layout"));
    QCOMPARE(saveLayoutFile(noFolder, layout),
             QStringLiteral("Cannot create \"%1\": No such file or directory.").arg(noFolder));
}

// Runs without an application object, as nothing here waits for an event loop.
QTEST_APPLESS_MAIN(TstViewLayout)
#include "tst_viewlayout.moc"
