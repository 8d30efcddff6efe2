// The live values end to end, on the real window with the simulated unit on a pseudo-terminal: a recording holds,
// value by value and in order, what the unit sent to the value boxes, one block a page; --record records from the
// first page on; a link out of the folder and a full disk stop it with the reason on the status line; the graph
// window follows the pages' value boxes, keeps earlier pages until cleared, and freezes its picture while paused.
#include "ConsoleRig.h"
#include "live/ValueRecorder.h"
#include "safefile_testing/FullDisk.h"
#include "widgets/kiroshowbox.h"
#include "window/LiveConsole.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace orbanex;
using namespace orbanex::e2e;
using namespace simunit;

namespace {

// Page 5: two value boxes, a label and a third value box; page 6: one value box.
MenuDescription liveMenu()
{
    MenuDescription menu;
    menu.item("Engine", 5, 2).item("Cooling", 6, 3);
    menu.page(5)
        .valueBox(1, {2, 2, 40, 10}, "Engine speed")
        .valueBox(2, {42, 2, 80, 10}, "Boost")
        .label(3, {2, 12, 40, 18}, "Live")
        .valueBox(4, {42, 12, 80, 20}, "State");
    menu.page(6).valueBox(1, {2, 2, 40, 10}, "Coolant");
    return menu;
}

// One data frame for elements first..first+texts-1, and what the page's value boxes then show.
struct Update {
    quint8 first;
    QByteArrayList texts;
    QString row; // the numbers the recording's line holds afterwards, decimal point as '.'
};

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines of a recording with the time column taken off, after checking it counts up in milliseconds.
QStringList withoutTimes(const QByteArray &text)
{
    QStringList lines;
    const QRegularExpression row(QStringLiteral("^(\\d+)[.,](\\d{3});(.*)$"));
    qint64 previous = -1;
    for (const QString &line : QString::fromLatin1(text).split(u'\n')) {
        const QRegularExpressionMatch match = row.match(line);
        if (!match.hasMatch()) {
            lines << line;
            continue;
        }
        const qint64 milliseconds = match.captured(1).toLongLong() * 1000 + match.captured(2).toLongLong();
        if (milliseconds < previous)
            lines << QStringLiteral("(time went back)");
        previous = milliseconds;
        lines << match.captured(3);
    }
    return lines;
}

QString localised(QString row)
{
    return row.replace(u'.', QLocale::system().decimalPoint());
}

} // namespace

class TestLiveRecording : public QObject {
    Q_OBJECT

    std::unique_ptr<ConsoleRig> m_rig;

    LiveConsole &live() const { return ConsoleTestAccess(*m_rig->window).live(); }

    bool showPage(quint16 pageId, int pageIndex)
    {
        return m_rig->unitDo([pageId](SimulatedUnit &unit) {
            return unit.showPage(pageId);
        }) && QTest::qWaitFor([&] { return m_rig->control<CKiroShowBox>(0, pageIndex) != nullptr; }, kAnswerTimeoutMs);
    }

    // Sends the update and waits until the page shows it, so no update is merged with the next.
    bool send(const Update &update, int pageIndex)
    {
        if (!m_rig->unitDo([&](SimulatedUnit &unit) {
                return unit.sendData(update.first, quint8(update.first + update.texts.size() - 1), update.texts)
                    .has_value();
            }))
            return false;
        const int lastElement = update.first + int(update.texts.size()) - 1;
        const auto *box = m_rig->control<CKiroShowBox>(lastElement - 1, pageIndex);
        return QTest::qWaitFor([&] { return box && box->GetValue() == QString::fromLatin1(update.texts.constLast()); },
                               kAnswerTimeoutMs);
    }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { m_rig = std::make_unique<ConsoleRig>(liveMenu()); }
    void cleanup() { m_rig.reset(); }

