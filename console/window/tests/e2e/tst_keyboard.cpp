// The console by keyboard alone, on the real window with the simulated unit on a pseudo-terminal: Enter and Space act
// on the focused control of a page, Enter with nothing of the page focused asks to close with No as the default, and
// Tab then Return answers the unit's question with the focused button.
#include "ConsoleRig.h"
#include "widgets/kirobutton.h"
#include "widgets/kiromenu.h"
#include "widgets/kiromessagebox.h"
#include "window/CClientWnd.h"
#include "window/CMenuWnd.h"
#include "window/COrbanexNewDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <functional>

using namespace orbanex;

using namespace orbanex::e2e;
using namespace simunit;

namespace {

using KeyBytes = std::array<quint8, 3>;
constexpr KeyBytes kNoKey{0xFF, 0xFF, 0xFF};

// Page 5, in the order the keys reach its controls: a text field, a key button
// without an icon, a list and a key button with an icon.
enum PageControl { TextField, PlainKey, List, IconKey };

MenuDescription keyboardMenu()
{
    MenuDescription menu;
    menu.item("Fault memory", 5, 2).item("About", 6, 3);
    menu.page(5)
        .editField(1, {2, 2, 40, 8})
        .keyButton(2, {2, 10, 30, 20}, "START", 0x010203)
        .listBox(3, {2, 22, 60, 50})
        .keyButton(4, {62, 22, 90, 50}, "CLEAR", 0x0A0B0C, 1);
    menu.page(6).label(1, {2, 2, 40, 8}, "ABOUT");
    return menu;
}

// The console started as the active window, as a user's is.
bool startActive(ConsoleRig &rig, ConsoleDialogs &answers)
{
    if (!rig.start(answers))
        return false;
    rig.window->activateWindow();
    return QTest::qWaitForWindowActive(rig.window.get());
}

// The unit connects, uploads its menu and shows page 5.
bool showKeyboardPage(ConsoleRig &rig)
{
    return rig.connectAndUpload() && rig.unitDo([](SimulatedUnit &sim) { return sim.showPage(5); })
           && QTest::qWaitFor([&rig] { return rig.control(IconKey) != nullptr; }, kAnswerTimeoutMs);
}

// A key pressed and released where a user's key goes: to the widget with the focus.
void typeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key, modifiers);
}

// Presses Tab until `target` has the focus; fails if Tab goes round without reaching it.
void tabTo(QWidget *target)
{
    QVERIFY(target);
    for (int presses = 0; presses < 60 && !target->hasFocus(); ++presses)
        typeKey(Qt::Key_Tab);
    QVERIFY2(target->hasFocus(), qPrintable(target->metaObject()->className()));
}

} // namespace

Q_DECLARE_METATYPE(KeyBytes)

class TestKeyboard : public QObject {
    Q_OBJECT

    MessageBoxDialogs m_realBoxes; // the real message boxes, for a test that answers them by key
    std::unique_ptr<ConsoleRig> m_rig;

    ConsoleTestAccess console() const { return ConsoleTestAccess(*m_rig->window); }

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { m_rig = std::make_unique<ConsoleRig>(keyboardMenu()); }
    void cleanup() { m_rig.reset(); }

