// On a real desktop every window the three programs open has its owner as transient parent and closing it leaves the
// focus where it was. Under X11 with a window manager each lies inside its owner's screen area and the console's
// drop-down list and popup menu open where they belong; under a Wayland compositor, which keeps places to itself, the
// console survives every state change, drag and popup and stays connected to the unit. In both the console's window
// menu opens by keys as a popup of the console and maximises it.
#include "logscope_ui/cmainframe.h"
#include "logscope_ui/fileprompts.h"
#include "mapforge_synth/SyntheticImages.h"
#include "mapforge_window/ImageFolderChooser.h"
#include "mapforge_window/MapforgeWindow.h"
#include "mapforge_window/SaveFileChooser.h"
#include "simunit/DemoScenario.h"
#include "simunit/PtyLine.h"
#include "simunit/SimulatedUnit.h"
#include "testing/ConsoleTestAccess.h"
#include "testing/MemoryPort.h"
#include "testing/MouseDrive.h"
#include "testing/ScriptedHotplugMonitor.h"
#include "testing/ScriptedPortDiscovery.h"
#include "testing/ServingEvents.h"
#include "widgets/CTransportTool.h"
#include "widgets/kirolistwnd.h"
#include "widgets/kiromessagebox.h"
#include "widgets/kirostringwnd.h"
#include "window/COrbanexNewDlg.h"
#include "window/ComSetting.h"
#include "window/DialogFileChooser.h"
#include "window/WindowGeometry.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

using namespace orbanex;

namespace {

// An X server tells where windows are; a Wayland compositor tells no client.
bool placesAreKnown()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

bool underWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Active where the platform reports activation, else shown (Qt's Wayland platform reports none).
bool waitForWindowShown(QWidget *window)
{
    return placesAreKnown() ? QTest::qWaitForWindowActive(window) : QTest::qWaitForWindowExposed(window);
}

// Where the X server shows a window: its own answer, not Qt's idea of it.
QRect onScreen(const QWidget *window)
{
    QProcess info;
    info.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window->winId())});
    if (!info.waitForFinished(5000))
        return {};
    const QString text = QString::fromLocal8Bit(info.readAllStandardOutput());
    const auto value = [&text](const char *label) {
        const QRegularExpression line(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(label)));
        return line.match(text).captured(1).toInt();
    };
    return {value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height")};
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QWidget *newWindow(const QWidgetList &before)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !before.contains(window) && !qobject_cast<QMenu *>(window))
            return window;
    }
    return nullptr;
}

QWidgetList shownWindows()
{
    QWidgetList shown;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            shown.append(window);
    }
    return shown;
}

void closeWindow(QWidget *window)
{
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->done(QDialog::Rejected);
    else
        window->close();
}

using Check = std::function<void(QWidget *)>;

// Opens a window with `open`, which may run it modally, and checks it once the window
// system has mapped it: `owner` as its transient parent, inside the screen area of
// `owner` where places are known, then `alsoCheck`. The window is closed again, and
// under X11 the focus must be back where it was.
void checkWindow(QWidget *owner, const char *what, const std::function<void()> &open, const Check &alsoCheck = {})
{
    const QWidgetList before = shownWindows();
    QWidget *const focused = QApplication::focusWidget();
    bool checked = false;
    QTimer::singleShot(0, owner, [&] {
        QWidget *shown = nullptr;
        QTRY_VERIFY2((shown = newWindow(before)) != nullptr, what);
        const auto close = qScopeGuard([shown] { closeWindow(shown); });
        QVERIFY2(QTest::qWaitForWindowExposed(shown), what);
        // The window system places a window over the one it belongs to, and keeps it there.
        QVERIFY2(shown->windowHandle()->transientParent() == owner->windowHandle(), what);
        if (placesAreKnown()) {
            const QRect area = owner->screen()->geometry();
            QTRY_VERIFY2(area.contains(onScreen(shown)),
                         qPrintable(QStringLiteral("%1 at %2").arg(QLatin1String(what), describe(onScreen(shown)))));
        }
        if (alsoCheck)
            alsoCheck(shown);
        checked = true;
    });
    open();
    QTRY_VERIFY2(checked, what);
    QTRY_VERIFY2(!newWindow(before), what);
    // Which window is active again is the compositor's choice under Wayland, and the
    // nested test compositor hands the keyboard back late or not at all.
    if (placesAreKnown())
        QTRY_VERIFY2(QApplication::focusWidget() == focused, what);
}

// The window's middle lies over its owner's middle.
void checkCentredOver(const QWidget *owner, QWidget *shown)
{
    if (!placesAreKnown())
        return;
    QTRY_VERIFY2((onScreen(shown).center() - onScreen(owner).center()).manhattanLength() <= 4,
                 qPrintable(describe(onScreen(shown)) + QStringLiteral(" over ") + describe(onScreen(owner))));
}

