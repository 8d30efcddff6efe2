// The COM setting window: its layout, the port list whose index is the port number followed by the system's serial
// ports, OK writing only a changed port, Escape and close doing nothing, and the popup menu's trace item reported as
// the trace switch.
#include "supervision/ConfigFile.h"
#include "supervision/PortDiscovery.h"
#include "testing/MouseDrive.h"
#include "testing/ScriptedDialogs.h"
#include "widgets/kirobutton.h"
#include "widgets/kirodraw.h"
#include "widgets/kirostatic.h"
#include "widgets/kirosysbutton.h"
#include "window/ComSetting.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace orbanex;

namespace {

using testsupport::clickButton;
using testsupport::sendMouse;

// A file that cannot be opened gives "<missing>" instead of empty bytes, so a comparison tells an
// absent file from an empty one.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Creates the folder first, because the settings folder does not exist when a test begins. The
// function must return void for QVERIFY to work in it, and a failed check leaves only this
// function, not the calling test.
void writeFile(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

using Action = std::function<void(CComSetting &)>;

// Runs the window modally and does `action` once it is on screen. A window
// still open after the action is ended with -1, so a test never hangs.
int runModal(CComSetting &window, const Action &action)
{
    // The timer is set before DoModal blocks and fires inside its event loop. The action is copied
    // into the lambda, while the window is held by reference and is also the context object, so
    // the call is dropped if the window goes first.
    QTimer::singleShot(0, &window, [&window, action] {
        QTRY_VERIFY(window.isVisible());
        action(window);
        if (window.isVisible())
            window.done(-1);
    });
    // Returns what ended the window: kiro::IDOK or kiro::IDCANCEL if the action closed it, -1 if
    // it was still open afterwards. Tests read -1 as "the window refused to close".
    return window.DoModal();
}

// Picks a line of the list, or types text when `typed` is set, then confirms
// by the OK button or by Enter in the list.
void choose(CComSetting &window, int index, const QString &typed, bool byEnter)
{
    // The index is ignored once text is given, which is why rows with typed text carry -1 as their
    // pick.
    if (typed.isEmpty()) {
        window.portList()->setCurrentIndex(index);
    } else {
        // Without the selection the keys would be added to the port already shown: "7" typed after
        // "01" would read "017".
        window.portList()->lineEdit()->selectAll();
        QTest::keyClicks(window.portList()->lineEdit(), typed);
    }
    if (byEnter) {
        window.portList()->setFocus();
        QTest::keyClick(window.portList()->lineEdit(), Qt::Key_Return);
    } else {
        clickButton(window.okButton());
    }
}

} // namespace

// QFETCH and addColumn need the type registered as a metatype. The macro has to stand at global
// scope, outside the unnamed namespace that declares Action.
Q_DECLARE_METATYPE(Action)

class TestComSetting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init();
    void cleanup();

    void layoutFollowsTheTemplate();
    void listIndexIsThePortNumber();
    void openingSelectsTheConfiguredPort_data();
    void openingSelectsTheConfiguredPort();
    void okWritesOnlyAChangedPort_data();
    void okWritesOnlyAChangedPort();
    void systemPortsFollowTheNumbers_data();
    void systemPortsFollowTheNumbers();
    void openListShowsALongPortLineWhole();
    void closedBoxShowsTheDeviceFirst();
    void failedWriteKeepsTheWindowOpen();
    void escapeAndCloseLeaveThePortAsItWas_data();
    void escapeAndCloseLeaveThePortAsItWas();
    void rightClickOffersTheTraceSwitch_data();
    void rightClickOffersTheTraceSwitch();

private:
    // Held by pointer so that init() can build each object anew. The configuration file lies in
    // this folder, so the folder has to outlive the other two.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ConfigFile> m_config;
    std::unique_ptr<QWidget> m_owner;
    // Takes the place of real message boxes and records in `told` what the window would have said,
    // along with the parent window it was said over.
    ScriptedDialogs m_dialogs;
};

// Runs before each test function and again before each of its data rows, so no row sees a file or
// message left by another. The "orbanex" subfolder is only named here, not created, which gives
// the fresh-system row its missing file.
void TestComSetting::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_config = std::make_unique<ConfigFile>(m_dir->filePath(QStringLiteral("orbanex/orbanex.cfg")));
    m_owner = std::make_unique<QWidget>();
    m_dialogs = ScriptedDialogs();
}