    // --record: from the first page on, every update a line, each page a block of its own.
    void recordingHoldsWhatTheUnitSent()
    {
        QTemporaryDir files;
        const QString path = files.filePath("drive.csv");
        m_rig->recordPath = path;
        QVERIFY(m_rig->start());
        QVERIFY(m_rig->connectAndUpload());
        QVERIFY(showPage(5, 0));
        const std::vector<Update> engine{
            {1, {"850 rpm", "1,02 bar"}, "850;1.02;;"},
            {1, {"900 rpm", "1.10 bar", "x", "OK"}, "900;1.1;;"},
            {4, {"3"}, "900;1.1;3;"},
            {1, {"-12.5", "--"}, "-12.5;;3;"},
            {2, {"0,95"}, "-12.5;0.95;3;"},
        };
        QStringList expected{"t;Engine speed;Boost;State;"};
        for (const Update &update : engine) {
            QVERIFY(send(update, 0));
            expected << localised(update.row);
        }
        QVERIFY(showPage(6, 1));
        for (const Update &update : std::vector<Update>{{1, {"87 C"}, "87;"}, {1, {"88 C"}, "88;"}}) {
            QVERIFY(send(update, 1));
            expected << localised(update.row);
        }
        expected.insert(expected.size() - 2, "");
        expected.insert(expected.size() - 2, "t;Coolant;");
        expected << "";
        QVERIFY(live().recorder().running());
        QVERIFY(live().notice().text().startsWith("Recording to " + QDir::toNativeSeparators(path)));
        // Each line is on disk within a second, while the recording still runs.
        QTRY_COMPARE_WITH_TIMEOUT(withoutTimes(contents(path)), expected, kAnswerTimeoutMs);
        m_rig.reset();
        QCOMPARE(withoutTimes(contents(path)), expected);
    }

    // A target the recording must not write: a link out of the folder, and a disk that fills up on the way.
    void refusedAndFullTargetsStopWithTheReason()
    {
        QTemporaryDir files;
        QTemporaryDir outside;
        const QString victim = outside.filePath("victim.csv");
        QVERIFY(QFile(victim).open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(victim, files.filePath("link.csv")));
        m_rig->recordPath = files.filePath("link.csv");
        QVERIFY(m_rig->start());
        QVERIFY(!live().recorder().running());
        QVERIFY2(live().notice().text().startsWith("Not recording: It is a link to"),
                 qPrintable(live().notice().text()));
        QVERIFY(live().notice().isVisible());
        QCOMPARE(QFileInfo(victim).size(), 0);

        safefile::testing::FullDisk disk;
        QVERIFY(disk.isValid());
        QVERIFY(m_rig->connectAndUpload());
        QVERIFY(showPage(5, 0));
        QVERIFY(live().recordTo(disk.filePath("drive.csv")));
        QVERIFY(send({1, {"850", "1"}, ""}, 0));
        QTRY_VERIFY_WITH_TIMEOUT(contents(disk.filePath("drive.csv")).contains(";850;1;;\n"), kAnswerTimeoutMs);
        disk.fill();
        // The disk is full long before the values run out.
        for (int value = 0; value < 5000 && live().recorder().running(); ++value)
            QVERIFY(send({1, {QByteArray::number(value)}, ""}, 0));
        QVERIFY(!live().recorder().running());
        const QString reasons = qt_error_string(ENOSPC) + "|" + qt_error_string(EFBIG);
        QVERIFY2(reasons.split('|').contains(live().notice().text().mid(QStringLiteral("Not recording: ").size())),
                 qPrintable(live().notice().text()));
        QVERIFY(contents(disk.filePath("drive.csv")).startsWith("t;Engine speed;Boost;State;\n"));
    }

