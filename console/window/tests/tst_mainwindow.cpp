// Protects the console main window: its layout, dragging by the edges and the band, the window-state cycle with its
// saved file, wheel routing and the ways of closing it.
#include "suite/version.h"
#include "testing/ConsoleTestAccess.h"
#include "testing/MemoryPort.h"
#include "testing/MouseDrive.h"
#include "testing/PaintCounter.h"
#include "testing/ScriptedDialogs.h"
#include "testing/ScriptedHotplugMonitor.h"
#include "testing/ScriptedPortDiscovery.h"
#include "window/CClientWnd.h"
#include "window/CMenuWnd.h"
#include "window/COrbanexNewDlg.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <atomic>
#include <cerrno>
#include <thread>

using namespace orbanex;

namespace {

using WindowGeometry::DragZone;

// One console window on an in-memory port, in COM mode without a USB driver.
struct Console {
    // Members are destroyed in reverse order, so the window, declared last, goes first, while the
    // folder, discovery, hotplug monitor and dialogs it was started with still exist. Keep
    // `window` below them.
    QTemporaryDir folder;
    ScriptedPortDiscovery discovery;
    ScriptedHotplugMonitor hotplug;
    ScriptedDialogs dialogs;
    // Like `openError`, this is read once by start(), so a test has to set it beforehand. Left
    // empty, the port named in the config file is used.
    QString deviceOverride;
    int openError = 0;                   // the port refuses to open with this errno value
    orbanex::MemoryPort *port = nullptr; // owned by the window's session
    std::unique_ptr<COrbanexNewDlg> window;

    QString configPath() const { return folder.filePath(QStringLiteral("orbanex.cfg")); }