// The windows under test are locals of the test functions and are gone by now, so nothing refers
// to the configuration any more. The folder goes last, since its destructor deletes the files in
// it.
void TestComSetting::cleanup()
{
    m_owner.reset();
    m_config.reset();
    m_dir.reset();
}

void TestComSetting::layoutFollowsTheTemplate()
{
    CComSetting window(m_owner.get(), *m_config, m_dialogs);
    // One dialog unit is 1.5 pixels across and 1.625 down here: 150 * 1.5 = 225 and 88 * 1.625 =
    // 143.
    QCOMPARE(window.size(), QSize(225, 143)); // 150 x 88 dialog units

    QCOMPARE(window.prompt()->geometry(), QRect(11, 41, 191, 26));
    QCOMPARE(window.prompt()->text(), QStringLiteral("Enter com number..."));
    QCOMPARE(window.prompt()->backColor(), QColor(25, 25, 25));
    QCOMPARE(window.prompt()->textColor(), QColor(200, 200, 200));

    const QRect box = window.portList()->geometry();
    QCOMPARE(box.topLeft(), QPoint(11, 60));
    QCOMPARE(box.width(), 204);

    // OK spans the list's width from 10 to 55 pixels below its bottom edge.
    const QRect ok = window.okButton()->geometry();
    QCOMPARE(ok.left(), box.left());
    QCOMPARE(ok.width(), box.width());
    // Top plus height is used because QRect::bottom() is one pixel less than that sum.
    QCOMPARE(ok.top(), box.top() + box.height() + 10);
    QCOMPARE(ok.height(), 45);
    // The list's height depends on the style and font, so this check limits it. OK ends at 60 +
    // height + 10 + 45 - 1, which must stay below 143 - 4 = 139, so the list may be at most 24
    // pixels high.
    QVERIFY2(ok.bottom() < window.height() - 4, "OK must end above the window's bottom frame");
    QCOMPARE(window.okButton()->text(), QStringLiteral("OK"));
    QCOMPARE(window.okButton()->styleFlags(), quint32(CKiroButton::NormalFace));
    QCOMPARE(window.okButton()->commandId(), kiro::IDOK);

    // A child widget counts as visible only once its window is shown, so the two title buttons
    // cannot be checked earlier.
    window.show();
    QVERIFY(window.closeButton() && window.closeButton()->isVisible());
    QVERIFY(window.minimiseButton() && window.minimiseButton()->isVisible());
}

void TestComSetting::listIndexIsThePortNumber()
{
    CComSetting window(m_owner.get(), *m_config, m_dialogs);
    QComboBox *list = window.portList();
    // "USB" at index 0 plus the numbers 1 to 50. The window relies on index and port number being
    // the same, so a line put in front of or between these would shift the ports.
    QCOMPARE(list->count(), 51);
    QCOMPARE(list->itemText(0), QStringLiteral("USB"));
    for (int port = 1; port <= 50; ++port)
        QCOMPARE(list->itemText(port), QString::asprintf("%02d", port));
    QVERIFY(list->isEditable());

    // The word is accepted in either letter case, and numbers may have a leading zero or blanks
    // around them.
    for (const auto &[text, port] : {std::pair{"USB", 0}, {"usb", 0}, {"7", 7}, {"07", 7}, {" 50 ", 50}})
        QCOMPARE(CComSetting::PortFromText(QString::fromLatin1(text)), std::optional<int>(port));
    // Port 0 can be named only by the word USB, so "0" and "00" are refused although USB has that
    // number. Signs and a COM prefix are refused too.
    for (const char *text : {"", "0", "00", "51", "-3", "+7", "COM7", "x"})
        QVERIFY2(!CComSetting::PortFromText(QString::fromLatin1(text)), text);
}