// What a console window in these tests has around it: no USB driver, no hot-plug, the
// real message boxes. Kept alive for as long as the window.
struct ConsoleSurroundings {
    orbanex::ScriptedPortDiscovery discovery;
    orbanex::ScriptedHotplugMonitor hotplug;
    MessageBoxDialogs dialogs;

    ConsoleSurroundings() { discovery.usbSerialDriverRegistered = false; }

    ConsoleContext context(std::unique_ptr<orbanex::SerialPort> port, const QString &config,
                           const QString &device = QString())
    {
        return ConsoleContext{std::move(port), discovery, hotplug, dialogs, orbanex::ConfigFile(config), device};
    }
};

// A port with no unit behind it that answers every read at once.
std::unique_ptr<orbanex::SerialPort> silentPort()
{
    auto port = std::make_unique<orbanex::MemoryPort>();
    port->setReadTimeout(std::chrono::milliseconds(5));
    return port;
}

// A console on a silent port whose configuration saved the normal size.
struct NormalSizeConsole {
    QTemporaryDir folder;
    ConsoleSurroundings around;
    std::unique_ptr<COrbanexNewDlg> window;

    // True once the window shows.
    bool start()
    {
        const QString config = folder.filePath(QStringLiteral("orbanex.cfg"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly) || file.write("COM01,2") != 7)
            return false;
        file.close();
        window = std::make_unique<COrbanexNewDlg>(around.context(silentPort(), config));
        window->Initialise();
        return QTest::qWaitForWindowExposed(window.get());
    }
};

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void consoleWindows();
    void consoleStatesDragsAndConnection();
    void consoleStartsInItsSavedNormalSize();
    void consoleWindowMenuByKeys();
    void logscopeWindows();
    void mapforgeWindows();
};

void TestDesktop::consoleWindows()
{
    QTemporaryDir folder;
    ConsoleSurroundings around;
    COrbanexNewDlg console(around.context(silentPort(), folder.filePath(QStringLiteral("orbanex.cfg"))));
    console.Initialise();
    QVERIFY(waitForWindowShown(&console));
    QVERIFY(!ConsoleTestAccess(console).comButton().hasFocus());

    checkWindow(
        &console, "COM setting window", [&] { ConsoleTestAccess(console).comButton().click(); },
        [&](QWidget *shown) {
            checkCentredOver(&console, shown);
            auto *setting = qobject_cast<CComSetting *>(shown);
            QVERIFY(setting);
            QComboBox *box = setting->portList();
            box->showPopup();
            QWidget *dropDown = box->view()->window();
            QVERIFY(QTest::qWaitForWindowExposed(dropDown));
            if (!placesAreKnown()) {
                // A compositor dismisses a popup menu that no real button press opened; opening
                // and closing it must still leave the program running.
                box->hidePopup();
                QTest::mousePress(setting, Qt::RightButton, {}, QPoint(60, 100));
                setting->popupMenu()->close();
                return;
            }
            const QRect boxOnScreen(onScreen(setting).topLeft() + box->mapTo(setting, QPoint(0, 0)), box->size());
            const QRect listOnScreen = onScreen(dropDown);
            QVERIFY2(console.screen()->geometry().contains(listOnScreen), qPrintable(describe(listOnScreen)));
            QVERIFY2(qAbs(listOnScreen.left() - boxOnScreen.left()) <= 4 && listOnScreen.top() >= boxOnScreen.top()
                         && listOnScreen.top() <= boxOnScreen.bottom() + 4,
                     qPrintable(describe(listOnScreen) + QStringLiteral(" for the box at ") + describe(boxOnScreen)));
            box->hidePopup();

            const QPoint clicked(60, 100);
            QTest::mousePress(setting, Qt::RightButton, {}, clicked);
            QMenu *menu = setting->popupMenu();
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            const QPoint expected = onScreen(setting).topLeft() + clicked;
            QTRY_VERIFY2((onScreen(menu).topLeft() - expected).manhattanLength() <= 4,
                         qPrintable(describe(onScreen(menu))));
            menu->close();
        });
    checkWindow(&console, "information box", [&] { ConsoleTestAccess(console).infoButton().click(); });
    checkWindow(&console, "close question", [&] { QTest::keyClick(&console, Qt::Key_Escape); });
    QVERIFY(!ConsoleTestAccess(console).isClosed());

    const auto centred = [&](QWidget *shown) { checkCentredOver(&console, shown); };
    CKiroListWnd list(&console, QStringLiteral("Pick a fault"));
    checkWindow(
        &console, "list window", [&] { list.DoModal(); }, centred);
    CKiroStringWnd text(&console, QStringLiteral("Add a note"));
    checkWindow(
        &console, "text window", [&] { text.DoModal(); }, centred);
    CKiroMessageBox notice(QStringLiteral("Simulated unit connected."), CKiroMessageBox::Notice, &console);
    checkWindow(
        &console, "message box", [&] { notice.DoModal(); }, centred);
    CTransportTool pad(&console);
    checkWindow(
        &console, "transport pad", [&] { pad.DoModal(); }, centred);
    DialogFileChooser files(&console, [](const QString &) {});
    checkWindow(&console, "open-file dialog", [&] {
        files.chooseFileToOpen({QStringLiteral("Maps (*.map)"), {}, {}});
    });
}