    // The graph window from Ctrl+G: a curve for each value box, named with its last value in the list a screen
    // reader reads, the pages before kept until cleared, the picture frozen while paused, and a recording started
    // and stopped with the Record button.
    void graphWindowFollowsThePages()
    {
        QTemporaryDir files;
        QVERIFY(m_rig->start());
        QVERIFY(m_rig->connectAndUpload());
        QVERIFY(showPage(5, 0));
        m_rig->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_rig->window.get()));
        QTest::keyClick(m_rig->window.get(), Qt::Key_G, Qt::ControlModifier);
        LiveGraphWindow *graph = live().graphWindow();
        QVERIFY(graph);
        QVERIFY(QTest::qWaitForWindowExposed(graph));
        QListWidget &curves = graph->curveList();
        QCOMPARE(curves.count(), 3);

        QVERIFY(send({1, {"850 rpm", "1,02 bar"}, ""}, 0));
        QTRY_COMPARE_WITH_TIMEOUT(curves.item(0)->text(), QStringLiteral("Engine speed: 850 rpm"), kAnswerTimeoutMs);
        QCOMPARE(curves.item(1)->text(), QStringLiteral("Boost: 1,02 bar"));
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&curves);
        QVERIFY(list && list->childCount() == 3);
        QCOMPARE(list->child(0)->text(QAccessible::Name), QStringLiteral("Engine speed: 850 rpm"));

        // Every control takes the focus from the keyboard.
        QList<QWidget *> tabbed;
        for (QWidget *w = graph->nextInFocusChain(); w != graph; w = w->nextInFocusChain()) {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                tabbed << w;
        }
        for (QWidget *control :
             std::initializer_list<QWidget *>{&curves, &graph->spanBox(), &graph->pauseButton(), &graph->clearButton(),
                                              &graph->recordButton(), &graph->fixedRangeBox()})
            QVERIFY2(tabbed.contains(control), control->metaObject()->className());

        // Space on the selected curve hides it.
        curves.setCurrentRow(1);
        curves.setFocus();
        QTest::keyClick(&curves, Qt::Key_Space);
        QCOMPARE(curves.item(1)->checkState(), Qt::Unchecked);
        QVERIFY(!graph->displays()[1].visible);

        // Paused, the picture stays where it was while the values go on coming.
        graph->pauseButton().click();
        const qint64 frozen = graph->view().end();
        QVERIFY(send({1, {"900 rpm"}, ""}, 0));
        QTRY_COMPARE_WITH_TIMEOUT(curves.item(0)->text(), QStringLiteral("Engine speed: 900 rpm"), kAnswerTimeoutMs);
        QCOMPARE(graph->history().curves()[0].samples.size(), size_t(2));
        QCOMPARE(graph->view().end(), frozen);
        graph->pauseButton().click();
        QTRY_VERIFY_WITH_TIMEOUT(graph->view().end() > frozen, kAnswerTimeoutMs);

        // Recording from the window.
        const QString path = files.filePath("graph.csv");
        live().setRecordingChooser([&] { return safefile::DialogAnswer{path, files.path()}; });
        graph->recordButton().click();
        QVERIFY(live().recorder().running());
        QVERIFY(graph->recordingLabel().text().startsWith("Recording to"));
        QVERIFY(send({1, {"950 rpm"}, ""}, 0));
        graph->recordButton().click();
        QVERIFY(!live().recorder().running());
        QCOMPARE(withoutTimes(contents(path)),
                 QStringList({"t;Engine speed;Boost;State;", localised("950;1.02;;"), ""}));

        // Another page: its curves begin, the earlier page's stay until cleared.
        QVERIFY(showPage(6, 1));
        QTRY_COMPARE_WITH_TIMEOUT(curves.count(), 4, kAnswerTimeoutMs);
        QVERIFY(curves.item(0)->text().endsWith("(earlier page)"));
        QCOMPARE(curves.item(3)->text(), QStringLiteral("Coolant: "));
        graph->clearButton().click();
        QCOMPARE(curves.count(), 1);
        QCOMPARE(graph->history().curves()[0].name, QByteArray("Coolant"));
    }
};

QTEST_MAIN(TestLiveRecording)
#include "tst_liverecording.moc"