    // A missing file reads as empty here, the same as a file with no content. A test that must
    // tell the two apart checks QFile::exists() on configPath() instead.
    QByteArray configContent() const
    {
        QFile file(configPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Starts the window; a non-empty config is written to the file first.
    bool start(const QByteArray &config = {})
    {
        // An empty config writes nothing at all, so the window meets a missing file, which is what
        // the tests call a fresh start. The QFile is closed at the end of this block, so the text
        // is on disk before the window is built.
        if (!config.isEmpty()) {
            QFile file(configPath());
            if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size())
                return false;
        }
        discovery.usbSerialDriverRegistered = false;
        auto memoryPort = std::make_unique<orbanex::MemoryPort>();
        memoryPort->setReadTimeout(std::chrono::milliseconds(5));
        memoryPort->setOpenError(openError);
        // The plain pointer has to be taken before the move below, after which `memoryPort` is
        // null. It is valid only as long as the window's session keeps the port.
        port = memoryPort.get();
        window = std::make_unique<COrbanexNewDlg>(ConsoleContext{std::move(memoryPort), discovery, hotplug, dialogs,
                                                                 ConfigFile(configPath()), deviceOverride});
        window->Initialise();
        // False means that the config could not be written or that the window never appeared. A
        // port that refuses to open does not make the start fail, so tests look for that in the
        // dialogs and the session.
        return QTest::qWaitForWindowExposed(window.get());
    }
};

// Fills in the two button fields the way Qt does: a move is caused by no button but has the left
// one held, while a release names the left button and has none held any more. Every move sent
// through here is therefore part of a drag, never a plain hover.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint at)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    testsupport::sendMouse(widget, type, at, button, held);
}

// `globalX` is a screen coordinate; the height is fixed at 200 pixels below the widget's top. The
// event goes straight to `widget`, so Qt does not pick a child under the pointer and the widget's
// own routing is what gets tested. `turn` is the angle delta, 120 for one notch of a common wheel,
// negative when turned towards the user.
void sendWheel(QWidget *widget, int globalX, int turn)
{
    const QPoint global(globalX, widget->mapToGlobal(QPoint(0, 200)).y());
    QWheelEvent event(QPointF(widget->mapFromGlobal(global)), QPointF(global), QPoint(), QPoint(0, turn), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// The screen's area without panels and docks, taken from the screen the widget is on at the time
// of the call.
QRect workArea(const QWidget &widget)
{
    return widget.screen()->availableGeometry();
}

// Delivers what is waiting, the window's update requests among them, `rounds` times over.
void deliverPending(int rounds)
{
    // One round is not enough, since handling an event may post another, such as an update request
    // made while painting, which is then picked up by a later round.
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

// The class has no data members: each test builds its own Console, so no window, file or scripted
// answer carries over from one test or data row to the next. Qt Test runs the private slots in
// order and takes the rows for a test from the slot of the same name ending in _data.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // Points Qt's standard locations at test folders, so that a run does not touch the user's own
    // settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void startOpensThePortAndRunsTheReader_data();
    void startOpensThePortAndRunsTheReader();
    void sentDeviceEventsReturn();
    void layoutFollowsTheSize_data();
    void layoutFollowsTheSize();
    void pressZonesDragTheWindow_data();
    void pressZonesDragTheWindow();
    void resizingStopsAtTheMinimumSize();
    void windowStateCycleFromAFreshStart();
    void wheelGoesToTheClientBeyondFivePixels_data();
    void wheelGoesToTheClientBeyondFivePixels();
    void closeRequestsAskFirst_data();
    void closeRequestsAskFirst();
    void closeButtonClosesWithoutAsking();
    void menuEdgeDragAppliesEveryFifthMove();
    void restoreAfterMinimiseFitsTheWorkAreaAgain();
    void infoButtonShowsTheRelease();
    void idleWindowStopsPainting_data();
    void idleWindowStopsPainting();
    void startLeavesNoControlFocused();
};

// An empty `opened` marks a row where no port opens. COM numbers count from 1 and the ttyS devices
// from 0, so COM03 is expected as /dev/ttyS2 and COM07 as /dev/ttyS6. The number after the comma
// is the window state and has no bearing on the port.
void TestMainWindow::startOpensThePortAndRunsTheReader_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("deviceOverride");
    QTest::addColumn<int>("openError");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QStringList>("told");

    QTest::newRow("configured COM port") << QByteArray("COM03,2") << QString() << 0 << QStringLiteral("/dev/ttyS2")
                                         << QStringList();
    QTest::newRow("ORBANEX_DEVICE wins") << QByteArray("COM03,2") << QStringLiteral("/dev/pts/9") << 0
                                         << QStringLiteral("/dev/pts/9") << QStringList();
    QTest::newRow("port that cannot be opened")
        << QByteArray("COM07,2") << QString() << ENOENT << QString()
        << QStringList{QStringLiteral("Error opening COM7 (/dev/ttyS6):\nNo such file or directory")};
}

void TestMainWindow::startOpensThePortAndRunsTheReader()
{
    QFETCH(QByteArray, config);
    QFETCH(QString, deviceOverride);
    QFETCH(int, openError);
    QFETCH(QString, opened);
    QFETCH(QStringList, told);

    Console console;
    console.deviceOverride = deviceOverride;
    console.openError = openError;
    QVERIFY(console.start(config));
    COrbanexNewDlg &window = *console.window;

    QCOMPARE(console.dialogs.toldTexts(), told);
    // The reader may run only on an open port, so both outcomes are checked with one comparison.
    QCOMPARE(ConsoleTestAccess(window).session().isReaderRunning(), !opened.isEmpty());
    if (!opened.isEmpty()) {
        QCOMPARE(QString::fromStdString(console.port->openedPath()), opened);
        QVERIFY(ConsoleTestAccess(window).session().notifyWindow() != nullptr);
    }
    // Expected in all rows, the successful ones included: an open port alone does not count as a
    // connection.
    QCOMPARE(ConsoleTestAccess(window).statusLine().text(), SupervisionText::kNotConnected);
}

void TestMainWindow::sentDeviceEventsReturn()
{
    Console console;
    QVERIFY(console.start("COM01,2"));
    orbanex::DeviceEventSink *sink = ConsoleTestAccess(*console.window).session().notifyWindow();
    QVERIFY(sink);

    // Each send waits for the window thread's handler, as the reader does.
    std::atomic<int> returned{0};
    // The sends must come from a second thread, because each one blocks until the window thread
    // has handled it. The loop counts through the numeric values from the first event to the last,
    // so an event added between the two is covered without a change here.
    std::thread reader([&] {
        for (int event = orbanex::WM_DEV_MENU; event <= orbanex::WM_DEV_REPORT; ++event) {
            sink->send(orbanex::DeviceEvent(event), 0, 0);
            ++returned;
        }
    });
    // Declared after the thread so that it runs before the thread's destructor, which would end
    // the program if the thread were still joinable. This matters because a failing check returns
    // from the test early.
    const auto release = qScopeGuard([&] {
        // On failure, free a reader that still waits before the thread is joined.
        sink->cancelSends();
        reader.join();
    });
    // The waiting form keeps this thread's event loop turning, and without that no send could be
    // handled or return. Both ends of the range are sent, hence the + 1.
    QTRY_COMPARE(returned.load(), orbanex::WM_DEV_REPORT - orbanex::WM_DEV_MENU + 1);
}

// The menu keeps its width of 255 and the client takes the rest: 900 - 265 - 15 = 620 and 1280 -
// 265 - 15 = 1000. Both are 103 less than the window's height. The status line, work bar and close
// button hang on the right and bottom edges, the close button at width - 21: 879 and 1259.
void TestMainWindow::layoutFollowsTheSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("menu");
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QRect>("status");
    QTest::addColumn<QRect>("led");
    QTest::addColumn<QRect>("workBar");
    QTest::addColumn<QPoint>("closeAt");

    QTest::newRow("900 x 600") << QSize(900, 600) << QRect(10, 75, 255, 497) << QRect(265, 75, 620, 497)
                               << QRect(30, 575, 730, 17) << QRect(10, 576, 15, 15) << QRect(770, 575, 100, 17)
                               << QPoint(879, 7);
    QTest::newRow("1280 x 800") << QSize(1280, 800) << QRect(10, 75, 255, 697) << QRect(265, 75, 1000, 697)
                                << QRect(30, 775, 1110, 17) << QRect(10, 776, 15, 15) << QRect(1150, 775, 100, 17)
                                << QPoint(1259, 7);
}

void TestMainWindow::layoutFollowsTheSize()
{
    QFETCH(QSize, size);
    Console console;
    QVERIFY(console.start("COM01,2"));
    COrbanexNewDlg &window = *console.window;
    window.resize(size);
    // The window system may apply a new size later, so the geometry is compared only once the size
    // has arrived.
    QTRY_COMPARE(window.size(), size);
    window.repaint();

    QFETCH(QRect, menu);
    QFETCH(QRect, client);
    QFETCH(QRect, status);
    QFETCH(QRect, led);
    QFETCH(QRect, workBar);
    QFETCH(QPoint, closeAt);
    QCOMPARE(ConsoleTestAccess(window).menuWnd()->geometry(), menu);
    QCOMPARE(ConsoleTestAccess(window).clientWnd()->geometry(), client);
    QCOMPARE(ConsoleTestAccess(window).statusLine().geometry(), status);
    QCOMPARE(ConsoleTestAccess(window).statusPicture().geometry(), led);
    QCOMPARE(ConsoleTestAccess(window).workBar().geometry(), workBar);
    QCOMPARE(ConsoleTestAccess(window).closeButton().pos(), closeAt);
    // The system buttons stand 17 pixels apart, so at a width of 900 they start at 879, 862 and
    // 845.
    QCOMPARE(ConsoleTestAccess(window).maximiseButton().pos(), closeAt - QPoint(17, 0));
    QCOMPARE(ConsoleTestAccess(window).minimiseButton().pos(), closeAt - QPoint(34, 0));
    // These two buttons are tied to the left edge, so the same rectangles hold for every row.
    QCOMPARE(ConsoleTestAccess(window).comButton().geometry(), QRect(325, 24, 125, 50));
    QCOMPARE(ConsoleTestAccess(window).infoButton().geometry(), QRect(455, 24, 45, 50));
    QCOMPARE(ConsoleTestAccess(window).statusLine().text(), SupervisionText::kNotConnected);
}

// Each row gives one press, one move by `step` and the expected change in size and position. A
// null `fromBottomRight` selects `fromTopLeft`, so a press with both distances 0 cannot be written
// in the first form.
void TestMainWindow::pressZonesDragTheWindow_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QPoint>("fromBottomRight"); // press point as (right - x, bottom - y)
    QTest::addColumn<QPoint>("fromTopLeft");     // or as a client point when fromBottomRight is null
    QTest::addColumn<int>("zone");
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<QSize>("sizeChange");
    QTest::addColumn<QPoint>("moved");