    // Enter, Space and Escape with the focus on each kind of place: what reaches the
    // unit, and whether the close question comes.
    void keysActOnTheFocusedControl_data()
    {
        QTest::addColumn<int>("focus"); // a PageControl, or -1 for the window itself
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<KeyBytes>("keyBytes");
        QTest::addColumn<bool>("asks");

        const KeyBytes start{1, 2, 3};
        const KeyBytes clear{0x0A, 0x0B, 0x0C};
        QTest::newRow("Return in the text field") << int(TextField) << Qt::Key_Return << false << kNoKey << false;
        QTest::newRow("keypad Enter in the text field") << int(TextField) << Qt::Key_Enter << true << kNoKey << false;
        QTest::newRow("Return in the list") << int(List) << Qt::Key_Return << false << kNoKey << false;
        QTest::newRow("Return on the key") << int(PlainKey) << Qt::Key_Return << false << start << false;
        QTest::newRow("keypad Enter on the key") << int(PlainKey) << Qt::Key_Enter << true << start << false;
        QTest::newRow("Space on the key") << int(PlainKey) << Qt::Key_Space << false << start << false;
        QTest::newRow("Space on the key with an icon") << int(IconKey) << Qt::Key_Space << false << clear << false;
        QTest::newRow("Return on the key with an icon") << int(IconKey) << Qt::Key_Return << false << clear << false;
        QTest::newRow("Return with nothing focused") << -1 << Qt::Key_Return << false << kNoKey << true;
        QTest::newRow("Escape with nothing focused") << -1 << Qt::Key_Escape << false << kNoKey << true;
        QTest::newRow("Escape in the text field") << int(TextField) << Qt::Key_Escape << false << kNoKey << true;
    }
    void keysActOnTheFocusedControl()
    {
        QFETCH(int, focus);
        QFETCH(Qt::Key, key);
        QFETCH(bool, keypad);
        QFETCH(KeyBytes, keyBytes);
        QFETCH(bool, asks);

        ConsoleRig &rig = *m_rig;
        QVERIFY2(startActive(rig, rig.dialogs), qPrintable(rig.line.errorText()));
        QVERIFY(showKeyboardPage(rig));
        QVERIFY(rig.window->hasFocus());
        // The list has a line selected, which a key press reports as a click's does.
        auto *list = qobject_cast<QListWidget *>(rig.control(List));
        QVERIFY(rig.unitDo([](SimulatedUnit &unit) { return unit.sendList(3, {"P0100", "P0200"}); }));
        QTRY_COMPARE(list->count(), 2);
        list->setCurrentRow(1);
        if (focus == TextField) {
            tabTo(rig.control(TextField));
            QTest::keyClicks(rig.control(TextField), "p0101");
        } else if (focus >= 0) {
            tabTo(rig.control(focus));
        }

        typeKey(key, keypad ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(rig.dialogs.questions.size(), asks ? 1 : 0);
        QVERIFY(rig.window->isVisible());
        QVERIFY(console().IsPortOpen());
        const auto status = rig.status();
        QVERIFY(status);
        QCOMPARE(status->keyBytes, keyBytes);
        if (keyBytes != kNoKey) {
            QCOMPARE(status->choice, quint8(2));
            QCOMPARE(status->replyText, QByteArray("P0200"));
            QVERIFY(console().services().busy());
        }
        if (focus == TextField) {
            // The field keeps what was typed, for the unit to read back.
            const auto readBack = rig.unitDo([](SimulatedUnit &unit) { return unit.readBack(1, 1); });
            QCOMPARE(readBack, std::optional<QByteArray>("P0101^"));
        }
    }

    // A menu entry opens its page by key as by a click.
    void menuItemsOpenByKey_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Space") << Qt::Key_Space;
        QTest::newRow("Return") << Qt::Key_Return;
    }
    void menuItemsOpenByKey()
    {
        QFETCH(Qt::Key, key);
        ConsoleRig &rig = *m_rig;
        QVERIFY2(startActive(rig, rig.dialogs), qPrintable(rig.line.errorText()));
        QVERIFY(showKeyboardPage(rig));

        tabTo(console().menuWnd()->treeMenu().button(2));
        typeKey(key);
        QTRY_COMPARE(console().services().currentPageId(), 6u);
        QVERIFY(rig.dialogs.questions.isEmpty());
    }

