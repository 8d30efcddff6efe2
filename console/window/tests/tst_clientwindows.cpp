// Protects the menu and page areas: the menu window's passing on and scrolling, the choice box's list and its Change
// button, the form's scrolling and reset, and the control each page element kind gets.
#include "session/MenuDescription.h"
#include "widgets/kirobutton.h"
#include "widgets/kiroprogress.h"
#include "widgets/kiroshowbox.h"
#include "widgets/kirostatic.h"
#include "window/CChooseBox.h"
#include "window/CClientWnd.h"
#include "window/CMenuWnd.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>

using namespace orbanex;

namespace {

// Builds "p1" up to "p<count>" joined by '|'. The bar stands only between parts, so
// numberedParts(3) is "p1|p2|p3" and holds exactly three choices, not a fourth empty one.
QString numberedParts(int count)
{
    QStringList parts;
    for (int i = 1; i <= count; ++i)
        parts << QStringLiteral("p%1").arg(i);
    return parts.join(QLatin1Char('|'));
}

// Element with a fixed place, id and key code, which the tests below check again in converted
// form. The rectangle 2,4 to 40,10 comes out as pixels at five per unit: left 10, top 20, width
// (40 - 2) * 5 = 190, height (10 - 4) * 5 = 30. Change a number here and the expected geometry,
// command id and key code have to follow.
orbanex::PageElement element(char kind, const QByteArray &text, std::uint8_t iconType = 0)
{
    orbanex::PageElement e;
    e.id = 7;
    e.kind = orbanex::ElementKind(kind);
    e.left = 2;
    e.top = 4;
    e.right = 40;
    e.bottom = 10;
    e.keyCode = 0x010203;
    e.iconType = iconType;
    e.iconId = iconType ? 157 : 0;
    e.text = text;
    return e;
}

} // namespace

// Each test builds its own windows on the stack and the class has no fields, so the tests can run
// singly or in another order.
class TestClientWindows : public QObject {
    Q_OBJECT

private slots:
    // Sends QStandardPaths to Qt's test locations, so code that looks up its settings folder there
    // does not touch the real one of the user running the tests.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void menuWindowPassesCommandsOnAndScrollsTheTree();
    void changeStepsThroughTheChoices_data();
    void changeStepsThroughTheChoices();
    void selectChoiceTakesTheLastEqualText();
    void horizontalRangeIsWhatExceeds800_data();
    void horizontalRangeIsWhatExceeds800();
    void resetScrollPutsTheFormBack();
    void elementKindsGetTheirControls_data();
    void elementKindsGetTheirControls();
    void keyButtonReachesTheMainWindow();
};

void TestClientWindows::menuWindowPassesCommandsOnAndScrollsTheTree()
{
    QWidget mainWindow;
    mainWindow.resize(400, 400);
    CMenuWnd menu(&mainWindow, QRect(10, 75, 255, 300));
    QList<int> menuCommands;
    int closeRequests = 0;
    connect(&menu, &CMenuWnd::menuCommand, this, [&menuCommands](int id) { menuCommands << id; });
    connect(&menu, &CMenuWnd::closeRequested, this, [&closeRequests] { ++closeRequests; });
    menu.SetItemSize(45, 200);
    const int branch = menu.AddBranch(QStringLiteral("Engine"), 0);
    int lastItem = 0;
    // The commands run from 100 to 111. Only the last handle is kept, and the click further down
    // on that button must therefore report 111.
    for (int i = 0; i < 12; ++i)
        lastItem = menu.AddItem(QStringLiteral("Item %1").arg(i), 100 + i, 0, QIcon(), 32, 32);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    QVERIFY(branch > 0 && lastItem > 0);

    // The tree is taller than the window: the wheel scrolls it by the bar's step.
    QVERIFY(menu.treeMenu().GetContentHeight() > menu.height());
    menu.Wheel(-120);
    // The step is read back instead of being written as a number, so the test holds for any step
    // size. What it fixes is the sign: the tree moves up by as much as the bar moves down.
    const int scrolled = menu.verticalBar().GetPos();
    QVERIFY(scrolled > 0);
    QCOMPARE(menu.treeMenu().scrollOffset(), QPoint(0, -scrolled));

    // Commands and close requests leave the menu window from the event loop, never
    // while the clicked button is still handling its release.
    QTest::mouseClick(menu.treeMenu().button(lastItem), Qt::LeftButton);
    // mouseClick delivers the press and release directly, without running the event loop, so a
    // command that is properly queued cannot have arrived yet. QTRY_COMPARE then runs the loop
    // until it does.
    QVERIFY(menuCommands.isEmpty());
    QTRY_COMPARE(menuCommands, QList<int>{111});
    menu.treeMenu().RequestClose();
    QCOMPARE(closeRequests, 0);
    QTRY_COMPARE(closeRequests, 1);
}