    const QPoint none;
    // Only the horizontal part of the step counts on this edge: a step of (20, 7) makes the window
    // 20 wider and no taller.
    QTest::newRow("right edge") << QByteArray("COM01,2") << QPoint(6, 400) << none << int(DragZone::RightEdge)
                                << QPoint(20, 7) << QSize(20, 0) << QPoint();
    QTest::newRow("outside the right edge") << QByteArray("COM01,2") << QPoint(4, 400) << none << int(DragZone::None)
                                            << QPoint(20, 7) << QSize(0, 0) << QPoint();
    // The point is 10 pixels from the right and 6 from the bottom, close to both edges. Only the
    // height follows, so the 7 horizontal pixels of the step are dropped.
    QTest::newRow("bottom edge wins over the corner")
        << QByteArray("COM01,2") << QPoint(10, 6) << none << int(DragZone::BottomEdge) << QPoint(7, 9) << QSize(0, 9)
        << QPoint();
    QTest::newRow("corner") << QByteArray("COM01,2") << QPoint(5, 10) << none << int(DragZone::Corner) << QPoint(7, 9)
                            << QSize(7, 9) << QPoint();
    // The band moves the window by the whole step in both directions and leaves its size alone.
    QTest::newRow("top band moves") << QByteArray("COM01,2") << QPoint() << QPoint(100, 15) << int(DragZone::TopBand)
                                    << QPoint(15, -10) << QSize(0, 0) << QPoint(15, -10);
    // A fresh start shows the window maximised under the state "fitted": the frame shows its zones, but the size
    // stays the one the window system holds.
    QTest::newRow("fresh start, held maximised: grip resizes nothing")
        << QByteArray() << QPoint(5, 10) << none << int(DragZone::None) << QPoint(-30, -20) << QSize(0, 0) << QPoint();
    QTest::newRow("maximised: no drags") << QByteArray("COM01,0") << QPoint(6, 400) << none << int(DragZone::None)
                                         << QPoint(20, 7) << QSize(0, 0) << QPoint();
}