// Opening the window may write the file only when there is none; the other rows expect their bytes
// back unchanged, even where the port in them cannot be used.
void TestComSetting::openingSelectsTheConfiguredPort_data()
{
    QTest::addColumn<QByteArray>("fileBefore"); // empty: no file
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("fileAfter");

    QTest::newRow("fresh system writes the default") << QByteArray() << 1 << "01" << QByteArray("COM01,0");
    QTest::newRow("COM12,2") << QByteArray("COM12,2") << 12 << "12" << QByteArray("COM12,2");
    QTest::newRow("USB") << QByteArray("COM00,1") << 0 << "USB" << QByteArray("COM00,1");
    // With a one-digit port the two bytes after "COM" are "7,", and the leading number of those is
    // 7.
    QTest::newRow("six bytes COM7,1") << QByteArray("COM7,1") << 7 << "07" << QByteArray("COM7,1");
    // "x5" begins with no digit, so its leading number is 0, the USB line.
    QTest::newRow("port not a number is USB") << QByteArray("COMx5,0") << 0 << "USB" << QByteArray("COMx5,0");
    QTest::newRow("port beyond the list selects nothing") << QByteArray("COM99,0") << -1 << "" << QByteArray("COM99,0");
}

void TestComSetting::openingSelectsTheConfiguredPort()
{
    QFETCH(QByteArray, fileBefore);
    QFETCH(int, index);
    QFETCH(QString, shown);
    QFETCH(QByteArray, fileAfter);

    if (!fileBefore.isEmpty())
        writeFile(m_config->path(), fileBefore);

    CComSetting window(m_owner.get(), *m_config, m_dialogs);
    window.setWindowState(2); // the default file does not take the main window's state
    // -2 is neither a line nor the -1 of an empty selection, so an action that never ran cannot
    // pass for a result.
    int seenIndex = -2;
    QString seenText;
    // The action only reads. runModal then ends the window without OK, so a changed file can come
    // only from the opening itself.
    runModal(window, [&](CComSetting &w) {
        seenIndex = w.portList()->currentIndex();
        seenText = w.portList()->currentText();
    });
    QCOMPARE(seenIndex, index);
    QCOMPARE(seenText, shown);
    // The expected port is worked out from the bytes after "COM". For "COM99,0" it is 99 although
    // the list selects nothing: the configured port is kept and not replaced by a line that
    // exists.
    QCOMPARE(window.selection(),
             PortSetting::Com(fileBefore.isEmpty() ? 1 : ConfigFile::LeadingNumber(fileBefore.mid(3, 2))));
    QCOMPARE(contentsOf(m_config->path()), fileAfter);
    QVERIFY(m_dialogs.told.isEmpty());
}

// The digit after the comma is the window state, taken from the window when a changed port is
// written. A result of -1 marks the rows in which OK is refused.
void TestComSetting::okWritesOnlyAChangedPort_data()
{
    QTest::addColumn<QByteArray>("fileBefore");
    QTest::addColumn<int>("windowState");
    QTest::addColumn<int>("pick");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QByteArray>("fileAfter");

    QTest::newRow("USB chosen") << QByteArray("COM01,0") << 2 << 0 << "" << false << kiro::IDOK << true
                                << QByteArray("COM00,2");
    QTest::newRow("last port chosen by Enter")
        << QByteArray("COM05,1") << 0 << 50 << "" << true << kiro::IDOK << true << QByteArray("COM50,0");
    // Same port: the file keeps even the old window state.
    QTest::newRow("same port writes nothing")
        << QByteArray("COM01,0") << 2 << 1 << "" << false << kiro::IDOK << false << QByteArray("COM01,0");
    QTest::newRow("typed number") << QByteArray("COM01,0") << 1 << -1 << "7" << true << kiro::IDOK << true
                                  << QByteArray("COM07,1");
    QTest::newRow("typed usb") << QByteArray("COM03,0") << 0 << -1 << "usb" << false << kiro::IDOK << true
                               << QByteArray("COM00,0");
    // The state passed in is 0 but the file still ends in 2, which shows that typing the port
    // already in use writes nothing either.
    QTest::newRow("typed same port") << QByteArray("COM12,2") << 0 << -1 << "12" << false << kiro::IDOK << false
                                     << QByteArray("COM12,2");
    QTest::newRow("typed text naming no port")
        << QByteArray("COM03,0") << 0 << -1 << "COM9" << false << -1 << false << QByteArray("COM03,0");
    // One above the last number. It is refused like text that names no port, and the file keeps
    // port 3.
    QTest::newRow("typed port beyond the list")
        << QByteArray("COM03,0") << 0 << -1 << "51" << true << -1 << false << QByteArray("COM03,0");
}