void TestClientWindows::changeStepsThroughTheChoices_data()
{
    QTest::addColumn<QString>("choices");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("shownByChanges"); // the value after each press of Change

    // The first choice counts as the current one although nothing is shown yet, so the first press
    // goes on to OFF and the second wraps to ON.
    QTest::newRow("two words") << QStringLiteral("ON|OFF") << 2 << QStringList{"OFF", "ON", "OFF"};
    QTest::newRow("one choice: Change does nothing") << QStringLiteral("ONLY") << 1 << QStringList{"", ""};
    // Whatever follows '^' is left out, so C is no choice and the press after B wraps to A.
    QTest::newRow("list ends at ^") << QStringLiteral("A|B^|C") << 2 << QStringList{"B", "A"};
    QTest::newRow("empty choices count") << QStringLiteral("A||C") << 3 << QStringList{"", "C", "A"};
    QStringList twentyFive;
    // The list keeps 20 of the 25 parts. Presses 1 to 19 show p2 to p20, press 20 wraps to p1 and
    // press 21 shows p2, which proves that p21 was not taken.
    for (int i = 2; i <= 20; ++i)
        twentyFive << QStringLiteral("p%1").arg(i);
    twentyFive << QStringLiteral("p1") << QStringLiteral("p2");
    QTest::newRow("25 parts give 20 choices and wrap") << numberedParts(25) << 20 << twentyFive;
}

void TestClientWindows::changeStepsThroughTheChoices()
{
    QFETCH(QString, choices);
    QFETCH(int, count);
    QFETCH(QStringList, shownByChanges);

    QWidget form;
    CChooseBox box;
    box.Create(&form, 10, 10, 310, 50);
    box.SetCaption(QStringLiteral("Mode"));
    box.SetChoices(choices);
    QCOMPARE(box.choiceCount(), count);
    // Setting the choices shows none of them; the value stays empty until Change is pressed or a
    // choice is selected.
    QCOMPARE(box.shownValue(), QString());
    QCOMPARE(box.GetCaption(), QStringLiteral("Mode"));

    for (const QString &expected : shownByChanges) {
        QTest::mouseClick(&box.changeButton(), Qt::LeftButton);
        QCOMPARE(box.shownValue(), expected);
    }
}

// choiceIndex counts from 1: LOW is 1, the two HIGH are 2 and 4, MID is 5. Selecting HIGH must
// give 4, and the difference matters to the user because Change goes on from there to MID instead
// of to "low".
void TestClientWindows::selectChoiceTakesTheLastEqualText()
{
    QWidget form;
    CChooseBox box;
    box.Create(&form, 0, 0, 300, 40);
    box.SetChoices(QStringLiteral("LOW|HIGH|low|HIGH|MID"));

    box.SelectChoice(QStringLiteral("HIGH"));
    QCOMPARE(box.choiceIndex(), 4);
    QCOMPARE(box.GetChoice(), QStringLiteral("HIGH"));
    QCOMPARE(box.shownValue(), QStringLiteral("HIGH"));

    // A text that matches no choice leaves the earlier selection in place, neither clearing it nor
    // moving it to the nearest spelling.
    box.SelectChoice(QStringLiteral("Low")); // no choice has this letter case
    QCOMPARE(box.choiceIndex(), 4);

    QTest::mouseClick(&box.changeButton(), Qt::LeftButton);
    QCOMPARE(box.shownValue(), QStringLiteral("MID"));
}

