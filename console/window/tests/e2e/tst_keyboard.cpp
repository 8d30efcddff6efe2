// The console by keyboard alone, on the real window with the simulated unit on a pseudo-terminal: Enter and Space act
// on the focused control of a page, Enter with nothing of the page focused asks to close with No as the default, Tab
// then Return answers the unit's question with the focused button, every focused page control is scrolled into view
// with a visible mark, and the window is sized and closed through its focusable buttons and its window menu.
#include "ConsoleRig.h"
#include "widgets/focusoutline.h"
#include "widgets/kirobutton.h"
#include "widgets/kiromenu.h"
#include "widgets/kiromessagebox.h"
#include "window/CClientWnd.h"
#include "window/CMenuWnd.h"
#include "window/COrbanexNewDlg.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <algorithm>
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
    menu.item("Fault memory", 5, 2).item("About", 6, 3).item("Wide page", 7, 4);
    // Enough entries to reach past the bottom of the menu window.
    for (int entry = 1; entry <= 14; ++entry)
        menu.item("Entry " + QByteArray::number(entry), 6, 3);
    menu.page(5)
        .editField(1, {2, 2, 40, 8})
        .keyButton(2, {2, 10, 30, 20}, "START", 0x010203)
        .listBox(3, {2, 22, 60, 50})
        .keyButton(4, {62, 22, 90, 50}, "CLEAR", 0x0A0B0C, 1);
    menu.page(6).label(1, {2, 2, 40, 8}, "ABOUT");
    // Controls in every corner of the page, most of them beyond a window's first view.
    menu.page(7)
        .editField(1, {2, 2, 40, 8})
        .editField(2, {120, 2, 158, 8})
        .listBox(3, {120, 120, 158, 170})
        .keyButton(4, {120, 240, 158, 250}, "FAR KEY", 0x070101)
        .readOnlyField(5, {2, 225, 60, 245})
        .keyButton(6, {2, 130, 40, 140}, "MIDDLE", 0x070102);
    return menu;
}

constexpr int kWidePage = 7;
constexpr int kWidePageIndex = 2;
constexpr int kWidePageControls = 6;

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