void TestComSetting::okWritesOnlyAChangedPort()
{
    QFETCH(QByteArray, fileBefore);
    QFETCH(int, windowState);
    QFETCH(int, pick);
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(int, result);
    QFETCH(bool, changed);
    QFETCH(QByteArray, fileAfter);

    writeFile(m_config->path(), fileBefore);
    CComSetting window(m_owner.get(), *m_config, m_dialogs);
    window.setWindowState(windowState);
    // The comparison also proves that a refused port leaves the window open, since only then does
    // runModal supply the -1.
    QCOMPARE(runModal(window, [&](CComSetting &w) { choose(w, pick, typed, byEnter); }), result);
    QCOMPARE(window.changed(), changed);
    QCOMPARE(contentsOf(m_config->path()), fileAfter);
    if (result == kiro::IDOK) {
        QVERIFY(m_dialogs.told.isEmpty());
    } else {
        // Over the COM setting window, which stays open for another try.
        QCOMPARE(m_dialogs.toldTexts(), QStringList{ComSettingText::kBadPort});
        QCOMPARE(m_dialogs.told.constFirst().parent, &window);
    }
}

void TestComSetting::systemPortsFollowTheNumbers_data()
{
    QTest::addColumn<QByteArray>("fileBefore");
    QTest::addColumn<QString>("deviceInUse");
    QTest::addColumn<QString>("addedLine"); // a device the system does not list, added by its path
    QTest::addColumn<QString>("shown");     // the line chosen when the window opens
    QTest::addColumn<QString>("picked");    // a line picked, or text typed when it is no line
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("fileAfter");

    const QString usbSerial = QStringLiteral("/dev/ttyUSB0 \u2014 FT232R USB UART");
    const QString com1 = QStringLiteral("01: /dev/ttyS0 \u2014 16550A");
    // The file gets the device path alone, without dash and description, followed by the window
    // state 1 that the test sets: "/dev/ttyUSB0,1".
    QTest::newRow("listed port picked") << QByteArray("COM01,0") << QString() << QString() << com1 << usbSerial
                                        << kiro::IDOK << QByteArray("/dev/ttyUSB0,1");
    QTest::newRow("listed port typed by its device") << QByteArray("COM01,0") << QString() << QString() << com1
                                                     << "/dev/rfcomm0" << kiro::IDOK << QByteArray("/dev/rfcomm0,1");
    // The line shows a device, but it is one of the numbered lines, so it is saved as "COM01" and
    // not as "/dev/ttyS0".
    QTest::newRow("present numbered port picked") << QByteArray("/dev/ttyUSB0,2") << QString() << QString() << usbSerial
                                                  << com1 << kiro::IDOK << QByteArray("COM01,1");
    QTest::newRow("number again after a device") << QByteArray("/dev/ttyUSB0,2") << QString() << QString() << usbSerial
                                                 << "05" << kiro::IDOK << QByteArray("COM05,1");
    // An unplugged adapter still shows as the choice, by its path.
    QTest::newRow("configured device not present") << QByteArray("/dev/ttyUSB7,2") << QString() << "/dev/ttyUSB7"
                                                   << "/dev/ttyUSB7"
                                                   << "/dev/ttyUSB7" << kiro::IDOK << QByteArray("/dev/ttyUSB7,2");
    // Run with --device: that device is the choice, and OK without a change writes nothing.
    QTest::newRow("device in use") << QByteArray("COM01,0") << QStringLiteral("/dev/pts/4") << "/dev/pts/4"
                                   << "/dev/pts/4"
                                   << "/dev/pts/4" << kiro::IDOK << QByteArray("COM01,0");
    // The file already says COM01, but the port in use is the --device one, so choosing 01 is a
    // change. It is written, which shows in the state going from 0 to 1. "01" is no whole line of
    // the list here, so it is typed.
    QTest::newRow("device in use, a number typed")
        << QByteArray("COM01,0") << QStringLiteral("/dev/pts/4") << "/dev/pts/4"
        << "/dev/pts/4"
        << "01" << kiro::IDOK << QByteArray("COM01,1");
    // A path is accepted only if it belongs to a port in the list. Other text is answered with the
    // bad-port message, and the file stays as it was.
    QTest::newRow("typed path of no listed port") << QByteArray("COM03,0") << QString() << QString() << "03"
                                                  << "/etc/passwd" << -1 << QByteArray("COM03,0");
}

