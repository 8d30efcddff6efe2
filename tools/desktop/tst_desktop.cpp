// Under a real X server with a window manager, every window the three programs open lies inside its owner's screen
// area, the console's drop-down list and popup menu open where they belong, and closing a window leaves the focus where
// it was.
#include "logscope_ui/cmainframe.h"
#include "logscope_ui/fileprompts.h"
#include "mapforge_synth/SyntheticImages.h"
#include "mapforge_window/ImageFolderChooser.h"
#include "mapforge_window/MapforgeWindow.h"
#include "mapforge_window/SaveFileChooser.h"
#include "testing/ConsoleTestAccess.h"
#include "testing/MemoryPort.h"
#include "testing/ScriptedHotplugMonitor.h"
#include "testing/ScriptedPortDiscovery.h"
#include "widgets/CTransportTool.h"
#include "widgets/kirolistwnd.h"
#include "widgets/kiromessagebox.h"
#include "widgets/kirostringwnd.h"
#include "window/COrbanexNewDlg.h"
#include "window/ComSetting.h"
#include "window/DialogFileChooser.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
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

#include <functional>

namespace {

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
// manager has mapped it: inside the screen area of `owner`, then `alsoCheck`. The window
// is closed again, and the focus must be back where it was.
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
        const QRect area = owner->screen()->geometry();
        QTRY_VERIFY2(area.contains(onScreen(shown)),
                     qPrintable(QStringLiteral("%1 at %2").arg(QLatin1String(what), describe(onScreen(shown)))));
        if (alsoCheck)
            alsoCheck(shown);
        checked = true;
    });
    open();
    QTRY_VERIFY2(checked, what);
    QTRY_VERIFY2(!newWindow(before), what);
    QTRY_VERIFY2(QApplication::focusWidget() == focused, what);
}

// The window's middle lies over its owner's middle.
void checkCentredOver(const QWidget *owner, QWidget *shown)
{
    QTRY_VERIFY2((onScreen(shown).center() - onScreen(owner).center()).manhattanLength() <= 4,
                 qPrintable(describe(onScreen(shown)) + QStringLiteral(" over ") + describe(onScreen(owner))));
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void consoleWindows();
    void logscopeWindows();
    void mapforgeWindows();
};

void TestDesktop::consoleWindows()
{
    QTemporaryDir folder;
    orbanex::ScriptedPortDiscovery discovery;
    discovery.usbSerialDriverRegistered = false;
    orbanex::ScriptedHotplugMonitor hotplug;
    MessageBoxDialogs dialogs;
    auto port = std::make_unique<orbanex::MemoryPort>();
    port->setReadTimeout(std::chrono::milliseconds(5));
    COrbanexNewDlg console(ConsoleContext{std::move(port), discovery, hotplug, dialogs,
                                          orbanex::ConfigFile(folder.filePath(QStringLiteral("orbanex.cfg"))),
                                          QString()});
    console.Initialise();
    QVERIFY(QTest::qWaitForWindowActive(&console));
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

void TestDesktop::logscopeWindows()
{
    logscope::DialogFilePrompts prompts;
    logscope::CMainFrame frame(prompts);
    frame.showMaximized();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    const auto action = [&frame](const QString &text) {
        for (QAction *candidate : frame.findChildren<QAction *>()) {
            if (candidate->text() == text)
                return candidate;
        }
        return static_cast<QAction *>(nullptr);
    };
    for (const QString &text : {QStringLiteral("Open"), QStringLiteral("Line options"),
                                QStringLiteral("Absolute values"), QStringLiteral("info")}) {
        QAction *opens = action(text);
        QVERIFY2(opens, qPrintable(text));
        checkWindow(&frame, qPrintable(text), [opens] { opens->trigger(); });
    }
}

void TestDesktop::mapforgeWindows()
{
    QTemporaryDir imageFolder;
    QCOMPARE(mapforge::SyntheticImages::writeSet(imageFolder.path()), QString());
    mapforge::DialogSaveFileChooser saveChooser;
    mapforge::DialogImageFolderChooser folderChooser;
    mapforge::MapforgeWindow window(saveChooser, folderChooser, imageFolder.path());
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    checkWindow(&window, "about box", [&] { window.showAbout(); });
    checkWindow(&window, "image folder dialog", [&] { window.chooseImageFolder(); });
    auto *maps = window.findChild<QListWidget *>(QStringLiteral("mapList"));
    QVERIFY(maps);
    maps->setCurrentRow(0);
    checkWindow(&window, "save dialog", [&] { window.generateMapFile(); });
}

QTEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