void TestMainWindow::pressZonesDragTheWindow()
{
    QFETCH(QByteArray, config);
    QFETCH(QPoint, fromBottomRight);
    QFETCH(QPoint, fromTopLeft);
    QFETCH(int, zone);
    QFETCH(QPoint, step);
    QFETCH(QSize, sizeChange);
    QFETCH(QPoint, moved);

    Console console;
    QVERIFY(console.start(config));
    COrbanexNewDlg &window = *console.window;
    const QRect before = window.geometry();
    // Measures from the window's actual size after the start, so the rows stay valid whatever that
    // size is. In a window of 900 x 600, (6, 400) would press at (894, 200).
    const QPoint press = fromBottomRight.isNull()
                             ? fromTopLeft
                             : QPoint(window.width() - fromBottomRight.x(), window.height() - fromBottomRight.y());

    sendMouse(&window, QEvent::MouseButtonPress, press);
    // The zone is chosen at the press and has to be read before the release, which sets it back to
    // None.
    QCOMPARE(int(ConsoleTestAccess(window).dragZone()), zone);
    sendMouse(&window, QEvent::MouseMove, press + step);
    sendMouse(&window, QEvent::MouseButtonRelease, press + step);
    QCOMPARE(int(ConsoleTestAccess(window).dragZone()), int(DragZone::None));

    // A change may come late from the window system, so it is waited for. In rows that expect no
    // change the first comparison already matches, and these lines then do not wait for a late
    // one.
    QTRY_COMPARE(window.size(), before.size() + sizeChange);
    QTRY_COMPARE(window.pos(), before.topLeft() + moved);
}