// After "USB" and "01" to "50" come the system's serial ports by device and description;
// a port the numbers reach (COM 1 is /dev/ttyS0) is not listed twice, its number shows
// that it is there.
void TestComSetting::systemPortsFollowTheNumbers()
{
    QFETCH(QByteArray, fileBefore);
    QFETCH(QString, deviceInUse);
    QFETCH(QString, addedLine);
    QFETCH(QString, shown);
    QFETCH(QString, picked);
    QFETCH(int, result);
    QFETCH(QByteArray, fileAfter);

    // Fills in only the path and the description, the two parts from which the list lines are
    // made.
    const auto port = [](const char *device, const char *description) {
        SerialPortEntry entry;
        entry.systemLocation = QString::fromLatin1(device);
        entry.description = QString::fromLatin1(description);
        return entry;
    };
    writeFile(m_config->path(), fileBefore);
    CComSetting window(m_owner.get(), *m_config, m_dialogs);
    window.setWindowState(1);
    // The four ports cover one case each: one that number 1 already reaches, one with a
    // description, one without, and one whose description has a line break that must become a
    // blank to keep the entry on one line.
    window.setSystemPorts({port("/dev/ttyS0", "16550A"), port("/dev/ttyUSB0", "FT232R USB UART"),
                           port("/dev/rfcomm0", ""), port("/dev/ttyACM0", "ORBANEX diagnostic\ntool")});
    window.setDeviceInUse(deviceInUse);
    QStringList lines;
    QStringList numbers;
    QString shownAtOpening;
    const int ended = runModal(window, [&](CComSetting &w) {
        for (int line = 1; line <= 50; ++line)
            numbers << w.portList()->itemText(line);
        for (int line = 51; line < w.portList()->count(); ++line)
            lines << w.portList()->itemText(line);
        shownAtOpening = w.portList()->currentText();
        // findText gives -1 when no line equals the text exactly, and choose() then types it
        // instead of picking a line.
        const int index = w.portList()->findText(picked);
        choose(w, index, index < 0 ? picked : QString(), false);
    });
    // The listed ports keep the order in which they were given. A device without a description
    // shows its path alone, with no dash, and a device the system does not list comes after them.
    QStringList expected{QStringLiteral("/dev/ttyUSB0 \u2014 FT232R USB UART"), QStringLiteral("/dev/rfcomm0"),
                         QStringLiteral("/dev/ttyACM0 \u2014 ORBANEX diagnostic tool")};
    if (!addedLine.isEmpty())
        expected << addedLine;
    QCOMPARE(lines, expected);
    QStringList expectedNumbers{QStringLiteral("01: /dev/ttyS0 \u2014 16550A")};
    for (int number = 2; number <= 50; ++number)
        expectedNumbers << QString::asprintf("%02d", number);
    QCOMPARE(numbers, expectedNumbers);
    QCOMPARE(shownAtOpening, shown);
    QCOMPARE(ended, result);
    QCOMPARE(contentsOf(m_config->path()), fileAfter);
    QCOMPARE(m_dialogs.toldTexts(), result == kiro::IDOK ? QStringList() : QStringList{ComSettingText::kBadPort});
}

// The box is narrower than a port with a long description; the open list is not, so the
// line can be read whole there.
void TestComSetting::openListShowsALongPortLineWhole()
{
    SerialPortEntry adapter;
    adapter.systemLocation = QStringLiteral("/dev/serial/by-id/usb-diagnostic-unit-0123456789-if00-port0");
    adapter.description = QStringLiteral("Diagnostic interface, second generation");
    CComSetting window(m_owner.get(), *m_config, m_dialogs);
    window.setSystemPorts({adapter});
    QStringList cut;
    runModal(window, [&](CComSetting &w) {
        QComboBox &box = *w.portList();
        const QString line = box.itemText(box.count() - 1);
        const int lineWidth = box.view()->fontMetrics().horizontalAdvance(line);
        // Makes sure that the line really is too long for the box, or the test would prove
        // nothing. A check that fails in here leaves only the action, and runModal still ends the
        // window.
        QVERIFY(box.width() < lineWidth);
        box.setCurrentIndex(box.count() - 1);
        box.showPopup();
        QTRY_VERIFY(box.view()->isVisible());
        // The viewport is measured, not the whole view, because frame and scroll bar take room
        // that the text cannot use.
        if (box.view()->viewport()->width() < lineWidth)
            cut << line;
        box.hidePopup();
    });
    // The line is collected inside the action and compared out here, so a failure prints the text
    // that was cut off.
    QCOMPARE(cut, QStringList());
}