// The vertical bar takes 15 pixels of the client width, so 615 leaves 600 visible and 800 - 600 =
// 200 to scroll. 814 leaves 799, the smallest case that scrolls at all, and 1015 leaves more than
// the form needs.
void TestClientWindows::horizontalRangeIsWhatExceeds800_data()
{
    QTest::addColumn<int>("clientWidth");
    QTest::addColumn<int>("scrollable");
    QTest::newRow("600 visible") << 615 << 200;
    QTest::newRow("799 visible") << 814 << 1;
    QTest::newRow("1000 visible") << 1015 << 0;
}

void TestClientWindows::horizontalRangeIsWhatExceeds800()
{
    QFETCH(int, clientWidth);
    QFETCH(int, scrollable);
    QWidget mainWindow;
    CClientWnd client(&mainWindow, QRect(0, 0, clientWidth, 500));
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

    CKiroScrollBar &bar = client.horizontalBar();
    const int visible = clientWidth - CKiroScrollBar::thickness;
    // The form is never narrower than 800 but grows with a wider window, so at 1000 visible pixels
    // it is 1000 wide and leaves no gap at the right.
    QCOMPARE(client.formSize(), QSize(std::max(visible, 800), 1340));
    // The range may be zero or below when the form fits, so it is raised to 0 before the
    // comparison.
    QCOMPARE(std::max(bar.model().extent(), 0), scrollable);
    // Step the bar to its end: the form moves left by exactly the difference.
    for (int press = 0; press < 100; ++press)
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(bar.width() - 5, 7));
    QCOMPARE(bar.GetPos(), scrollable);
    QCOMPARE(client.area().form().pos(), QPoint(-scrollable, 0));
}

// Sets both bars off their origin, then checks that one call brings back the form and the two bar
// positions together. If they came apart, the next scroll would start from a stale offset.
void TestClientWindows::resetScrollPutsTheFormBack()
{
    QWidget mainWindow;
    CClientWnd client(&mainWindow, QRect(0, 0, 600, 500));
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));

    // The test sets the position and emits the signal itself, in this order, so that bar and form
    // agree before the reset. 100 and 30 lie inside the ranges of a 600 x 500 client.
    client.verticalBar().SetPos(100);
    emit client.verticalBar().scrolled(100);
    client.horizontalBar().SetPos(30);
    emit client.horizontalBar().scrolled(30);
    QCOMPARE(client.area().form().pos(), QPoint(-30, -100));

    client.ResetScroll();
    QCOMPARE(client.area().form().pos(), QPoint(0, 0));
    QCOMPARE(client.verticalBar().GetPos(), 0);
    QCOMPARE(client.horizontalBar().GetPos(), 0);

    // Scrolling afterwards starts from the origin again.
    client.verticalBar().SetPos(40);
    emit client.verticalBar().scrolled(40);
    // The x of 0 matters as much as the -40: a leftover horizontal offset would show here as -30.
    QCOMPARE(client.area().form().pos(), QPoint(0, -40));
}

// The class names carry their namespace because className() returns the qualified name. An empty
// name stands for a kind that gets no control at all.
void TestClientWindows::elementKindsGetTheirControls_data()
{
    QTest::addColumn<char>("kind");
    QTest::addColumn<int>("iconType");
    QTest::addColumn<QByteArray>("className");

    QTest::newRow("b: key button") << 'b' << 0 << QByteArray("orbanex::CKiroButton");
    QTest::newRow("b: key button with icon") << 'b' << 3 << QByteArray("orbanex::CKiroButton");
    QTest::newRow("c: choice box") << 'c' << 0 << QByteArray("orbanex::CChooseBox");
    QTest::newRow("e: entry field") << 'e' << 0 << QByteArray("QLineEdit");
    QTest::newRow("l: list box") << 'l' << 0 << QByteArray("QListWidget");
    QTest::newRow("p: progress bar") << 'p' << 0 << QByteArray("orbanex::CKiroProgress");
    QTest::newRow("s: value box") << 's' << 0 << QByteArray("orbanex::CKiroShowBox");
    QTest::newRow("t: label") << 't' << 0 << QByteArray("orbanex::CKiroStatic");
    QTest::newRow("x: text field") << 'x' << 0 << QByteArray("QTextEdit");
    QTest::newRow("unknown kind") << 'q' << 0 << QByteArray();
}