    // The real close question: No has the focus, so a second Enter keeps the program
    // and its line to the unit; only a deliberate Yes closes.
    void closeQuestionDefaultsToNo_data()
    {
        QTest::addColumn<Qt::Key>("opening");
        QTest::addColumn<QList<Qt::Key>>("answer");
        QTest::addColumn<bool>("closes");

        QTest::newRow("Return, Return") << Qt::Key_Return << QList<Qt::Key>{Qt::Key_Return} << false;
        QTest::newRow("Escape, Return") << Qt::Key_Escape << QList<Qt::Key>{Qt::Key_Return} << false;
        QTest::newRow("Return, Space") << Qt::Key_Return << QList<Qt::Key>{Qt::Key_Space} << false;
        QTest::newRow("Return, Tab to Yes, Return")
            << Qt::Key_Return << QList<Qt::Key>{Qt::Key_Tab, Qt::Key_Return} << true;
    }
    void closeQuestionDefaultsToNo()
    {
        QFETCH(Qt::Key, opening);
        QFETCH(QList<Qt::Key>, answer);
        QFETCH(bool, closes);

        ConsoleRig &rig = *m_rig;
        QVERIFY2(startActive(rig, m_realBoxes), qPrintable(rig.line.errorText()));
        QVERIFY(showKeyboardPage(rig));
        QVERIFY(rig.window->hasFocus());

        QPointer<QMessageBox> asked;
        bool noWasDefault = false;
        rig.whenReady(
            [&asked] {
                asked = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                return asked && asked->isActiveWindow();
            },
            [&asked, &noWasDefault, answer] {
                QCOMPARE(asked->text(), QStringLiteral("Do you want to close ORBANEX ?"));
                noWasDefault = asked->defaultButton() == asked->button(QMessageBox::No)
                               && asked->button(QMessageBox::No)->hasFocus();
                for (const Qt::Key key : answer)
                    typeKey(key);
            });
        typeKey(opening);
        QVERIFY(noWasDefault);
        QVERIFY(!asked || !asked->isVisible());
        QCOMPARE(console().isClosed(), closes);
        QCOMPARE(rig.window->isVisible(), !closes);
        QVERIFY(console().IsPortOpen());
        if (!closes) {
            // Still serving the unit.
            const auto status = rig.status();
            QVERIFY(status);
            QCOMPARE(status->menuLoaded, quint8(1));
        }
    }

    // The unit's question "Clear all fault codes?" answered by keys alone.
    void tabThenReturnAnswersTheFocusedButton_data()
    {
        QTest::addColumn<QList<Qt::Key>>("keys");
        QTest::addColumn<int>("state");

        QTest::newRow("Return: YES, which has the focus") << QList<Qt::Key>{Qt::Key_Return} << 3;
        QTest::newRow("Tab, Return: NO") << QList<Qt::Key>{Qt::Key_Tab, Qt::Key_Return} << 4;
        QTest::newRow("Tab, Tab, Return: YES again") << QList<Qt::Key>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return} << 3;
        QTest::newRow("Tab, Space: NO") << QList<Qt::Key>{Qt::Key_Tab, Qt::Key_Space} << 4;
    }
    void tabThenReturnAnswersTheFocusedButton()
    {
        QFETCH(QList<Qt::Key>, keys);
        QFETCH(int, state);

        ConsoleRig &rig = *m_rig;
        QVERIFY2(startActive(rig, rig.dialogs), qPrintable(rig.line.errorText()));
        QVERIFY(showKeyboardPage(rig));

        std::atomic<bool> seenOpen{false};
        bool yesFocusedFirst = false;
        rig.whenReady(
            [&rig, &seenOpen] {
                CKiroMessageBox *box = ConsoleTestAccess(*rig.window).requests().messageBox();
                return seenOpen && box && box->isActiveWindow();
            },
            [&rig, &yesFocusedFirst, keys] {
                CKiroMessageBox *box = ConsoleTestAccess(*rig.window).requests().messageBox();
                yesFocusedFirst = box->leftButton()->showsFocus();
                for (const Qt::Key key : keys)
                    typeKey(key);
            });
        const auto answered = rig.unitDo([&seenOpen](SimulatedUnit &unit) -> std::optional<UnitStatus> {
            unit.request('y', "Clear all fault codes?");
            seenOpen = true;
            return unit.awaitAnswer(kAnswerTimeoutMs, 10, 2000);
        });
        QVERIFY(answered);
        QVERIFY(yesFocusedFirst);
        QCOMPARE(int(answered->requestState), state);
        QVERIFY(rig.dialogs.questions.isEmpty());
        QVERIFY(rig.window->isVisible());
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