void TestMainWindow::resizingStopsAtTheMinimumSize()
{
    Console console;
    QVERIFY(console.start("COM01,2"));
    COrbanexNewDlg &window = *console.window;
    // Ten pixels from both edges lies in the corner zone, where width and height are dragged
    // together, so a single drag tests both minimums.
    const QPoint corner(window.width() - 10, window.height() - 10);

    sendMouse(&window, QEvent::MouseButtonPress, corner);
    QCOMPARE(int(ConsoleTestAccess(window).dragZone()), int(DragZone::Corner));
    // One large move, so the limit has to hold even when the requested size jumps far below it
    // instead of shrinking step by step.
    sendMouse(&window, QEvent::MouseMove, corner - QPoint(2000, 2000));
    sendMouse(&window, QEvent::MouseButtonRelease, corner - QPoint(2000, 2000));

    const QSize minimum(WindowGeometry::kMinimumWidth, WindowGeometry::kMinimumHeight);
    QTRY_COMPARE(window.size(), minimum);
    // The top band still holds the system buttons right of the "info" button.
    QVERIFY(ConsoleTestAccess(window).minimiseButton().x() > ConsoleTestAccess(window).infoButton().geometry().right());
}

void TestMainWindow::windowStateCycleFromAFreshStart()
{
    Console console;
    QVERIFY(console.start());
    COrbanexNewDlg &window = *console.window;
    QCOMPARE(ConsoleTestAccess(window).windowStateValue(), 1);
    QVERIFY(window.isMaximized());
    // Starting alone must not create the file; the first click on the maximise button does.
    QVERIFY(!QFile::exists(console.configPath()));

    // The states follow each other as 1, 2, 0, 1. The number after the comma in the file is the
    // state, and the port part stays COM01, although no file named a port at the start.
    const struct {
        int state;
        QByteArray file;
    } cycle[] = {{2, "COM01,2"}, {0, "COM01,0"}, {1, "COM01,1"}};
    for (const auto &expected : cycle) {
        QTest::mouseClick(&ConsoleTestAccess(window).maximiseButton(), Qt::LeftButton);
        QCOMPARE(ConsoleTestAccess(window).windowStateValue(), expected.state);
        QCOMPARE(console.configContent(), expected.file);
        // Only state 0 is held maximised by the window system. State 1 was maximised at the fresh
        // start above, but when reached through the cycle it is an ordinary window.
        QCOMPARE(window.isMaximized(), expected.state == 0);
    }
    // In state 1 the window fills the work area through its geometry, without the maximised flag.
    QTRY_COMPARE(window.geometry(), workArea(window));

    // A second pass into state 2 checks that the normal size comes back after the window has been
    // fitted to the work area.
    QTest::mouseClick(&ConsoleTestAccess(window).maximiseButton(), Qt::LeftButton);
    QCOMPARE(ConsoleTestAccess(window).windowStateValue(), 2);
    QTRY_COMPARE(window.size(), QSize(WindowGeometry::kNormalWidth, WindowGeometry::kNormalHeight));
    QVERIFY(console.dialogs.told.isEmpty());
}

// The limit is exclusive: at 5 pixels past the menu the client does not scroll, at 6 it does.
void TestMainWindow::wheelGoesToTheClientBeyondFivePixels_data()
{
    QTest::addColumn<int>("pastMenuEdge");
    QTest::addColumn<bool>("clientScrolls");
    QTest::newRow("6 pixels right of the menu") << 6 << true;
    QTest::newRow("5 pixels right of the menu") << 5 << false;
    QTest::newRow("over the client far right") << 400 << true;
}

void TestMainWindow::wheelGoesToTheClientBeyondFivePixels()
{
    QFETCH(int, pastMenuEdge);
    QFETCH(bool, clientScrolls);
    Console console;
    QVERIFY(console.start("COM01,2"));
    COrbanexNewDlg &window = *console.window;
    window.resize(900, 600);
    QTRY_COMPARE(window.width(), 900);

    const QRect menu = ConsoleTestAccess(window).menuRect();
    // x + width is the first column after the menu, 10 + 255 = 265, whereas QRect::right() would
    // give 264. The offsets in the rows count from here, so 6 lands on window column 271.
    const int menuEdgeOnScreen = window.mapToGlobal(QPoint(0, 0)).x() + menu.x() + menu.width();
    sendWheel(&window, menuEdgeOnScreen + pastMenuEdge, -120);
    const int scrolled = ConsoleTestAccess(window).clientWnd()->verticalBar().GetPos();
    QCOMPARE(scrolled > 0, clientScrolls);
    // The form moves up by exactly the scroll position. In the row that does not scroll, both
    // sides are 0.
    QCOMPARE(ConsoleTestAccess(window).clientWnd()->area().form().y(), -scrolled);
}