void TestClientWindows::elementKindsGetTheirControls()
{
    QFETCH(char, kind);
    QFETCH(int, iconType);
    QFETCH(QByteArray, className);

    QWidget mainWindow;
    CClientWnd client(&mainWindow, QRect(0, 0, 600, 500));
    // One text serves the different kinds: the part before the first '|' is the caption, and the
    // choice box takes the other two parts as its choices.
    const orbanex::PageElement e = element(kind, "Boost|ON|OFF", std::uint8_t(iconType));
    client.CreateElementControl(e);
    // QPointer turns null when the widget is deleted. The last check of this test relies on that
    // to tell a destroyed control from one that was only taken off the client's list.
    QPointer<QWidget> control = client.ElementControl(e);
    if (className.isEmpty()) {
        QVERIFY(!control);
        return;
    }
    QVERIFY(control);
    QCOMPARE(QByteArray(control->metaObject()->className()), className);
    QCOMPARE(control->geometry(), QRect(10, 20, 190, 30));
    // The control must be a child of the form, not of the client window, or it would stay in place
    // while the page scrolls.
    QCOMPARE(control->parentWidget(), &client.area().form());

    if (auto *button = qobject_cast<CKiroButton *>(control)) {
        QCOMPARE(button->text(), QStringLiteral("Boost"));
        QCOMPARE(button->keyCode(), 0x010203u);
        // The command id is derived from the element's id: 7 becomes 2007, and the value box uses
        // the same number as its control id.
        QCOMPARE(button->commandId(), 2007);
        QCOMPARE(bool(button->styleFlags() & CKiroButton::IconBox), iconType != 0);
    } else if (auto *box = qobject_cast<CChooseBox *>(control)) {
        QCOMPARE(box->GetCaption(), QStringLiteral("Boost"));
        QCOMPARE(box->choiceCount(), 2);
    } else if (auto *value = qobject_cast<CKiroShowBox *>(control)) {
        QCOMPARE(value->GetCaption(), QStringLiteral("Boost"));
        QCOMPARE(value->GetValue(), QString());
        QCOMPARE(value->controlId(), 2007);
    } else if (auto *label = qobject_cast<CKiroStatic *>(control)) {
        QCOMPARE(label->text(), QStringLiteral("Boost"));
    } else if (auto *field = qobject_cast<QTextEdit *>(control)) {
        // A text longer than the field shows no system scroll bar on the dark page.
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        // Forty line breaks make 41 lines, far more than a field 30 pixels high can show. The
        // events are processed next so that the scroll range is up to date when it is read.
        field->setPlainText(QString(40, u'\n'));
        QCoreApplication::processEvents();
        QVERIFY(field->verticalScrollBar()->maximum() > 0);
        QVERIFY(!field->verticalScrollBar()->isVisible());
    }

    // A second creation keeps the control; removing destroys it.
    client.CreateElementControl(e);
    // The same pointer must come back, since a replaced control would lose what the user had typed
    // or chosen in it.
    QCOMPARE(client.ElementControl(e), control.data());
    client.RemoveElementControl(e);
    QVERIFY(!client.ElementControl(e));
    QVERIFY(!control);
}

// Follows a key code from the page element through the button to the client's keyPressed signal.
// The list is compared straight after the click without waiting, so the signal has to arrive
// during the click, unlike the menu window's queued commands.
void TestClientWindows::keyButtonReachesTheMainWindow()
{
    QWidget mainWindow;
    CClientWnd client(&mainWindow, QRect(0, 0, 600, 500));
    QList<quint32> keys;
    connect(&client, &CClientWnd::keyPressed, this, [&keys](quint32 code) { keys << code; });
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    const orbanex::PageElement e = element('b', "Start");
    client.CreateElementControl(e);

    QTest::mouseClick(client.ElementControl(e), Qt::LeftButton);
    QCOMPARE(keys, QList<quint32>{0x010203});
}

// Creates the application object and runs the private slots. The generated moc file is included
// after it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestClientWindows)
#include "tst_clientwindows.moc"