// The closed box is narrower than a long line: it shows the line from its start, the
// device, whether the line was chosen at opening or picked from the list.
void TestComSetting::closedBoxShowsTheDeviceFirst()
{
    SerialPortEntry adapter;
    adapter.systemLocation = QStringLiteral("/dev/ttyUSB0");
    adapter.description = QStringLiteral("USB to serial adapter, Extended Temperature Range Rev C");
    writeFile(m_config->path(), "/dev/ttyUSB0,0");
    CComSetting window(m_owner.get(), *m_config, m_dialogs);
    window.setSystemPorts({adapter});
    QList<int> shownFrom;
    QString line;
    runModal(window, [&](CComSetting &w) {
        QComboBox &box = *w.portList();
        line = box.currentText();
        // A line edit scrolls to keep its cursor in view. With the cursor at the end of a long
        // line the box would show the tail of the description, so position 0 is what keeps the
        // device visible.
        shownFrom << box.lineEdit()->cursorPosition();
        // Another line is chosen first, because setting the index that is already current would
        // change nothing and leave the second reading untested.
        box.setCurrentIndex(3);
        box.setCurrentIndex(box.count() - 1);
        shownFrom << box.lineEdit()->cursorPosition();
        clickButton(w.okButton());
    });
    QVERIFY2(line.startsWith(adapter.systemLocation), qPrintable(line));
    // As a precondition the text has to be wider than the box, otherwise it would be shown whole
    // wherever the cursor stood.
    QVERIFY(window.portList()->width() < window.portList()->fontMetrics().horizontalAdvance(line));
    QCOMPARE(shownFrom, (QList<int>{0, 0}));
}

void TestComSetting::failedWriteKeepsTheWindowOpen()
{
    writeFile(m_config->path(), "COM04,1");
    CComSetting window(m_owner.get(), *m_config, m_dialogs);
    window.setWindowState(1);
    bool openAfterOk = false;
    const int result = runModal(window, [&](CComSetting &w) {
        // The settings folder turns into a plain file, so nothing can be written there.
        const QString folder = QFileInfo(m_config->path()).absolutePath();
        // Removing the folder and putting a plain file of the same name in its place makes the
        // write fail through the file system itself, without relying on access rights that a
        // privileged user could pass over.
        QVERIFY(QDir(folder).removeRecursively());
        writeFile(folder, "in the way");
        // Port 9 differs from the configured 4, so OK has to attempt the write; the same port
        // would close the window without touching the file.
        w.portList()->setCurrentIndex(9);
        clickButton(w.okButton());
        // Read before the action returns, since runModal closes a window that is still open and
        // the state would be lost.
        openAfterOk = w.isVisible();
    });
    QVERIFY(openAfterOk);
    QCOMPARE(result, -1);
    QVERIFY(!window.changed());
    // The selection goes back to, or stays at, the port in the file, so the caller does not go on
    // with a port that was never saved.
    QCOMPARE(window.selection(), PortSetting::Com(4));
    QCOMPARE(m_dialogs.told.size(), 1);
    const QString told = m_dialogs.told.constFirst().text;
    // The message has to name the file that could not be written, with the platform's own
    // separators.
    QVERIFY2(told.contains(QDir::toNativeSeparators(m_config->path())), qPrintable(told));
}