// Whether the control shows where the keys act: a drawn button by its own outline, any
// other control by the ring around it.
bool showsFocusMark(const QWidget *control)
{
    if (const auto *button = qobject_cast<const CKiroButtonBase *>(control))
        return button->showsFocus();
    const QList<FocusOutline *> rings = control->parentWidget()->findChildren<FocusOutline *>();
    return std::any_of(rings.begin(), rings.end(),
                       [control](const FocusOutline *ring) { return ring->control() == control && ring->isVisible(); });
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

    // Tab and Shift+Tab through a page larger than the window: every control that takes
    // the focus is scrolled wholly into view and shows a focus mark.
    void focusedPageControlsAreInViewWithAMark_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::newRow("normal size") << QByteArray("COM01,2");
        QTest::newRow("maximised") << QByteArray("COM01,0");
    }
    void focusedPageControlsAreInViewWithAMark()
    {
        QFETCH(QByteArray, config);
        ConsoleRig &rig = *m_rig;
        QFile file(rig.folder.filePath("orbanex.cfg"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(config) == config.size());
        file.close();
        QVERIFY2(startActive(rig, rig.dialogs), qPrintable(rig.line.errorText()));
        QVERIFY(rig.connectAndUpload());
        QVERIFY(rig.unitDo([](SimulatedUnit &sim) { return sim.showPage(kWidePage); }));
        QTRY_VERIFY(rig.control(kWidePageControls - 1, kWidePageIndex) != nullptr);

        CClientAreaWnd &area = console().clientWnd()->area();
        QSet<QWidget *> reached;
        for (const Qt::KeyboardModifiers direction : {Qt::NoModifier, Qt::ShiftModifier}) {
            for (int presses = 0; presses < 40; ++presses) {
                typeKey(Qt::Key_Tab, direction);
                QWidget *focus = QApplication::focusWidget();
                if (!focus || !area.form().isAncestorOf(focus))
                    continue;
                reached.insert(focus);
                const QRect shown(focus->mapTo(&area, QPoint(0, 0)), focus->size());
                QVERIFY2(area.rect().contains(shown), focus->metaObject()->className());
                QVERIFY2(showsFocusMark(focus), focus->metaObject()->className());
            }
        }
        for (int index = 0; index < kWidePageControls; ++index)
            QVERIFY2(reached.contains(rig.control(index, kWidePageIndex)), qPrintable(QString::number(index)));
    }

    // Tab through the tree menu, longer than its window: each entry the focus reaches is
    // moved wholly into view.
    void focusedMenuEntriesAreInView()
    {
        ConsoleRig &rig = *m_rig;
        QVERIFY2(startActive(rig, rig.dialogs), qPrintable(rig.line.errorText()));
        QVERIFY(rig.connectAndUpload());
        CKiroMenu &tree = console().menuWnd()->treeMenu();
        QTRY_VERIFY(tree.button(tree.tree().count() - 1));
        CKiroButton *last = tree.button(tree.tree().count() - 1);
        QVERIFY2(!tree.rect().contains(last->geometry()), "the menu fits its window: the test shows nothing");

        int entriesReached = 0;
        for (int presses = 0; presses < 40 && !last->hasFocus(); ++presses) {
            typeKey(Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            if (!focus || !tree.isAncestorOf(focus))
                continue;
            ++entriesReached;
            QVERIFY2(tree.rect().contains(focus->geometry()), qPrintable(static_cast<CKiroButton *>(focus)->text()));
        }
        QVERIFY(last->hasFocus());
        QVERIFY(entriesReached > 1);
    }

    // The window's own buttons take the focus from Tab and act on Space, as the pointer's click.
    void systemButtonsWorkByKey()
    {
        ConsoleRig &rig = *m_rig;
        QVERIFY2(startActive(rig, rig.dialogs), qPrintable(rig.line.errorText()));
        QVERIFY(showKeyboardPage(rig));
        const int before = console().windowStateValue();

        tabTo(&console().maximiseButton());
        QVERIFY(console().maximiseButton().showsFocus());
        typeKey(Qt::Key_Space);
        QTRY_COMPARE(console().windowStateValue(), WindowGeometry::NextWindowState(before));

        tabTo(&console().minimiseButton());
        typeKey(Qt::Key_Space);
        QTRY_VERIFY(console().restorePending());
        rig.window->showNormal();
        QVERIFY(rig.dialogs.questions.isEmpty());
    }

    // The window menu opens by Alt+Space anywhere and by Shift+F10 or the menu key on the
    // window's band; its entries set the window's state, which is saved.
    void windowMenuSizesTheWindowByKeys_data()
    {
        QTest::addColumn<int>("focus"); // -1 the window, -2 the maximise button, or a PageControl
        QTest::addColumn<Qt::Key>("opening");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<Qt::Key>("entry");
        QTest::addColumn<int>("state");

        const int alt = Qt::AltModifier;
        const int shift = Qt::ShiftModifier;
        QTest::newRow("Alt+Space in a text field, Maximise")
            << int(TextField) << Qt::Key_Space << alt << Qt::Key_X << int(WindowGeometry::Maximised);
        QTest::newRow("Alt+Space on the window, Restore")
            << -1 << Qt::Key_Space << alt << Qt::Key_R << int(WindowGeometry::NormalSize);
        QTest::newRow("Shift+F10 on the maximise button, Maximise")
            << -2 << Qt::Key_F10 << shift << Qt::Key_X << int(WindowGeometry::Maximised);
        QTest::newRow("menu key on the window, Restore")
            << -1 << Qt::Key_Menu << 0 << Qt::Key_R << int(WindowGeometry::NormalSize);
    }
    void windowMenuSizesTheWindowByKeys()
    {
        QFETCH(int, focus);
        QFETCH(Qt::Key, opening);
        QFETCH(int, modifiers);
        QFETCH(Qt::Key, entry);
        QFETCH(int, state);

        ConsoleRig &rig = *m_rig;
        QVERIFY2(startActive(rig, rig.dialogs), qPrintable(rig.line.errorText()));
        QVERIFY(showKeyboardPage(rig));
        QCOMPARE(console().windowStateValue(), int(WindowGeometry::FittedToWorkArea));
        if (focus == -2)
            tabTo(&console().maximiseButton());
        else if (focus >= 0)
            tabTo(rig.control(focus));

        typeKey(opening, Qt::KeyboardModifiers(modifiers));
        QMenu &menu = console().windowMenu();
        QTRY_VERIFY(menu.isVisible());
        QTest::keyClick(&menu, entry);
        QTRY_VERIFY(!menu.isVisible());
        QTRY_COMPARE(console().windowStateValue(), state);
        QCOMPARE(ConfigFile(rig.folder.filePath("orbanex.cfg")).Read().windowState, std::optional<int>(state));
        QVERIFY(rig.dialogs.questions.isEmpty());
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