void TestMainWindow::closeRequestsAskFirst_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("answer");
    // Four ways of asking, each answered with No and with Yes, give eight rows.
    for (const char *request : {"Escape", "Enter", "window close", "menu close"}) {
        QTest::addRow("%s, No", request) << QString::fromLatin1(request) << false;
        QTest::addRow("%s, Yes", request) << QString::fromLatin1(request) << true;
    }
}

void TestMainWindow::closeRequestsAskFirst()
{
    QFETCH(QString, request);
    QFETCH(bool, answer);
    Console console;
    QVERIFY(console.start("COM01,2"));
    COrbanexNewDlg &window = *console.window;
    console.dialogs.answers = {answer};
    bool shownWhileAsked = false;
    // Runs while the question is being put. Looking at the window afterwards could not show
    // whether it had already been hidden before the user answered.
    console.dialogs.onBox = [&] { shownWhileAsked = window.isVisible(); };

    if (request == QLatin1String("Escape")) {
        QTest::keyClick(&window, Qt::Key_Escape);
    } else if (request == QLatin1String("Enter")) {
        QTest::keyClick(&window, Qt::Key_Return);
    } else if (request == QLatin1String("window close")) {
        window.close();
    } else {
        // The menu's request reaches the window through the event loop, so the question is waited
        // for; the other three requests have asked by the time their call returns.
        ConsoleTestAccess(window).menuWnd()->treeMenu().RequestClose();
        QTRY_COMPARE(console.dialogs.questions.size(), 1);
    }

    // Comparing the whole list also catches a question that is put twice for one request.
    QCOMPARE(console.dialogs.questionTexts(), QStringList{QStringLiteral("Do you want to close ORBANEX ?")});
    QCOMPARE(console.dialogs.questions.constFirst().parent, &window);
    QCOMPARE(console.dialogs.questions.constFirst().defaultAnswer, ConsoleDialogs::Default::No);
    QVERIFY(shownWhileAsked);
    QCOMPARE(ConsoleTestAccess(window).isClosed(), answer);
    QCOMPARE(window.isVisible(), !answer);
    // Holds for both answers: agreeing to close hides the window but leaves the session's port
    // open.
    QVERIFY(ConsoleTestAccess(window).session().isPortOpen());
}

void TestMainWindow::closeButtonClosesWithoutAsking()
{
    Console console;
    QVERIFY(console.start("COM01,2"));
    COrbanexNewDlg &window = *console.window;
    // Makes sure the close below happens with the reader thread running and not on an idle
    // session.
    QVERIFY(ConsoleTestAccess(window).session().isReaderRunning());

    QTest::mouseClick(&ConsoleTestAccess(window).closeButton(), Qt::LeftButton);
    QVERIFY(console.dialogs.questions.isEmpty());
    QVERIFY(ConsoleTestAccess(window).isClosed());
    QVERIFY(!window.isVisible());
}

void TestMainWindow::menuEdgeDragAppliesEveryFifthMove()
{
    Console console;
    QVERIFY(console.start("COM01,2"));
    COrbanexNewDlg &window = *console.window;
    window.resize(900, 600);
    QTRY_COMPARE(window.width(), 900);
    CMenuWnd *menu = ConsoleTestAccess(window).menuWnd();
    const QRect clientBefore = ConsoleTestAccess(window).clientWnd()->geometry();

    // Three pixels inside the menu's right edge, where a press starts a resize. The menu grows to
    // the right and its left edge stays put, so points relative to the menu remain valid during
    // the drag.
    const QPoint press(menu->width() - 3, 100);
    sendMouse(menu, QEvent::MouseButtonPress, press);
    QVERIFY(menu->isResizing());
    for (int move = 1; move <= 8; ++move)
        sendMouse(menu, QEvent::MouseMove, press + QPoint(2 * move, 0));
    sendMouse(menu, QEvent::MouseButtonRelease, press + QPoint(16, 0));
    QVERIFY(!menu->isResizing());

    // One step, at the fifth move, with the 10 pixels covered by then.
    QCOMPARE(menu->width(), 265);
    QCOMPARE(ConsoleTestAccess(window).menuRect(), QRect(10, 75, 265, 497));
    // Only the left edge gives way: x goes from 265 to 275 and the width from 620 to 610. Moves
    // six to eight and the release at 16 pixels add nothing.
    QCOMPARE(ConsoleTestAccess(window).clientWnd()->geometry(), clientBefore.adjusted(10, 0, 0, 0));

    // A new window size lays everything out afresh, and the menu returns to its width of 255; the
    // dragged width is not kept.
    window.resize(910, 600);
    QTRY_COMPARE(window.width(), 910);
    QCOMPARE(menu->width(), 255);
    QCOMPARE(ConsoleTestAccess(window).clientWnd()->x(), 265);
}