// The column holds functions, so each row brings its own way of leaving the window and the test
// body stays the same.
void TestComSetting::escapeAndCloseLeaveThePortAsItWas_data()
{
    QTest::addColumn<Action>("attempt");
    QTest::newRow("Escape") << Action([](CComSetting &w) { QTest::keyClick(&w, Qt::Key_Escape); });
    // Here the key goes to the edit field inside the list, which must not keep it from ending the
    // window.
    QTest::newRow("Escape in the list") << Action(
        [](CComSetting &w) { QTest::keyClick(w.portList()->lineEdit(), Qt::Key_Escape); });
    QTest::newRow("close button") << Action([](CComSetting &w) { clickButton(w.closeButton()); });
    QTest::newRow("window system's close request") << Action([](CComSetting &w) { w.close(); });
}

// The window closes, as the user meant, and a port picked in it is not written.
void TestComSetting::escapeAndCloseLeaveThePortAsItWas()
{
    QFETCH(Action, attempt);
    writeFile(m_config->path(), "COM02,0");
    CComSetting window(m_owner.get(), *m_config, m_dialogs);
    QSignalSpy traceSwitches(&window, &CComSetting::traceSwitchChosen);
    const int result = runModal(window, [&](CComSetting &w) {
        // Picks USB before leaving, so that there is an unsaved change. If one of these ways out
        // acted like OK, the file would no longer read "COM02,0".
        w.portList()->setCurrentIndex(0);
        attempt(w);
    });
    // IDCANCEL shows that the attempt itself closed the window; -1 would mean that runModal had to
    // do it.
    QCOMPARE(result, kiro::IDCANCEL);
    QVERIFY(!window.isVisible());
    QVERIFY(!window.changed());
    QCOMPARE(contentsOf(m_config->path()), QByteArray("COM02,0"));
    QCOMPARE(traceSwitches.size(), 0);
    QVERIFY(m_dialogs.told.isEmpty());
}

void TestComSetting::rightClickOffersTheTraceSwitch_data()
{
    QTest::addColumn<bool>("traceShown");
    QTest::newRow("trace off") << false;
    QTest::newRow("trace on") << true;
}

void TestComSetting::rightClickOffersTheTraceSwitch()
{
    QFETCH(bool, traceShown);
    CComSetting window(m_owner.get(), *m_config, m_dialogs);
    QSignalSpy traceSwitches(&window, &CComSetting::traceSwitchChosen);
    window.setTraceShown(traceShown);
    QPoint menuAt(-1, -1);
    QPoint clickedAt;
    QStringList items;
    bool checkable = false;
    // These start as the opposite of the expected value, so the comparisons fail if the action
    // stops before reading the menu.
    bool checked = !traceShown;
    bool checkAfterTrigger = !traceShown;
    runModal(window, [&](CComSetting &w) {
        // Only the press is sent, without a release, so the menu has to open on the press.
        sendMouse(&w, QEvent::MouseButtonPress, QPoint(100, 120), Qt::RightButton, Qt::RightButton);
        QTRY_VERIFY(w.popupMenu()->isVisible());
        // The menu's corner is compared in screen coordinates, and the clicked point is therefore
        // mapped from window to screen.
        menuAt = w.popupMenu()->geometry().topLeft();
        clickedAt = w.mapToGlobal(QPoint(100, 120));
        for (const QAction *action : w.popupMenu()->actions())
            items.append(action->text());
        checkable = w.traceAction()->isCheckable();
        checked = w.traceAction()->isChecked();
        // Triggering a checkable action flips its check mark. The window has to put it back,
        // because the mark shows the trace state given by setTraceShown and the click is only a
        // request, reported by the signal.
        w.traceAction()->trigger();
        checkAfterTrigger = w.traceAction()->isChecked();
        // The popup has to be gone before runModal ends the window behind it.
        w.popupMenu()->close();
    });
    QCOMPARE(menuAt, clickedAt);
    QCOMPARE(items, QStringList{QStringLiteral("Verbose debug output")});
    QVERIFY(checkable);
    QCOMPARE(checked, traceShown);
    QCOMPARE(checkAfterTrigger, traceShown);
    // Exactly one report: putting the check mark back must not count as a second choice.
    QCOMPARE(traceSwitches.size(), 1);
}

// Supplies main() with an application object, which the widgets need, and runs the slots; the moc
// include below serves the Q_OBJECT class declared in this source file.
QTEST_MAIN(TestComSetting)
#include "tst_comsetting.moc"
