// End to end on the real console window with the simulated unit on a pseudo-terminal: menu and pages, keys and busy,
// every request letter, the transport pad, stored and fetched files, read-back and report.
#include "ConsoleRig.h"
#include "services/ListWindowRows.h"
#include "session/ListWindowLines.h"
#include "session/QtEventSink.h"
#include "testing/CpuLoad.h"
#include "widgets/CTransportTool.h"
#include "widgets/kirobutton.h"
#include "widgets/kirolistwnd.h"
#include "widgets/kiromenu.h"
#include "widgets/kiromessagebox.h"
#include "widgets/kiroprogress.h"
#include "widgets/kiroshowbox.h"
#include "widgets/kirostatic.h"
#include "widgets/kirostringwnd.h"
#include "window/CChooseBox.h"
#include "window/CClientWnd.h"
#include "window/CMenuWnd.h"
#include "window/COrbanexNewDlg.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

using namespace orbanex;

using namespace orbanex::e2e;
using namespace simunit;

namespace {

// Key bytes a status poll reports while no key is waiting. The polling loops below go on as long
// as they read this value, so a key that reports the same three bytes cannot be told from no key.
constexpr std::array<quint8, 3> kNoKey{0xFF, 0xFF, 0xFF};

// Page 5: a key button, texts, a list, a bar and a choice box. Page 6 reports the
// automatic key FF FF 01 when shown.
MenuDescription testMenu()
{
    // Tree entries and their buttons are numbered from 1 in the order added here: Engine 1, Live
    // data 2, Service 3. Page positions count from 0, so control<T>(n, 0) looks on page 5, (n, 1)
    // on page 6 and (n, 2) on page 7. Adding an entry or page before the others shifts the numbers
    // used throughout the tests.
    MenuDescription menu;
    menu.branch("Engine").item("Live data", 5, 2).endBranch().item("Service", 6, 13);
    // The tests find a control by its position in this list, while the unit addresses it by id. Id
    // 2 is left out, so from id 3 on the position is the id less 2: the list with id 7 is control
    // 5, the choice box with id 9 is control 7.
    menu.page(5)
        .keyButton(1, {2, 2, 30, 12}, "START", 0x010203)
        .editField(3, {2, 14, 40, 20})
        .label(4, {42, 14, 80, 20}, "LABEL")
        .label(5, {2, 22, 40, 28}, "ENGINE")
        .valueBox(6, {42, 22, 100, 32}, "Idle rpm")
        .listBox(7, {2, 34, 60, 70})
        .progressBar(8, {62, 34, 120, 40})
        .choiceBox(9, {62, 42, 140, 52}, "Fan", {"ON", "OFF"});
    // The second argument is the key the page presses by itself; the unit reads it as FF FF 01.
    menu.page(6, 0x000001).label(1, {2, 2, 40, 8}, "SERVICE");
    // Page 7: two of each control that a content fills, ids from 1 so data reaches all.
    menu.page(7)
        .editField(1, {2, 2, 40, 8})
        .label(2, {42, 2, 80, 8}, "LABEL")
        .listBox(3, {2, 10, 40, 40})
        .listBox(4, {42, 10, 80, 40})
        .progressBar(5, {2, 42, 40, 46})
        .progressBar(6, {42, 42, 80, 46});
    return menu;
}

// Test data that does not repeat after 256 bytes: i * 31 alone would, but i / 253 shifts the
// pattern along. Byte 0 is 0, while byte 256 is (7936 + 1) & 0xFF = 1, so a block that is lost,
// doubled or swapped shows up in a comparison.
QByteArray fileBytes(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + i / 253) & 0xFF);
    return bytes;
}

// A file that cannot be opened gives a marker text instead of an empty array, so it never passes
// for an empty file and the failed comparison names the cause.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A null widget records a failure and returns from here before it is used. The calling test still
// carries on, because QVERIFY leaves just the function it stands in.
void click(QWidget *widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Polls status until the window the unit asked for is open, or the window's answer
// time has passed.
std::optional<UnitStatus> waitOpen(SimulatedUnit &unit)
{
    // Sleeps between polls, so it belongs in work given to unitDo, while the window thread stays
    // free to open the window. It polls at least once and hands back the last status even when
    // time ran out: the result may be empty or show another state, and callers that depend on the
    // open window must check requestState.
    QElapsedTimer waited;
    waited.start();
    std::optional<UnitStatus> status;
    do {
        status = unit.status();
        if (status && status->requestState == UnitStatus::kWindowOpen)
            break;
        QThread::msleep(10);
    } while (waited.elapsed() < kAnswerTimeoutMs);
    return status;
}

} // namespace

// Each test function gets a rig of its own from init(), with the menu already uploaded. The usual
// pattern is to let the unit act through unitDo, which serves the window's events meanwhile, and
// then to check the window's controls and the status the unit reads back. Windows that block until
// answered are handled by actions registered with whenReady before the unit asks.
class TestSessionServices : public QObject {
    Q_OBJECT