void TestMainWindow::restoreAfterMinimiseFitsTheWorkAreaAgain()
{
    Console console;
    QVERIFY(console.start("COM01,1"));
    COrbanexNewDlg &window = *console.window;
    QTRY_COMPARE(window.geometry(), workArea(window));

    QTest::mouseClick(&ConsoleTestAccess(window).minimiseButton(), Qt::LeftButton);
    QVERIFY(window.isMinimized());
    // Minimising leaves a mark that the next restore has to fit the window again. The restore
    // below must clear it, or later shows would be treated as restores too.
    QVERIFY(ConsoleTestAccess(window).restorePending());

    // The window system may bring the window back somewhere else.
    window.setGeometry(QRect(20, 20, 500, 400));
    window.showNormal();
    QVERIFY(!ConsoleTestAccess(window).restorePending());
    QTRY_COMPARE(window.geometry(), workArea(window));
}

void TestMainWindow::infoButtonShowsTheRelease()
{
    Console console;
    QVERIFY(console.start("COM01,2"));
    QTest::mouseClick(&ConsoleTestAccess(*console.window).infoButton(), Qt::LeftButton);
    // The button has to show exactly what InfoText() returns, so the checks on the text below
    // apply to the box as well.
    QCOMPARE(console.dialogs.toldTexts(), QStringList{COrbanexNewDlg::InfoText()});
    // The program's name and release, and where this system keeps the manual.
    const QString text = COrbanexNewDlg::InfoText();
    QVERIFY(text.startsWith(QStringLiteral("orbanex " SUITE_VERSION " (release R2.05a)\n\nWeb site ")));
    QVERIFY(text.contains(QStringLiteral("\n\nThe manual: man orbanex\nThe user guide: /")));
    QVERIFY(text.endsWith(QStringLiteral("/index.html")));
    QVERIFY(!text.contains(QStringLiteral("Windows")) && !text.contains(QStringLiteral(".exe")));
}

void TestMainWindow::idleWindowStopsPainting_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::newRow("normal size") << QByteArray("COM01,2");
    QTest::newRow("fitted to the work area") << QByteArray("COM01,1");
    QTest::newRow("maximised") << QByteArray("COM01,0");
}

void TestMainWindow::idleWindowStopsPainting()
{
    QFETCH(QByteArray, config);
    Console console;
    QVERIFY(console.start(config));
    testsupport::PaintCounter paints(*console.window);
    // Lets the paints caused by the start itself run out before counting begins.
    deliverPending(10);

    // Once settled, nothing the window paints may ask for another paint.
    paints.count = 0;
    console.window->update();
    deliverPending(50);
    // Exactly one: 0 would mean that the requested paint never came, and more than one that
    // painting leads to further paints, which would keep an idle window busy.
    QCOMPARE(paints.count, 1);
}

void TestMainWindow::startLeavesNoControlFocused()
{
    Console console;
    QVERIFY(console.start("COM01,2"));
    // Qt reports no focus widget until the window is active, so without this wait the checks below
    // could pass without having tested anything.
    QVERIFY(QTest::qWaitForWindowActive(console.window.get()));
    QWidget *focused = QApplication::focusWidget();
    QVERIFY2(!focused || focused == console.window.get(), qPrintable(focused->metaObject()->className()));
    QVERIFY(!ConsoleTestAccess(*console.window).comButton().hasFocus());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