namespace {

// A left-button drag from `from` by `by`, through the widget's own handlers.
void drag(QWidget *widget, QPoint from, QPoint by)
{
    using testsupport::sendMouse;
    sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseMove, from + by / 2, Qt::NoButton, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseMove, from + by, Qt::NoButton, Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, from + by, Qt::LeftButton, Qt::NoButton);
}

QPoint gripOf(const QWidget &window)
{
    return {window.width() - 10, window.height() - 10};
}

} // namespace

// The compositor holds the window maximised at the start, so the grip and each state change must wait for it; a size
// set too early breaks the protocol, and the program and its line to the unit end with it. The headless compositor has
// no pointer to start a system move or resize with, so the drags run through the window's own handlers: where the
// system takes a drag over the window follows it, where it declines the window drags itself.
void TestDesktop::consoleStatesDragsAndConnection()
{
    if (!underWayland())
        QSKIP("the Wayland lane's case: an X11 window manager would take over drags that no button holds");
    using simunit::DemoScenario;
    using simunit::SimulatedUnit;
    QTemporaryDir folder;
    simunit::PtyLine line;
    QVERIFY(line.open());
    ConsoleSurroundings around;
    COrbanexNewDlg console(
        around.context(orbanex::makeTermiosPort(), folder.filePath(QStringLiteral("orbanex.cfg")), line.slavePath()));
    console.Initialise();
    QVERIFY(QTest::qWaitForWindowExposed(&console));
    QVERIFY(line.waitForConsole(10000));
    SimulatedUnit unit(line);
    const auto unitSays = [&unit] {
        return testsupport::runWhileServingEvents(
            [&unit] {
                for (int attempt = 0; attempt < 5; ++attempt) {
                    if (unit.hello(DemoScenario::kMaxReply) != SimulatedUnit::HelloResult::NoAnswer)
                        return unit.status().has_value();
                }
                return false;
            },
            std::chrono::seconds(30));
    };
    QVERIFY(unitSays());
    QTRY_VERIFY_WITH_TIMEOUT(ConsoleTestAccess(console).supervisor().connectedShown(), 10000);

    // Right after the start, maximised by the compositor.
    QTRY_VERIFY_WITH_TIMEOUT(console.windowHandle()->windowStates() & Qt::WindowMaximized, 10000);
    const QSize maximised = console.size();
    drag(&console, gripOf(console), QPoint(-40, -30));
    QCOMPARE(console.size(), maximised);

    // Fitted → normal → maximised → fitted → normal, by the button.
    struct Step {
        int state;
        bool maximised;
    };
    for (const Step step : {Step{WindowGeometry::NormalSize, false}, Step{WindowGeometry::Maximised, true},
                            Step{WindowGeometry::FittedToWorkArea, false}, Step{WindowGeometry::NormalSize, false}}) {
        QTest::mouseClick(&ConsoleTestAccess(console).maximiseButton(), Qt::LeftButton);
        QCOMPARE(ConsoleTestAccess(console).windowStateValue(), step.state);
        QTRY_COMPARE_WITH_TIMEOUT(bool(console.windowHandle()->windowStates() & Qt::WindowMaximized), step.maximised,
                                  10000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(console.size(), QSize(WindowGeometry::kNormalWidth, WindowGeometry::kNormalHeight),
                              10000);

    // In the normal state the grip and the edges resize, the band moves.
    const QSize normal = console.size();
    drag(&console, gripOf(console), QPoint(40, 30));
    drag(&console, QPoint(console.width() - 6, 200), QPoint(20, 0));
    drag(&console, QPoint(200, console.height() - 6), QPoint(0, 10));
    QTRY_COMPARE_WITH_TIMEOUT(console.size(), normal + QSize(60, 40), 10000);
    drag(&console, QPoint(200, 15), QPoint(25, 18));

    // Minimised and back.
    QTest::mouseClick(&ConsoleTestAccess(console).minimiseButton(), Qt::LeftButton);
    console.showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(&console));

    // A popup's band moves the popup.
    checkWindow(
        &console, "COM setting window dragged by its band", [&] { ConsoleTestAccess(console).comButton().click(); },
        [](QWidget *shown) { drag(shown, QPoint(40, 10), QPoint(30, 20)); });

    // The program is still there, and so is its line to the unit.
    QVERIFY(
        testsupport::runWhileServingEvents([&unit] { return unit.status().has_value(); }, std::chrono::seconds(30)));
    QVERIFY(ConsoleTestAccess(console).supervisor().connectedShown());
    QVERIFY(ConsoleTestAccess(console).IsPortOpen());
}

// A window asked for maximised and then for normal before the compositor configured it stays maximised; the saved
// state is the only one the window asks for at its start.
void TestDesktop::consoleStartsInItsSavedNormalSize()
{
    if (!underWayland())
        QSKIP("the Wayland lane's case");
    NormalSizeConsole started;
    QVERIFY(started.start());
    COrbanexNewDlg &console = *started.window;
    QCOMPARE(ConsoleTestAccess(console).windowStateValue(), int(WindowGeometry::NormalSize));
    QTRY_COMPARE_WITH_TIMEOUT(console.size(), QSize(WindowGeometry::kNormalWidth, WindowGeometry::kNormalHeight),
                              10000);
    QVERIFY(!(console.windowHandle()->windowStates() & Qt::WindowMaximized));
}

// The window menu a keyboard user sizes the console with opens on Shift+F10 as a popup of
// the console, on screen where places are known, and its entry maximises the window. (Alt+
// Space, a shortcut of the active window, is left to the offscreen tests: the nested
// compositor may not make the window active.)
void TestDesktop::consoleWindowMenuByKeys()
{
    NormalSizeConsole started;
    QVERIFY(started.start());
    COrbanexNewDlg &console = *started.window;

    QTest::keyClick(&console, Qt::Key_F10, Qt::ShiftModifier);
    QMenu &menu = ConsoleTestAccess(console).windowMenu();
    QTRY_VERIFY(menu.isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QCOMPARE(menu.windowHandle()->transientParent(), console.windowHandle());
    if (placesAreKnown())
        QTRY_VERIFY2(console.screen()->geometry().contains(onScreen(&menu)), qPrintable(describe(onScreen(&menu))));
    QTest::keyClick(&menu, Qt::Key_X);
    QTRY_VERIFY(!menu.isVisible());
    QCOMPARE(ConsoleTestAccess(console).windowStateValue(), int(WindowGeometry::Maximised));
    QTRY_VERIFY_WITH_TIMEOUT(console.windowHandle()->windowStates() & Qt::WindowMaximized, 10000);
}

void TestDesktop::logscopeWindows()
{
    if (underWayland())
        QSKIP("the Wayland lane checks the console");
    logscope::DialogFilePrompts prompts;
    logscope::CMainFrame frame(prompts);
    frame.showMaximized();
    QVERIFY(waitForWindowShown(&frame));
    const auto action = [&frame](const QString &text) {
        for (QAction *candidate : frame.findChildren<QAction *>()) {
            if (candidate->text() == text)
                return candidate;
        }
        return static_cast<QAction *>(nullptr);
    };
    for (const QString &text : {QStringLiteral("Open…"), QStringLiteral("Line options"),
                                QStringLiteral("Absolute values"), QStringLiteral("info…")}) {
        QAction *opens = action(text);
        QVERIFY2(opens, qPrintable(text));
        checkWindow(&frame, qPrintable(text), [opens] { opens->trigger(); });
    }
}

void TestDesktop::mapforgeWindows()
{
    if (underWayland())
        QSKIP("the Wayland lane checks the console");
    QTemporaryDir imageFolder;
    QCOMPARE(mapforge::SyntheticImages::writeSet(imageFolder.path()), QString());
    mapforge::DialogSaveFileChooser saveChooser;
    mapforge::DialogImageFolderChooser folderChooser;
    mapforge::MapforgeWindow window(saveChooser, folderChooser, imageFolder.path());
    window.show();
    QVERIFY(waitForWindowShown(&window));
    checkWindow(&window, "about box", [&] { window.showAbout(); });
    checkWindow(&window, "image folder dialog", [&] { window.chooseImageFolder(); });
    auto *maps = window.findChild<QListWidget *>(QStringLiteral("mapList"));
    QVERIFY(maps);
    maps->setCurrentRow(0);
    checkWindow(&window, "save dialog", [&] { window.generateMapFile(); });
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