    std::unique_ptr<ConsoleRig> m_rig;
    std::unique_ptr<CpuLoad> m_load; // the whole run on a machine with every core busy

private slots:
    // Test mode points the standard paths at separate test folders, away from the user's settings.
    // The load starts as soon as the variable is set, even to an empty value.
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        if (qEnvironmentVariableIsSet("SUITE_CPU_LOAD"))
            m_load = std::make_unique<CpuLoad>();
    }
    void cleanupTestCase() { m_load.reset(); }

    void init()
    {
        m_rig = std::make_unique<ConsoleRig>(testMenu());
        QVERIFY2(m_rig->start(), qPrintable(m_rig->line.errorText()));
        QVERIFY(m_rig->connectAndUpload());
        // Button 3 belongs to the last entry of the menu, so once it exists the tests can use the
        // whole tree without waiting again. If a check in init() fails, Qt Test skips the test
        // function.
        QTRY_VERIFY(ConsoleTestAccess(*m_rig->window).menuWnd()->treeMenu().button(3));
    }
    void cleanup() { m_rig.reset(); }

    // Checks the uploaded tree by text, kind and place on the screen, then that the unit itself
    // learns from the status that its menu has been loaded.
    void menuUploadBuildsTheTree()
    {
        CKiroMenu &tree = ConsoleTestAccess(*m_rig->window).menuWnd()->treeMenu();
        QCOMPARE(tree.button(1)->text(), QStringLiteral("Engine"));
        QCOMPARE(tree.button(2)->text(), QStringLiteral("Live data"));
        QCOMPARE(tree.button(3)->text(), QStringLiteral("Service"));
        QCOMPARE(tree.tree().entry(1).kind, MenuTree::Branch);
        QCOMPARE(tree.tree().entry(3).kind, MenuTree::Item);
        // B sits inside A, hidden until A opens and then indented; C is at top level.
        QVERIFY(!tree.button(2)->isVisible());
        QVERIFY(tree.button(3)->isVisible());
        // Equal left edges mean the same level. The same measure is taken on the inner item once
        // the branch is open, where a larger x shows the indent.
        QCOMPARE(tree.button(3)->x(), tree.button(1)->x());
        click(tree.button(1));
        QTRY_VERIFY(tree.button(2)->isVisible());
        QVERIFY(tree.button(2)->x() > tree.button(1)->x());
        QCOMPARE(ConsoleTestAccess(*m_rig->window).statusLine().text(), SessionServices::ReadyText);
        const auto status = m_rig->status();
        QVERIFY(status);
        QCOMPARE(status->menuLoaded, quint8(1));
    }

    // Opens pages from the window's side by clicking the tree, then shows that busy blocks this
    // way but not the unit's own page request.
    void treeItemsShowTheirPagesWhenNotBusy()
    {
        CKiroMenu &tree = ConsoleTestAccess(*m_rig->window).menuWnd()->treeMenu();
        click(tree.button(1)); // opens the branch
        QTRY_VERIFY(tree.button(2)->isVisible());
        click(tree.button(2));
        QTRY_COMPARE(m_rig->services().currentPageId(), 5u);
        QVERIFY(m_rig->control<CKiroButton>(0));
        QCOMPARE(m_rig->control<CKiroButton>(0)->text(), QStringLiteral("START"));

        // Page 6 reports its automatic key and makes the console busy; while busy the
        // tree menu opens no page.
        click(tree.button(3));
        QTRY_COMPARE(m_rig->services().currentPageId(), 6u);
        // Page 5 has lost its controls by now: they exist for the page being shown, so a pointer
        // to a control must not be kept across a page change.
        QVERIFY(!ConsoleTestAccess(*m_rig->window).clientWnd()->ElementControl(*m_rig->element(0, 0)));
        QVERIFY(m_rig->services().busy());
        // The automatic key arrives in the same status bytes as a pressed one. Choice 255 stands
        // for no selected line, and page 6 has no list.
        const auto status = m_rig->status();
        QCOMPARE(status->keyBytes, (std::array<quint8, 3>{0xFF, 0xFF, 0x01}));
        QCOMPARE(status->choice, quint8(255));
        click(tree.button(2));
        // Nothing is expected to happen, so there is no condition to wait for. The pause gives a
        // wrongly opened page time to appear before the check.
        QTest::qWait(50);
        QCOMPARE(m_rig->services().currentPageId(), 6u);

        // 'J' is not held back by busy.
        QVERIFY(m_rig->unitDo([](SimulatedUnit &unit) { return unit.showPage(5); }));
        QTRY_COMPARE(m_rig->services().currentPageId(), 5u);
    }

    // Follows one key from the click to the unit: the press stores key bytes, list choice and
    // reply text and makes the console busy, and the unit's takeKey clears the key and ends busy.
    void keyPressReachesTheUnitAndTakingItEndsBusy()
    {
        QVERIFY(m_rig->unitDo([](SimulatedUnit &unit) {
            return unit.showPage(5) && unit.sendList(7, {"FIRST", "SECOND", "THIRD"});
        }));
        QTRY_VERIFY(m_rig->control<QListWidget>(5) && m_rig->control<QListWidget>(5)->count() == 3);
        // Rows count from 0 here but the choice sent to the unit counts from 1, so row 2 arrives
        // as choice 3 along with its text.
        m_rig->control<QListWidget>(5)->item(2)->setSelected(true);

        click(m_rig->control<CKiroButton>(0));
        // Checked without waiting: the press is handled within the click, so busy must hold as
        // soon as click() returns.
        QVERIFY(m_rig->services().busy());
        QCOMPARE(ConsoleTestAccess(*m_rig->window).statusLine().text(), SessionServices::BusyText);
        QVERIFY(ConsoleTestAccess(*m_rig->window).workBar().isRunning());
        auto status = m_rig->status();
        QCOMPARE(status->keyBytes, (std::array<quint8, 3>{1, 2, 3}));
        QCOMPARE(status->choice, quint8(3));
        QCOMPARE(status->replyText, QByteArray("THIRD"));

        // A second key before 'Y' is ignored.
        m_rig->control<QListWidget>(5)->clearSelection();
        click(m_rig->control<CKiroButton>(0));
        QCOMPARE(m_rig->status()->choice, quint8(3));

        QVERIFY(m_rig->unitDo([](SimulatedUnit &unit) { return unit.takeKey(); }));
        QVERIFY(!m_rig->services().busy());
        QCOMPARE(ConsoleTestAccess(*m_rig->window).statusLine().text(), SessionServices::ReadyText);
        QVERIFY(!ConsoleTestAccess(*m_rig->window).workBar().isRunning());
        status = m_rig->status();
        QCOMPARE(status->keyBytes, (std::array<quint8, 3>{0xFF, 0xFF, 0xFF}));

        // No line selected: choice 255, the reply text keeps its value.
        click(m_rig->control<CKiroButton>(0));
        status = m_rig->status();
        QCOMPARE(status->choice, quint8(255));
        QCOMPARE(status->replyText, QByteArray("THIRD"));
    }

    // The window waits for sessionLock while the reader serves the line; the reader
    // hands the lock over at the end of its step, so with every core busy no key press
    // and no transport key is dropped.
    void keysGetThroughOnABusyMachine()
    {
        // This test brings its own load, whether or not the whole run has one; it ends with the
        // function.
        const CpuLoad load;
        QVERIFY(m_rig->unitDo([](SimulatedUnit &unit) { return unit.showPage(5); }));
        QTRY_VERIFY(m_rig->control<CKiroButton>(0));
        // The user presses while the unit polls, as a unit does all the time; the unit
        // polls until the key arrives, or gives up after a generous while. A poll whose
        // reply comes late on the loaded machine is simply repeated.
        const auto pressWhileThePollGoesOn = [this](QWidget *key) {
            // The click is queued, not made here, so it runs when unitDo serves the window's
            // events, in the middle of the unit's polling. The key is also the timer's context, so
            // no click is made if it is destroyed first.
            QTimer::singleShot(0, key, [key] { click(key); });
            return m_rig->unitDo([](SimulatedUnit &unit) {
                QElapsedTimer polling;
                polling.start();
                std::optional<UnitStatus> status;
                do {
                    status = unit.status();
                } while ((!status || status->keyBytes == kNoKey) && polling.elapsed() < kAnswerTimeoutMs);
                // The key has to be taken before the next press, so a takeKey that got no reply is
                // repeated. The timer is not restarted: polling and taking together end after
                // twice the answer time.
                while (!unit.takeKey() && polling.elapsed() < 2 * kAnswerTimeoutMs) {
                }
                // No reply to the last poll counts as no key, so the caller reports the press as
                // dropped.
                return status ? status->keyBytes : kNoKey;
            });
        };
        // Many presses, because a lost key depends on how the two threads happen to meet. Each
        // waits for busy to end, since a press while busy is ignored and would look like a dropped
        // one.
        for (int press = 0; press < 200; ++press) {
            QVERIFY2(pressWhileThePollGoesOn(m_rig->control<CKiroButton>(0)) == (std::array<quint8, 3>{1, 2, 3}),
                     qPrintable(QStringLiteral("key press %1 was dropped").arg(press)));
            QTRY_VERIFY(!m_rig->services().busy());
        }

        QVERIFY(m_rig->unitDo([](SimulatedUnit &unit) { return unit.request('a', ""); }));
        QTRY_VERIFY(m_rig->requests().transportPad());
        // No wait for the end of busy in this loop: the pad's keys reach the unit while the
        // console is busy, as transportPad() shows.
        for (int press = 0; press < 50; ++press) {
            QVERIFY2(pressWhileThePollGoesOn(m_rig->requests().transportPad()->keyButton(">>"))
                         == (std::array<quint8, 3>{0xFE, 0x04, 0xFF}),
                     qPrintable(QStringLiteral("transport key %1 was dropped").arg(press)));
        }
    }

    // Two contents sent back to back, as a unit fills a page: each reaches its own
    // control, however soon the next frame overwrites what the session holds.
    void twoContentsBackToBack_data()
    {
        QTest::addColumn<char>("letter");
        QTest::newRow("texts") << 'T';
        QTest::newRow("data") << 'D';
        QTest::newRow("progress") << 'P';
        QTest::newRow("lists") << 'L';
    }
    void twoContentsBackToBack()
    {
        QFETCH(char, letter);
        QVERIFY(m_rig->unitDo([](SimulatedUnit &unit) { return unit.showPage(7); }));
        // Waiting for a control of page 7 makes sure the page is built before the first contents
        // arrive for it.
        QTRY_VERIFY(m_rig->control<QLineEdit>(0, 2));
        // The values carry the round number, so a control still showing an earlier round fails,
        // and the failure text says which round it was.
        for (int round = 0; round < 200; ++round) {
            const QByteArray first = "A" + QByteArray::number(round);
            const QByteArray second = "B" + QByteArray::number(round);
            const bool served = m_rig->unitDo([&](SimulatedUnit &unit) {
                bool sent = false;
                switch (letter) {
                case 'T':
                    sent = unit.sendText(1, first) && unit.sendText(2, second);
                    break;
                case 'D':
                    sent = unit.sendData(1, 1, {first}) && unit.sendData(2, 2, {second});
                    break;
                case 'P':
                    // The two bars get neighbouring values, so contents that reach the wrong
                    // control are noticed: in round 5 the first must stand at 5 and the second at
                    // 6.
                    sent = unit.sendProgress(5, 1000, round) && unit.sendProgress(6, 1000, round + 1);
                    break;
                default:
                    // The lists differ in order and length, so swapped contents cannot match. Both
                    // must hold exactly this round's lines, which also rules out lines added to
                    // those of the round before.
                    sent = unit.sendList(3, {first, second}) && unit.sendList(4, {second, first, "C"});
                    break;
                }
                // The read-back is handled after everything posted before it.
                return sent && unit.readBack(1, 1).has_value();
            });
            QVERIFY(served);
            const QString where = QStringLiteral("round %1").arg(round);
            switch (letter) {
            case 'T':
            case 'D':
                QVERIFY2(m_rig->control<QLineEdit>(0, 2)->text() == first, qPrintable(where));
                QVERIFY2(m_rig->control<CKiroStatic>(1, 2)->text() == second, qPrintable(where));
                break;
            case 'P':
                QVERIFY2(m_rig->control<CKiroProgress>(4, 2)->pos() == round, qPrintable(where));
                QVERIFY2(m_rig->control<CKiroProgress>(5, 2)->pos() == round + 1, qPrintable(where));
                break;
            default: {
                const auto lines = [](QListWidget *list) {
                    QStringList texts;
                    for (int row = 0; row < list->count(); ++row)
                        texts << list->item(row)->text();
                    return texts;
                };
                QCOMPARE(lines(m_rig->control<QListWidget>(2, 2)), (QStringList{first, second}));
                QCOMPARE(lines(m_rig->control<QListWidget>(3, 2)), (QStringList{second, first, "C"}));
                break;
            }
            }
        }
    }

    // A unit that sends values faster than the window shows them: while the window
    // thread is held up, the values for one control replace each other instead of
    // piling up, and a read-back right after the flood sees the latest ones.
    void floodOfValuesLeavesTheLatest()
    {
        QVERIFY(m_rig->unitDo([](SimulatedUnit &unit) { return unit.showPage(7); }));
        QTRY_VERIFY(m_rig->control<QLineEdit>(0, 2));
        auto *sink = dynamic_cast<QtEventSink *>(ConsoleTestAccess(*m_rig->window).session().notifyWindow());
        QVERIFY(sink);
        int dataShown = 0;
        // With this object as context the counting runs in the thread the test runs in, so the
        // plain counter needs no lock.
        const QMetaObject::Connection counting =
            connect(sink, &QtEventSink::deviceEvent, this, [&dataShown](const DeviceMessage &message) {
                if (message.event == WM_DEV_DATA)
                    ++dataShown;
            });
        // The window thread does not run its event loop while the unit floods the line.
        constexpr int kFrames = 1000;
        // Started with std::async and not through unitDo, because unitDo would serve the window's
        // events while the frames are sent, and the values would then be shown one after another.
        auto flood = std::async(std::launch::async, [this] {
            for (int sent = 0; sent < kFrames; ++sent) {
                const QByteArray value = QByteArray::number(sent);
                if (!m_rig->unit->sendData(1, 2, {"E" + value, "L" + value}))
                    return false;
            }
            return true;
        });
        // Blocks the window thread until the last frame is sent. Events are served again only from
        // the unitDo below.
        QVERIFY(flood.get());
        const auto readback = m_rig->unitDo([](SimulatedUnit &unit) { return unit.readBack(1, 1); });
        disconnect(counting);
        // Frames are numbered from 0, so the last of 1000 carries 999: the edit field must read
        // back as E999^ and the label must show L999.
        const QByteArray last = QByteArray::number(kFrames - 1);
        QCOMPARE(*readback, "E" + last + "^");
        QCOMPARE(m_rig->control<CKiroStatic>(1, 2)->text(), QString::fromLatin1("L" + last));
        QCOMPARE(dataShown, 1);
    }

    // 256 page changes alternating between two pages while the window thread is held
    // up: the page is built once, the last one, and a read-back right after sees it.
    // A page that presses its own key is not built either, but its key is pressed.
    void floodOfPageChangesBuildsTheLastPage_data()
    {
        QTest::addColumn<quint16>("otherPage");
        QTest::addColumn<bool>("pressesKey");
        QTest::newRow("plain pages") << quint16(5) << false;
        QTest::newRow("a page that presses its own key") << quint16(6) << true;
    }
    void floodOfPageChangesBuildsTheLastPage()
    {
        QFETCH(quint16, otherPage);
        QFETCH(bool, pressesKey);
        auto *sink = dynamic_cast<QtEventSink *>(ConsoleTestAccess(*m_rig->window).session().notifyWindow());
        QVERIFY(sink);
        // What the window is told, gathered in its own thread: the pages to build, and how often a
        // page's key was pressed. A message may carry a key press without a page, which kNoPage
        // marks.
        std::vector<qintptr> built;
        int keysPressed = 0;
        const QMetaObject::Connection counting =
            connect(sink, &QtEventSink::deviceEvent, this, [&](const DeviceMessage &message) {
                if (message.event != WM_DEV_SHOW_PAGE)
                    return;
                if (message.wParam != kNoPage)
                    built.push_back(message.wParam);
                keysPressed += message.lParam != 0 ? 1 : 0;
            });
        auto flood = std::async(std::launch::async, [this, otherPage] {
            for (int i = 0; i < 256; ++i) {
                // Even rounds show the other page and odd ones page 7, so the last of the 256,
                // number 255, leaves page 7. Each of the two pages is asked for 128 times, which
                // gives the 128 key presses expected below.
                if (!m_rig->unit->showPage(i % 2 == 0 ? otherPage : 7))
                    return false;
            }
            // Sent after the last page change and meant for the edit field of page 7. It arrives
            // only if the text keeps its place behind the page change it belongs to.
            return m_rig->unit->sendText(1, "last");
        });
        QVERIFY(flood.get());
        // The read-back comes first: its answer means the window has worked through the waiting
        // page changes, so the status polled after it already shows the automatic key.
        const auto [readback, status] = m_rig->unitDo([](SimulatedUnit &unit) {
            const std::optional<QByteArray> answer = unit.readBack(1, 1);
            return std::pair{answer, unit.status()};
        });
        disconnect(counting);
        QCOMPARE(readback, std::optional<QByteArray>("last^"));
        QCOMPARE(built, std::vector<qintptr>{7});
        QCOMPARE(keysPressed, pressesKey ? 128 : 0);
        QVERIFY(status);
        // Nobody has taken the key, so with page 6 in the flood it is still waiting and the
        // console stays busy, although the page itself was never built.
        QCOMPARE(status->keyBytes, pressesKey ? (std::array<quint8, 3>{0xFF, 0xFF, 0x01}) : kNoKey);
        QCOMPARE(m_rig->services().busy(), pressesKey);
        QVERIFY(m_rig->control<QLineEdit>(0, 2));
        QVERIFY(!m_rig->control<CKiroButton>(0, 0));
    }

    // The unit uploads its description again (it started anew, say): the new one
    // replaces the old in the tree menu and in the pages, however often it comes, so
    // showing a page builds its controls once.
    void newUploadReplacesTheMenuAndThePages()
    {
        QVERIFY(m_rig->unitDo([](SimulatedUnit &unit) { return unit.showPage(5); }));
        QTRY_VERIFY(m_rig->control<CKiroButton>(0));
        // Counts widgets at every depth below the client window, so controls left over from an
        // earlier upload, or built twice, raise the number.
        const auto controls = [this] {
            return ConsoleTestAccess(*m_rig->window).clientWnd()->findChildren<QWidget *>();
        };
        const qsizetype onePage = controls().size();
        // The reference is kept across the uploads on purpose: the tree object stays and its
        // entries are replaced, so the count must come out the same.
        const MenuTree &tree = ConsoleTestAccess(*m_rig->window).menuWnd()->treeMenu().tree();
        const int entries = tree.count();
        QVERIFY(m_rig->unitDo([this](SimulatedUnit &unit) {
            for (int upload = 0; upload < 3; ++upload) {
                if (!unit.uploadMenu(m_rig->menu, 60))
                    return false;
            }
            // The read-back makes the unit wait until the window has handled the uploads, the page
            // and the text. The comparison also fails if no answer came.
            return unit.showPage(5) && unit.sendText(3, "after") && unit.readBack(3, 3) == "after^";
        }));
        QCOMPARE(controls().size(), onePage);
        QCOMPARE(tree.count(), entries);
        QCOMPARE(m_rig->services().currentPageId(), 5u);
        QCOMPARE(m_rig->control<CKiroButton>(0)->text(), QStringLiteral("START"));
    }

    // List frames of 100 lines for the open list window while the window thread is held
    // up: they reach the window as one append with the newest lines in order, up to the
    // lines the window keeps, behind one line that counts those dropped.
    void floodOfListWindowLinesKeepsTheNewest_data()
    {
        QTest::addColumn<int>("frames");
        QTest::newRow("fewer lines than the window keeps") << 300;
        QTest::newRow("more lines than the window keeps") << 1005;
    }
    // The steps run in a fixed order across two threads: the window opens and is held, the unit
    // sends its frames, the window is let go, the unit reads back, the rows are copied, and the
    // unit closes the window. Each promise or flag below passes one of these steps to the other
    // side.
    void floodOfListWindowLinesKeepsTheNewest()
    {
        QFETCH(int, frames);
        auto *sink = dynamic_cast<QtEventSink *>(ConsoleTestAccess(*m_rig->window).session().notifyWindow());
        QVERIFY(sink);
        int appendsShown = 0;
        const QMetaObject::Connection counting =
            connect(sink, &QtEventSink::deviceEvent, this, [&](const DeviceMessage &message) {
                // List id 0 addresses the open list window and not a list on a page, so only
                // appends to that window are counted.
                if (const auto *list = std::get_if<ListContent>(&message.content); list && list->listId == 0)
                    ++appendsShown;
            });
        // The window thread is held from before the first frame until after the last, so
        // every frame finds the one append still waiting; the rows are read while the
        // window is still open.
        std::promise<void> held;
        std::shared_future<void> windowHeld = held.get_future().share();
        std::promise<void> flooded;
        std::shared_future<void> floodDone = flooded.get_future().share();
        std::atomic<bool> readBack = false;
        std::promise<void> inspected;
        std::shared_future<void> rowsRead = inspected.get_future().share();
        QStringList rows;
        // Runs in the window thread once the list window exists: it tells the unit to start and
        // then blocks until the frames are sent. The time limit frees the window even if the unit
        // stops early.
        m_rig->whenReady([this] { return m_rig->requests().listWindow() != nullptr; },
                         [&held, floodDone] {
                             held.set_value();
                             floodDone.wait_for(std::chrono::milliseconds(kUnitWorkTimeoutMs));
                         });
        // Closing the list window destroys the rows, so they are copied while the unit still waits
        // for this action to finish.
        m_rig->whenReady([&readBack] { return readBack.load(); },
                         [this, &rows, &inspected] {
                             const QListWidget *list = m_rig->requests().listWindow()->list();
                             for (int row = 0; row < list->count(); ++row)
                                 rows << list->item(row)->text();
                             inspected.set_value();
                         });
        const bool answered = m_rig->unitDo([&, windowHeld, rowsRead](SimulatedUnit &unit) {
            unit.request('l', "Pick");
            waitOpen(unit);
            // Without this wait the first frames could be shown while the window still serves
            // events, and more than one append would be counted.
            if (windowHeld.wait_for(std::chrono::milliseconds(kAnswerTimeoutMs)) != std::future_status::ready)
                return false;
            for (int frame = 0; frame < frames; ++frame) {
                QByteArrayList lines;
                for (int line = 0; line < 100; ++line)
                    lines << QByteArray::number(frame * 100 + line);
                unit.sendList(0, lines);
            }
            flooded.set_value();
            // The answer comes after the append has been handled, and only then may the rows be
            // read. If no answer comes the flag stays false, the rows are not read, and the wait
            // below ends in a failure.
            readBack = unit.readBack(1, 1).has_value();
            const bool read =
                rowsRead.wait_for(std::chrono::milliseconds(kAnswerTimeoutMs)) == std::future_status::ready;
            // The request is closed before the result is looked at, so the window goes away even
            // when the rows were not read in time.
            return unit.closeRequest() && read;
        });
        disconnect(counting);
        QVERIFY(answered);
        QCOMPARE(appendsShown, 1);
        const int sent = frames * 100;
        // The oldest lines are the ones dropped. With 1005 frames that is 100,500 less
        // kListWindowLines; since the texts count from 0, the first line kept carries this same
        // number, and the window has one row more than it keeps lines.
        const int dropped = std::max(0, sent - int(kListWindowLines));
        QStringList expected;
        if (dropped > 0)
            expected << ListWindowRows::noticeText(dropped);
        for (int line = dropped; line < sent; ++line)
            expected << QString::number(line);
        QCOMPARE(rows, expected);
    }

    // While the reader holds sessionLock (waiting for a sent event, say), key presses
    // and transport keys wait at most a second and are then dropped, so the window
    // never deadlocks against the reader.
    void keysGiveUpWhileTheSessionLockIsHeld()
    {
        QVERIFY(m_rig->unitDo([](SimulatedUnit &unit) { return unit.showPage(5) && unit.request('a', ""); }));
        QTRY_VERIFY(m_rig->control<CKiroButton>(0) && m_rig->requests().transportPad());
        click(m_rig->requests().transportPad()->keyButton("ESC")); // the pad made the console busy
        // Clears the ESC key from the status, so the check at the end finds no key bytes unless
        // one of the held presses got through.
        QVERIFY(m_rig->unitDo([](SimulatedUnit &unit) { return unit.takeKey(); }));
        QVERIFY(!m_rig->services().busy());

        // Gives the milliseconds the click took, or -1 if the helper thread did not get the lock,
        // which then fails the lower bound of the callers.
        const auto pressWhileHeld = [this](QWidget *key) {
            std::promise<bool> held;
            std::promise<void> release;
            std::thread holder([this, &held, &release] {
                const auto lock =
                    ConsoleTestAccess(*m_rig->window).session().lockSession(std::chrono::milliseconds(5000));
                held.set_value(lock.owns_lock());
                // Let go on its own after a while, so a press that waited without limit
                // shows as a long wait instead of a hang.
                release.get_future().wait_for(std::chrono::milliseconds(3 * kAnswerTimeoutMs));
            });
            // Waits until the helper has the lock, or has given up on it, so the click never runs
            // ahead of it.
            const bool owned = held.get_future().get();
            QElapsedTimer waited;
            waited.start();
            // The click is handled inside this call, so the time measured is the time the handler
            // waited for the lock.
            QTest::mouseClick(key, Qt::LeftButton, {}, key->rect().center());
            const qint64 elapsed = waited.elapsed();
            release.set_value();
            holder.join();
            return owned ? elapsed : qint64(-1);
        };
        const qint64 keyWait = pressWhileHeld(m_rig->control<CKiroButton>(0));
        // The lower bound shows that the press really waited for the lock, with a little room
        // below the full second. A press without a limit would wait until the helper lets go after
        // three times kAnswerTimeoutMs and fail the upper bound.
        QVERIFY2(keyWait >= 900 && keyWait < kAnswerTimeoutMs, qPrintable(QString::number(keyWait)));
        QVERIFY(!m_rig->services().busy());
        const qint64 transportWait = pressWhileHeld(m_rig->requests().transportPad()->keyButton(">>"));
        QVERIFY2(transportWait >= 900 && transportWait < kAnswerTimeoutMs, qPrintable(QString::number(transportWait)));
        const auto status = m_rig->status();
        QCOMPARE(status->keyBytes, (std::array<quint8, 3>{0xFF, 0xFF, 0xFF}));
    }

    // Each modal request answered by a click: what the unit then reads.
    void modalRequests_data()
    {
        QTest::addColumn<char>("letter");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QByteArray>("replyText");
        QTest::newRow("k OK") << 'k' << "left" << 2 << 255 << QByteArray();
        QTest::newRow("k closed") << 'k' << "close" << 4 << 255 << QByteArray();
        QTest::newRow("y YES") << 'y' << "left" << 3 << 255 << QByteArray();
        QTest::newRow("y NO") << 'y' << "right" << 4 << 255 << QByteArray();
        QTest::newRow("q COMPUTER") << 'q' << "left" << 3 << 255 << QByteArray();
        QTest::newRow("q ORBANEX") << 'q' << "right" << 4 << 255 << QByteArray();
        QTest::newRow("l third line") << 'l' << "line 3" << 2 << 3 << QByteArray("GAMMA");
        QTest::newRow("l no line") << 'l' << "line 0" << 2 << 255 << QByteArray();
        QTest::newRow("l closed") << 'l' << "close" << 4 << 255 << QByteArray();
        QTest::newRow("n typed") << 'n' << "type" << 2 << 255 << QByteArray("ABC 12");
        QTest::newRow("n closed") << 'n' << "close" << 4 << 255 << QByteArray();
        QTest::newRow("o cancelled") << 'o' << "none" << 4 << 255 << QByteArray();
        QTest::newRow("s cancelled") << 's' << "none" << 4 << 255 << QByteArray();
    }
    // The answer is registered before the unit asks, because the window blocks until it is
    // answered. The unit then asks, notes the open state, and waits for the result.
    void modalRequests()
    {
        QFETCH(char, letter);
        QFETCH(QString, answer);
        ConsoleRig &rig = *m_rig;
        // The user answers once the unit has seen the window open.
        std::atomic<bool> seenOpen{false};
        // True once the window may be answered. For the list this also needs its three lines,
        // since they are sent only after the window has opened and an earlier click would find no
        // third row.
        const auto open = [&rig, &seenOpen, letter] {
            RequestWindows &requests = rig.requests();
            if (!seenOpen)
                return false;
            if (letter == 'l')
                return requests.listWindow() && requests.listWindow()->list()->count() == 3;
            if (letter == 'n')
                return requests.textWindow() != nullptr;
            return requests.messageBox() != nullptr;
        };
        if (letter != 'o' && letter != 's') {
            rig.whenReady(open, [&rig, letter, answer] {
                RequestWindows &requests = rig.requests();
                CKiroDialog *dialog = letter == 'l'   ? static_cast<CKiroDialog *>(requests.listWindow())
                                      : letter == 'n' ? static_cast<CKiroDialog *>(requests.textWindow())
                                                      : requests.messageBox();
                if (answer == u"close")
                    return click(dialog->closeButton());
                // A box has either one OK button or a left and a right one, so "left" serves the
                // notice as well as the two questions.
                if (answer == u"left")
                    return click(requests.messageBox()->okButton() ? requests.messageBox()->okButton()
                                                                   : requests.messageBox()->leftButton());
                if (answer == u"right")
                    return click(requests.messageBox()->rightButton());
                if (answer == u"type") {
                    QTest::keyClicks(requests.textWindow()->entryBox(), "ABC 12");
                    return click(requests.textWindow()->okButton());
                }
                const int line = answer.mid(5).toInt();
                if (line > 0)
                    requests.listWindow()->list()->item(line - 1)->setSelected(true);
                click(requests.listWindow()->okButton());
            });
        }
        const auto [whileOpen, answered] = rig.unitDo([letter, &seenOpen](SimulatedUnit &unit) {
            unit.request(letter, "Question for you");
            // The file requests show no window of their own here, so a single poll is enough;
            // waitOpen would spend its whole time limit on them.
            const std::optional<UnitStatus> status = letter == 'o' || letter == 's' ? unit.status() : waitOpen(unit);
            // Set only after the poll, or the user could answer first and the unit would never see
            // the open state.
            seenOpen = true;
            if (letter == 'l')
                unit.sendList(0, {"ALPHA", "BETA", "GAMMA"});
            return std::pair{status, unit.awaitAnswer(kAnswerTimeoutMs, 10, 2000)};
        });
        QVERIFY(whileOpen && answered);
        if (letter != 'o' && letter != 's')
            QCOMPARE(whileOpen->requestState, quint8(1));
        QTEST(int(answered->requestState), "state");
        QTEST(int(answered->choice), "choice");
        QTEST(answered->replyText, "replyText");
        QVERIFY(!rig.requests().messageBox() && !rig.requests().listWindow() && !rig.requests().textWindow());

        // 'X' carries the same request out again; 'Z' then ends it as the unit's own
        // close would.
        if (letter == 'k') {
            // The same condition serves again: seenOpen is still true, so the box is answered as
            // soon as it reappears.
            rig.whenReady(open, [&rig] { click(rig.requests().messageBox()->okButton()); });
            const auto again = rig.unitDo([](SimulatedUnit &unit) {
                unit.closeRequest();
                unit.repeatRequest();
                return unit.awaitAnswer(kAnswerTimeoutMs, 10, 2000);
            });
            QCOMPARE(again->requestState, quint8(2));
        }
    }

    // The second column is the number GetKind() gives for the box that each letter opens.
    void modelessBoxesStayUntilClosed_data()
    {
        QTest::addColumn<char>("letter");
        QTest::addColumn<int>("kind");
        QTest::newRow("t text") << 't' << 3;
        QTest::newRow("w work bar") << 'w' << 4;
        QTest::newRow("p progress") << 'p' << 5;
    }
    // These boxes do not wait for an answer, so unitDo returns while the box is still on the
    // screen and the test can look at it directly.
    void modelessBoxesStayUntilClosed()
    {
        QFETCH(char, letter);
        QFETCH(int, kind);
        QVERIFY(m_rig->unitDo([letter](SimulatedUnit &unit) { return unit.request(letter, "Working"); }));
        QTRY_VERIFY(m_rig->requests().messageBox());
        CKiroMessageBox *box = m_rig->requests().messageBox();
        QCOMPARE(box->GetKind(), kind);
        QVERIFY(box->isVisible());
        if (letter == 'p') {
            QCOMPARE(box->progressBar()->maxPos(), 1000);
            // The file progress of 'E' frames drives the box's bar.
            QVERIFY(m_rig->unitDo([](SimulatedUnit &unit) { return unit.pushFile("A.BIN", fileBytes(100)); }));
            // The first file frame replaces the starting range of 1000 by the size of the file,
            // and after all 100 bytes the bar is full.
            QCOMPARE(box->progressBar()->maxPos(), 100);
            QCOMPARE(box->progressBar()->pos(), 100);
        }
        auto status = m_rig->status();
        QCOMPARE(status->requestState, quint8(1));
        // A notice asked while the box is open shows nothing and makes the box count
        // as modal, so 'Z' leaves it.
        QVERIFY(m_rig->unitDo([](SimulatedUnit &unit) { return unit.request('k', "Notice") && unit.closeRequest(); }));
        QCOMPARE(m_rig->requests().messageBox(), box);
        // Asking for the modeless kind again takes back what the notice did, so this time closing
        // removes the box and the state returns to 255.
        QVERIFY(m_rig->unitDo(
            [letter](SimulatedUnit &unit) { return unit.request(letter, "Again") && unit.closeRequest(); }));
        QVERIFY(!m_rig->requests().messageBox());
        status = m_rig->status();
        QCOMPARE(status->requestState, quint8(255));
    }

    // Closing a yes/no question resets the state the unit reads but leaves the box to the user,
    // whose later answer still arrives.
    void closeLeavesAnOpenQuestionOpen()
    {
        ConsoleRig &rig = *m_rig;
        std::atomic<bool> closed{false};
        bool stillOpen = false;
        // The user answers only after the unit has read the state that follows its close.
        // Otherwise the answer could already be in that status and hide the reset to 255.
        rig.whenReady([&closed] { return closed.load(); },
                      [&rig, &stillOpen] {
                          // Looked at before the click, because the click closes the box.
                          stillOpen = rig.requests().messageBox() && rig.requests().messageBox()->isVisible();
                          click(rig.requests().messageBox()->leftButton());
                      });
        const auto [afterClose, answered] = rig.unitDo([&closed](SimulatedUnit &unit) {
            unit.request('y', "Erase the fault codes?");
            waitOpen(unit);
            unit.closeRequest();
            const auto status = unit.status();
            closed = true;
            return std::pair{status, unit.awaitAnswer(kAnswerTimeoutMs, 10, kAnswerTimeoutMs)};
        });
        QVERIFY(stillOpen);
        QCOMPARE(afterClose->requestState, quint8(255));
        QCOMPARE(answered->requestState, quint8(3));
    }

    // Unlike the question above, an open list window does go away when the unit closes the
    // request, and the unit reads 4 as if the user had closed it.
    void closeCancelsTheListWindow()
    {
        const auto answered = m_rig->unitDo([](SimulatedUnit &unit) {
            unit.request('l', "Pick");
            waitOpen(unit);
            unit.closeRequest();
            return unit.awaitAnswer(kAnswerTimeoutMs, 10, 2000);
        });
        QCOMPARE(answered->requestState, quint8(4));
        QVERIFY(!m_rig->requests().listWindow());
    }

    void transportPad()
    {
        QVERIFY(m_rig->unitDo([](SimulatedUnit &unit) { return unit.request('a', ""); }));
        QTRY_VERIFY(m_rig->requests().transportPad());
        CTransportTool *pad = m_rig->requests().transportPad();
        QVERIFY(m_rig->services().busy());
        // The pad is open and yet the state is 255: it is not a request with an answer, and what
        // it sends are key bytes.
        QCOMPARE(m_rig->status()->requestState, quint8(255));

        click(pad->keyButton(">>"));
        QCOMPARE(m_rig->status()->keyBytes, (std::array<quint8, 3>{0xFE, 0x04, 0xFF}));
        // The >> key has not been taken, so STOP replaces its bytes. What it leaves looks the same
        // to the unit as no key at all.
        click(pad->keyButton("STOP"));
        QCOMPARE(m_rig->status()->keyBytes, (std::array<quint8, 3>{0xFF, 0xFF, 0xFF}));
        click(pad->keyButton("ESC"));
        const auto status = m_rig->status();
        QCOMPARE(status->keyBytes, (std::array<quint8, 3>{0xFE, 0x09, 0xFF}));
        QCOMPARE(status->choice, quint8(255));
        // ESC ends busy by itself, without the unit taking the key.
        QVERIFY(!m_rig->services().busy());

        // Progress for element 255 goes to the pad's bar and not to one on a page.
        QVERIFY(m_rig->unitDo([](SimulatedUnit &unit) { return unit.sendProgress(255, 200, 50).has_value(); }));
        QTRY_COMPARE(pad->progressBar()->pos(), 50);
        QCOMPARE(pad->progressBar()->maxPos(), 200);

        QVERIFY(m_rig->unitDo([](SimulatedUnit &unit) { return unit.request('a', ""); }));
        // A second request must leave the pad as it is, so there is no change to wait for. The
        // pause gives a new pad time to appear before the pointers are compared.
        QTest::qWait(50);
        QCOMPARE(m_rig->requests().transportPad(), pad);
        QVERIFY(m_rig->unitDo([](SimulatedUnit &unit) { return unit.closeRequest(); }));
        QVERIFY(!m_rig->requests().transportPad());
    }

    void storedAndFetchedFilesAreByteIdentical()
    {
        const QByteArray bytes = fileBytes(5000);
        const QString stored = m_rig->folder.filePath("LOG01.FU1");
        // The chooser hands out the prepared answers in place of a dialog, so this path, and not
        // the name the unit sends, decides where the file goes.
        m_rig->chooser.answers << stored;
        const auto saved = m_rig->unitDo([&bytes](SimulatedUnit &unit) {
            return unit.storeFile("../../LOG01.FU1", bytes, "Logs|*.fu1|", kAnswerTimeoutMs);
        });
        QCOMPARE(saved->requestState, quint8(2));
        QCOMPARE(readAll(stored), bytes);
        // The unit's name came with two parent folders in front; the dialog is offered the bare
        // file name.
        QCOMPARE(m_rig->chooser.saveSetups.constLast().defaultName, QStringLiteral("LOG01.FU1"));

        const QString offered = m_rig->folder.filePath("ECU.map");
        const QByteArray map = fileBytes(118798);
        QFile file(offered);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(map) == map.size());
        // Closed before the unit asks for the file, so all of its bytes are on disk when the
        // console reads it.
        file.close();
        m_rig->chooser.answers << offered;
        const auto fetched =
            m_rig->unitDo([](SimulatedUnit &unit) { return unit.fetchFile("Maps|*.map|", kAnswerTimeoutMs); });
        QVERIFY(fetched && fetched->complete);
        QCOMPARE(fetched->name, QByteArray("ECU.map"));
        QCOMPARE(fetched->bytes, map);
    }

    // The message column holds the beginning of the text the user is shown; the rest of the
    // message is not compared.
    void fileFailuresEndTheRequestWithFour_data()
    {
        QTest::addColumn<bool>("fetch");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        QTest::newRow("too long") << true << "big.bin"
                                  << "File too long";
        QTest::newRow("missing file") << true << "missing.bin"
                                      << "Cannot open";
        QTest::newRow("folder that cannot be written") << false << "no/such/folder/LOG.FU1"
                                                       << "Cannot create";
    }
    void fileFailuresEndTheRequestWithFour()
    {
        QFETCH(bool, fetch);
        QFETCH(QString, target);
        QFETCH(QString, message);
        // The large file is written for every row, though only the first one picks it. The other
        // two point at a file or folder that does not exist.
        QFile big(m_rig->folder.filePath("big.bin"));
        QVERIFY(big.open(QIODevice::WriteOnly) && big.write(fileBytes(393217)) == 393217);
        big.close();
        const QString path = m_rig->folder.filePath(target);
        m_rig->chooser.answers << path;
        // The return type is spelled out because the two branches return values of their own and
        // must agree on one optional status.
        const auto answered = m_rig->unitDo([fetch](SimulatedUnit &unit) -> std::optional<UnitStatus> {
            if (!fetch)
                return unit.storeFile("LOG.FU1", fileBytes(300), "", kAnswerTimeoutMs);
            unit.request('o', "");
            const auto status = unit.awaitAnswer(kAnswerTimeoutMs, 10, 2000);
            unit.closeRequest();
            return status;
        });
        QCOMPARE(answered->requestState, quint8(4));
        QCOMPARE(m_rig->chooser.messages.size(), 1);
        QVERIFY2(m_rig->chooser.messages[0].startsWith(message), qPrintable(m_rig->chooser.messages[0]));
        // A failed store must not leave anything under the chosen name.
        if (!fetch)
            QVERIFY(!QFile::exists(path));
    }

    // Sends one content of each kind to page 5 and checks where each one ends up, including those
    // that must change nothing.
    void pageContents()
    {
        QVERIFY(m_rig->unitDo([](SimulatedUnit &unit) {
            // A status poll between the two lists makes the second a new content.
            return unit.showPage(5) && unit.sendList(7, {"A", "B", "C"}) && unit.status()
                   && unit.sendList(7, {"X", "Y"}) && unit.sendList(0, {"NO", "WINDOW"})
                   && unit.sendText(4, "NEW LABEL")
                   && unit.sendData(3, 9, {"EDIT", "LBL", "ENG", "900", "LIST", "BAR", "OFF"}).has_value()
                   && unit.sendProgress(8, 200, 50).has_value();
        }));
        // The progress was sent last, so once the bar stands at 50 the earlier contents have been
        // shown too and need no wait of their own.
        QTRY_VERIFY(m_rig->control<CKiroProgress>(6) && m_rig->control<CKiroProgress>(6)->pos() == 50);
        QCOMPARE(m_rig->control<CKiroProgress>(6)->maxPos(), 200);
        QListWidget *list = m_rig->control<QListWidget>(5);
        // Two lines mean that the second list replaced the first, and that neither the lines sent
        // to list 0 without an open list window nor the data text LIST were added.
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(), QStringLiteral("Y"));
        QCOMPARE(m_rig->control<QLineEdit>(1)->text(), QStringLiteral("EDIT"));
        // The data frame came after the text frame, so LBL has replaced NEW LABEL.
        QCOMPARE(m_rig->control<CKiroStatic>(2)->text(), QStringLiteral("LBL"));
        QCOMPARE(m_rig->control<CKiroStatic>(3)->text(), QStringLiteral("ENG"));
        QCOMPARE(m_rig->control<CKiroShowBox>(4)->GetValue(), QStringLiteral("900"));
        // Page 5 has eight elements, so index 9 (the choice box) is not looked at.
        QCOMPARE(m_rig->control<CChooseBox>(7)->GetChoice(), QStringLiteral("ON"));

        // With no message box open, the file progress drives the page's bars; the end
        // of a save request empties them.
        QVERIFY(m_rig->unitDo([](SimulatedUnit &unit) { return unit.pushFile("A.BIN", fileBytes(300)); }));
        QCOMPARE(m_rig->control<CKiroProgress>(6)->maxPos(), 300);
        QCOMPARE(m_rig->control<CKiroProgress>(6)->pos(), 300);
        // The request is cancelled, since no answer is prepared, and even so the bars go back to
        // an empty range.
        const auto saved = m_rig->unitDo([](SimulatedUnit &unit) {
            unit.request('s', "");
            return unit.awaitAnswer(kAnswerTimeoutMs, 10, 2000);
        });
        QCOMPARE(saved->requestState, quint8(4));
        QCOMPARE(m_rig->control<CKiroProgress>(6)->maxPos(), 0);
        QCOMPARE(m_rig->control<CKiroProgress>(6)->pos(), 0);
    }

    // Elements are separated by '|' and the answer ends with '^'. A label takes part with an empty
    // text, so elements 3 and 4 give "12|^" although the label shows a word on the screen.
    void readbackBytes()
    {
        QVERIFY(m_rig->unitDo([](SimulatedUnit &unit) { return unit.showPage(5) && unit.sendText(3, "12"); }));
        QTRY_VERIFY(m_rig->control<QLineEdit>(1) && m_rig->control<QLineEdit>(1)->text() == u"12");
        const auto [example, choice, none] = m_rig->unitDo([](SimulatedUnit &unit) {
            return std::tuple{unit.readBack(3, 4), unit.readBack(9, 9), unit.readBack(40, 50)};
        });
        QCOMPARE(*example, QByteArray("12|^"));
        QCOMPARE(*choice, QByteArray("ON^"));
        // A range without any element is still answered, with no bytes at all, not even the
        // closing '^'.
        QCOMPARE(*none, QByteArray());
    }

    // Two report calls fill one file: the user is asked for a name once, which is why a single
    // answer is prepared.
    void reportBytes()
    {
        const QString path = m_rig->folder.filePath("report.txt");
        m_rig->chooser.answers << path;
        QVERIFY(m_rig->unitDo([](SimulatedUnit &unit) {
            return unit.showPage(5) && unit.sendData(6, 6, {"850"}).has_value() && unit.report("", 2000)
                   && unit.report(QByteArray("\x05\xFC\x06\xFE", 4), 5000);
        }));
        QCOMPARE(m_rig->chooser.saveSetups.size(), 1);
        // The line joins the text of label 5, the caption of value box 6 and the value just sent
        // to it, and ends with CR LF. The file is compared byte by byte, so separators and line
        // end matter.
        QCOMPARE(readAll(path), QByteArray("ENGINE: Idle rpm: 850\r\n"));
    }
};

// The generated main creates the application object and runs the test slots in the order they are
// declared. The include after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestSessionServices)
#include "tst_sessionservices.moc"
