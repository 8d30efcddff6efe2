// Tree menu: paths and table limits, the depth-first layout and content size after adding and toggling, branch commands
// kept and item commands passed up, the scroll offset kept through layouts, and the focus kept off controls the user
// never chose.
#include "widgets/kirobutton.h"
#include "widgets/kiromenu.h"
#include "widgets/menutree.h"

#include <QImage>
#include <QtTest>

#include <vector>

using namespace orbanex;

namespace {

// The sizes the console window gives its menu.
MenuTree::Sizes consoleSizes()
{
    // Heights leave out the gap: the layout puts 2 pixels above each entry, so a branch takes 32
    // rows and an item 47.
    MenuTree::Sizes sizes;
    sizes.branchHeight = 30;
    sizes.branchWidth = 180;
    sizes.itemHeight = 45;
    sizes.itemWidth = 200;
    sizes.indent = 30;
    return sizes;
}

enum class Told { ContentSize, MenuCommand, Close };

// Menu window stand-in: records what the tree menu tells it.
class MenuParent : public QWidget {
public:
    // For ContentSize the two numbers are width and height; for MenuCommand the first is the
    // command id; Close uses neither.
    struct Note {
        Told what;
        int first = 0;
        int second = 0;
    };

    // Notes are taken as the signals are emitted, so a test can tell a report made during a call
    // from one that arrives later through the event loop.
    void watch(CKiroMenu *menu)
    {
        connect(menu, &CKiroMenu::contentResized, this, [this](int width, int height) {
            notes.push_back({Told::ContentSize, width, height});
        });
        connect(menu, &CKiroMenu::menuCommand, this, [this](int commandId) {
            notes.push_back({Told::MenuCommand, commandId});
        });
        connect(menu, &CKiroMenu::closeRequested, this, [this] { notes.push_back({Told::Close}); });
    }

    // Returns copies in order of arrival, so a result stays valid while further notes come in.
    std::vector<Note> notesOf(Told what) const
    {
        std::vector<Note> found;
        for (const Note &note : notes)
            if (note.what == what)
                found.push_back(note);
        return found;
    }

    // Tests clear this after their setup when they count only what a later click causes.
    std::vector<Note> notes;
};

using Rects = QList<QPair<int, QRect>>;

// Reduces a layout to index and rectangle pairs, which QTest can compare with the expected column
// as one value. The order is kept, so a wrong drawing order fails too.
Rects shownRects(const MenuTree::Layout &layout)
{
    Rects rects;
    for (const auto &placed : layout.shown)
        rects.append({placed.index, placed.rect});
    return rects;
}

} // namespace

class TestKiroMenu : public QObject {
    Q_OBJECT

private slots:
    void pathsNumberSiblingsInOrder();
    void layoutAfterToggles_data();
    void layoutAfterToggles();
    void tableHoldsTwoHundredSlots();
    void refusesMissingParentAndTooDeepNesting();

    void emptyMenuReportsNothing();
    void addingAndOpeningReportsContentSize();
    void entryButtonsCarryTheirStyleAndCommand();
    void commandsFromButtons_data();
    void commandsFromButtons();
    void itemClickPostsCommand();
    void openingKeepsScrollOffset();
    void fullMenuAddsNothing();
    void requestClosePostsClose();
    void paintsBackgroundAndBranchFaces();
    void focusNeverJumpsToABystander();

private:
    // The menu is a child of the parent widget and goes with it, so the plain pointer needs no
    // delete.
    struct Fixture {
        MenuParent parent;
        CKiroMenu *menu = nullptr;
    };
    // A shown menu with the console window's sizes and colours.
    static void makeMenu(Fixture &f);
};

// Fills a fixture passed by reference because QVERIFY returns without a value, which calls for a
// void function, and because widgets cannot be copied.
void TestKiroMenu::makeMenu(Fixture &f)
{
    f.parent.resize(400, 400);
    f.menu = new CKiroMenu(&f.parent);
    // Connected before any entry is added, so the reports from the first add onwards are recorded.
    f.parent.watch(f.menu);
    // Height comes before width here and in SetItemSize; swapping them would still compile.
    f.menu->SetBranchSize(30, 180);
    f.menu->SetItemSize(45, 200);
    f.menu->SetIndent(30);
    f.menu->SetBackColor(QColor(25, 25, 25));
    f.menu->SetBranchColor(QColor(255, 128, 64));
    f.menu->setGeometry(0, 0, 400, 400);
    f.parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.parent));
}

// An index is the slot an entry got in order of adding, while a path numbers it among its
// siblings. The adds under A and B alternate, so a count shared between parents would show up as
// wrong ordinals.
void TestKiroMenu::pathsNumberSiblingsInOrder()
{
    MenuTree tree;
    const int a = tree.add(MenuTree::Branch, QStringLiteral("A"), 0);
    const int b = tree.add(MenuTree::Branch, QStringLiteral("B"), 0);
    tree.add(MenuTree::Item, QStringLiteral("b1"), b);
    tree.add(MenuTree::Item, QStringLiteral("a1"), a);
    tree.add(MenuTree::Item, QStringLiteral("b2"), b);
    const int b3 = tree.add(MenuTree::Branch, QStringLiteral("b3"), b);
    const int b31 = tree.add(MenuTree::Item, QStringLiteral("b31"), b3);

    // Seven entries and the root, which holds slot 0.
    QCOMPARE(tree.count(), 8);
    QCOMPARE(tree.entry(a).path[0], 1);
    QCOMPARE(tree.entry(a).path[1], 0);
    QCOMPARE(tree.entry(b).childCount, 3);
    // B is the second top entry, b3 its third child and b31 the first child there. The places left
    // over are zero, as in A's path.
    const std::array<int, MenuTree::PathDepth> expected{2, 3, 1};
    QCOMPARE(tree.entry(b31).path, expected);
    QCOMPARE(tree.entry(b31).text, QStringLiteral("b31"));
    QCOMPARE(tree.entry(b31).kind, MenuTree::Item);
    QVERIFY(!tree.entry(b3).expanded);
}

void TestKiroMenu::layoutAfterToggles_data()
{
    QTest::addColumn<QList<int>>("toggles");
    QTest::addColumn<Rects>("shown");
    QTest::addColumn<QSize>("content");

    // Tree: 1 A { 2 a1, 3 A2 { 4 a21 } }, 5 B.
    const QRect a(0, 2, 180, 30);
    // Each y is the previous entry's y plus its height plus 2: with A closed, B follows at 2 + 30
    // + 2 = 34. Each level moves x by 30.
    const QRect bClosed(0, 34, 200, 45);
    const QRect a1(30, 34, 200, 45);
    // Below the item a1: 34 + 45 + 2 = 81. The branch's own child then comes at 81 + 30 + 2 = 113.
    const QRect a2(30, 81, 180, 30);
    const QRect a21(60, 113, 200, 45);

    // Width is the furthest right edge of a shown entry, here B's 200, and height is the last
    // entry's bottom, 34 + 45 = 79.
    QTest::newRow("all closed") << QList<int>{} << Rects{{1, a}, {5, bClosed}} << QSize(200, 79);
    // The item a1 now reaches 30 + 200 = 230, and B at 113 ends at 158.
    QTest::newRow("outer open") << QList<int>{1} << Rects{{1, a}, {2, a1}, {3, a2}, {5, QRect(0, 113, 200, 45)}}
                                << QSize(230, 158);
    // a21 reaches 60 + 200 = 260 and pushes B down to 113 + 45 + 2 = 160, which ends at 205.
    QTest::newRow("both open") << QList<int>{1, 3}
                               << Rects{{1, a}, {2, a1}, {3, a2}, {4, a21}, {5, QRect(0, 160, 200, 45)}}
                               << QSize(260, 205);
    // Toggling a hidden branch still succeeds and is remembered; an entry shows only when all
    // branches above it are open.
    QTest::newRow("inner open under a closed outer stays hidden")
        << QList<int>{3} << Rects{{1, a}, {5, bClosed}} << QSize(200, 79);
    QTest::newRow("closing the outer hides the open inner")
        << QList<int>{1, 3, 1} << Rects{{1, a}, {5, bClosed}} << QSize(200, 79);
    QTest::newRow("reopening shows the inner as it was")
        << QList<int>{1, 3, 1, 1} << Rects{{1, a}, {2, a1}, {3, a2}, {4, a21}, {5, QRect(0, 160, 200, 45)}}
        << QSize(260, 205);
}

void TestKiroMenu::layoutAfterToggles()
{
    // Added in the order that gives the indexes 1 to 5 used in the rows above.
    MenuTree tree;
    const int outer = tree.add(MenuTree::Branch, QStringLiteral("A"), 0);
    tree.add(MenuTree::Item, QStringLiteral("a1"), outer);
    const int inner = tree.add(MenuTree::Branch, QStringLiteral("A2"), outer);
    tree.add(MenuTree::Item, QStringLiteral("a21"), inner);
    tree.add(MenuTree::Item, QStringLiteral("B"), 0);

    QFETCH(QList<int>, toggles);
    for (int index : toggles)
        QVERIFY(tree.toggle(index));
    const MenuTree::Layout layout = tree.layout(consoleSizes());
    QTEST(shownRects(layout), "shown");
    QTEST(QSize(layout.contentWidth, layout.contentHeight), "content");
}

void TestKiroMenu::tableHoldsTwoHundredSlots()
{
    // The root takes one of the 200 slots, so 199 adds succeed, with indexes 1 to 199. A refused
    // add returns 0, which cannot be mistaken for a new entry because slot 0 is the root's.
    MenuTree tree;
    for (int i = 1; i < MenuTree::SlotCount; ++i)
        QCOMPARE(tree.add(MenuTree::Item, QString::number(i), 0), i);
    QCOMPARE(tree.count(), 200);
    QCOMPARE(tree.add(MenuTree::Branch, QStringLiteral("one too many"), 0), 0);
    QCOMPARE(tree.add(MenuTree::Item, QStringLiteral("one too many"), 5), 0);
    QCOMPARE(tree.count(), 200);
    // The two refused adds must not have raised the parent's child count, or later ordinals would
    // skip a number.
    QCOMPARE(tree.entry(0).childCount, 199);
    QCOMPARE(tree.layout(consoleSizes()).shown.size(), size_t(199));
}

void TestKiroMenu::refusesMissingParentAndTooDeepNesting()
{
    MenuTree tree;
    // At this point only slot 0 is in use, so 1 is a parent that does not exist yet.
    QCOMPARE(tree.add(MenuTree::Item, QStringLiteral("x"), 1), 0);
    QCOMPARE(tree.add(MenuTree::Item, QStringLiteral("x"), -1), 0);
    QCOMPARE(tree.count(), 1);
    // The root cannot be toggled, nor can a slot that is not in use.
    QVERIFY(!tree.toggle(0));
    QVERIFY(!tree.toggle(1));

    int deepest = 0;
    // Builds one chain in which each branch is the child of the one before, down to the last place
    // a path has.
    for (int level = 0; level < MenuTree::PathDepth; ++level) {
        deepest = tree.add(MenuTree::Branch, QString::number(level), deepest);
        QVERIFY(deepest != 0);
    }
    QCOMPARE(tree.entry(deepest).path[MenuTree::PathDepth - 1], 1);
    // The deepest entry's path has no place left for a child's ordinal.
    QCOMPARE(tree.add(MenuTree::Item, QStringLiteral("too deep"), deepest), 0);
    // A refused child leaves its would-be parent unchanged, and the table holds just the chain and
    // the root.
    QCOMPARE(tree.entry(deepest).childCount, 0);
    QCOMPARE(tree.count(), MenuTree::PathDepth + 1);
}

void TestKiroMenu::emptyMenuReportsNothing()
{
    Fixture f;
    makeMenu(f);
    QCOMPARE(f.menu->GetContentWidth(), 0);
    QCOMPARE(f.menu->GetContentHeight(), 0);
    QVERIFY(f.menu->findChildren<QWidget *>().isEmpty());
    // Setting sizes and colours and showing the window are no reason to report a content size.
    QVERIFY(f.parent.notes.empty());
}

void TestKiroMenu::addingAndOpeningReportsContentSize()
{
    Fixture f;
    makeMenu(f);
    const int a = f.menu->AddBranch(QStringLiteral("A"), 0);
    const int item = f.menu->AddItem(QStringLiteral("item"), 57, a, QIcon(), 32, 32);
    const int b = f.menu->AddItem(QStringLiteral("B"), 58, 0, QIcon(), 32, 32);
    QCOMPARE((QList<int>{a, item, b}), (QList<int>{1, 2, 3}));

    // There is one report for each add. A alone ends at 2 + 30 = 32; the item under the closed A
    // changes nothing but is still reported; B ends at 34 + 45 = 79 and widens the content to 200.
    const auto sizes = f.parent.notesOf(Told::ContentSize);
    QCOMPARE(sizes.size(), size_t(3));
    QCOMPARE(QSize(sizes[0].first, sizes[0].second), QSize(180, 32));
    QCOMPARE(QSize(sizes[1].first, sizes[1].second), QSize(180, 32));
    QCOMPARE(QSize(sizes[2].first, sizes[2].second), QSize(200, 79));

    QCOMPARE(f.menu->button(a)->geometry(), QRect(0, 2, 180, 30));
    QVERIFY(!f.menu->button(item)->isVisible());
    QCOMPARE(f.menu->button(b)->geometry(), QRect(0, 34, 200, 45));

    // Opening A puts the item at y 34 and moves B to 34 + 45 + 2 = 81, so the content ends at 126
    // and reaches 30 + 200 = 230 across.
    QTest::mouseClick(f.menu->button(a), Qt::LeftButton);
    QVERIFY(f.menu->tree().entry(a).expanded);
    QVERIFY(f.menu->button(item)->isVisible());
    QCOMPARE(f.menu->button(item)->geometry(), QRect(30, 34, 200, 45));
    QCOMPARE(f.menu->button(b)->geometry(), QRect(0, 81, 200, 45));
    const auto last = f.parent.notesOf(Told::ContentSize).back();
    QCOMPARE(QSize(last.first, last.second), QSize(230, 126));
    QCOMPARE(QSize(f.menu->GetContentWidth(), f.menu->GetContentHeight()), QSize(230, 126));

    QTest::mouseClick(f.menu->button(a), Qt::LeftButton);
    QVERIFY(!f.menu->button(item)->isVisible());
    QCOMPARE(f.menu->GetContentHeight(), 79);
    // Menu commands are posted, so the loop has to run before their absence proves that branch
    // clicks stay inside the menu.
    QCoreApplication::processEvents();
    QVERIFY(f.parent.notesOf(Told::MenuCommand).empty());
}

void TestKiroMenu::entryButtonsCarryTheirStyleAndCommand()
{
    Fixture f;
    makeMenu(f);
    const int a = f.menu->AddBranch(QStringLiteral("Engine"), 0);
    const int item = f.menu->AddItem(QStringLiteral("Read faults"), 4242, a, QIcon(), 32, 32);
    const int b = f.menu->AddBranch(QStringLiteral("Body"), 0);

    QCOMPARE(f.menu->button(a)->styleFlags(), quint32(64));
    // A branch's command is 800 plus its index. Body has 803 and not 802 because the item before
    // it took slot 2.
    QCOMPARE(f.menu->button(a)->commandId(), 801);
    QCOMPARE(f.menu->button(b)->commandId(), 803);
    QCOMPARE(f.menu->button(item)->styleFlags(), quint32(300));
    QCOMPARE(f.menu->button(item)->commandId(), 4242);
    QCOMPARE(f.menu->button(item)->text(), QStringLiteral("Read faults"));
    QCOMPARE(f.menu->button(item)->parentWidget(), f.menu);
    // The root is a slot in the table but has no button.
    QCOMPARE(f.menu->button(0), nullptr);
}

void TestKiroMenu::commandsFromButtons_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("toggles");
    QTest::addColumn<bool>("passedUp");
    // Entries 1 (branch A) to 3 exist; the clicked item is entry 4. Item ids in the
    // branch range are taken as branch commands, which is why the unit's must lie outside it.
    QTest::newRow("item command") << 57 << false << true;
    // The range runs from 800 to 1000 with both ends included, so 799 and 1001 are the nearest ids
    // that still reach the parent.
    QTest::newRow("just below the branch range") << 799 << false << true;
    QTest::newRow("just above the branch range") << 1001 << false << true;
    // The clicked item is C, yet entry 1 opens: the number in the command decides, not the button
    // it came from.
    QTest::newRow("branch of entry 1") << 801 << true << false;
    // This and the next two rows stand for entries 0, 50 and 200: the root, a slot not in use, and
    // one past the last slot, 199. Such commands are swallowed, neither toggling a branch nor
    // reaching the parent.
    QTest::newRow("the root's number") << 800 << false << false;
    QTest::newRow("no such entry") << 850 << false << false;
    QTest::newRow("range end") << 1000 << false << false;
}

void TestKiroMenu::commandsFromButtons()
{
    Fixture f;
    makeMenu(f);
    const int a = f.menu->AddBranch(QStringLiteral("A"), 0);
    f.menu->AddItem(QStringLiteral("a1"), 57, a, QIcon(), 32, 32);
    f.menu->AddItem(QStringLiteral("B"), 58, 0, QIcon(), 32, 32);
    QFETCH(int, command);
    QFETCH(bool, toggles);
    QFETCH(bool, passedUp);
    const int clicked = f.menu->AddItem(QStringLiteral("C"), command, 0, QIcon(), 32, 32);
    // Drops the reports from the adds, so that those counted below come from the click.
    f.parent.notes.clear();

    f.menu->button(clicked)->click();
    // A starts closed, so being expanded after the click means exactly that the command toggled
    // it.
    QCOMPARE(f.menu->tree().entry(a).expanded, toggles);
    // Unlike commands, the new content size is reported at once, during the click.
    QCOMPARE(f.parent.notesOf(Told::ContentSize).size(), size_t(toggles ? 1 : 0));
    // Item commands are posted: they arrive from the event loop, not during the click.
    QVERIFY(f.parent.notesOf(Told::MenuCommand).empty());
    QCoreApplication::processEvents();
    const auto commands = f.parent.notesOf(Told::MenuCommand);
    QCOMPARE(commands.size(), size_t(passedUp ? 1 : 0));
    if (passedUp)
        QCOMPARE(commands[0].first, command);
}

void TestKiroMenu::itemClickPostsCommand()
{
    Fixture f;
    makeMenu(f);
    const int item = f.menu->AddItem(QStringLiteral("Live data"), 57, 0, QIcon(), 32, 32);
    const QRect before = f.menu->button(item)->geometry();
    f.parent.notes.clear();

    QTest::mouseClick(f.menu->button(item), Qt::LeftButton);
    QTRY_COMPARE(f.parent.notesOf(Told::MenuCommand).size(), size_t(1));
    QCOMPARE(f.parent.notesOf(Told::MenuCommand)[0].first, 57);
    // An item click must not lay the menu out again: no size is reported and the button stays
    // where it was.
    QVERIFY(f.parent.notesOf(Told::ContentSize).empty());
    QCOMPARE(f.menu->button(item)->geometry(), before);
}

void TestKiroMenu::openingKeepsScrollOffset()
{
    Fixture f;
    makeMenu(f);
    const int a = f.menu->AddBranch(QStringLiteral("A"), 0);
    const int item = f.menu->AddItem(QStringLiteral("item"), 57, a, QIcon(), 32, 32);
    const int b = f.menu->AddItem(QStringLiteral("B"), 58, 0, QIcon(), 32, 32);

    // Scroll takes steps and adds them up: (0, -40) and (5, 0) make (5, -40). A button then sits
    // at its layout place plus that sum.
    f.menu->Scroll(0, -40);
    f.menu->Scroll(5, 0);
    QCOMPARE(f.menu->scrollOffset(), QPoint(5, -40));
    QCOMPARE(f.menu->button(b)->pos(), QPoint(5, 34 - 40));

    // The branch now lies at y = -38, above the menu's top edge. The click still reaches it, since
    // QTest sends the event to the widget itself.
    QTest::mouseClick(f.menu->button(a), Qt::LeftButton);
    QCOMPARE(f.menu->button(a)->pos(), QPoint(5, 2 - 40));
    QCOMPARE(f.menu->button(item)->pos(), QPoint(35, 34 - 40));
    QCOMPARE(f.menu->button(b)->pos(), QPoint(5, 81 - 40));
    QCOMPARE(f.menu->scrollOffset(), QPoint(5, -40));

    // An entry added while scrolled joins the scrolled view too.
    const int c = f.menu->AddItem(QStringLiteral("C"), 59, 0, QIcon(), 32, 32);
    // Without the offset C belongs at 81 + 45 + 2 = 128, below B, which opening A had moved to 81.
    QCOMPARE(f.menu->button(c)->pos(), QPoint(5, 128 - 40));
    QCOMPARE(f.menu->button(b)->pos(), QPoint(5, 81 - 40));

    // Stepping back by the same amount brings the offset to zero and C to its plain layout place.
    f.menu->Scroll(-5, 40);
    QCOMPARE(f.menu->button(c)->pos(), QPoint(0, 128));
}

void TestKiroMenu::fullMenuAddsNothing()
{
    Fixture f;
    makeMenu(f);
    // The ids start at 2001, outside the range taken as branch commands.
    for (int i = 1; i < MenuTree::SlotCount; ++i)
        QCOMPARE(f.menu->AddItem(QString::number(i), 2000 + i, 0, QIcon(), 32, 32), i);
    const size_t reports = f.parent.notes.size();
    const auto buttons = f.menu->findChildren<CKiroButton *>().size();
    QCOMPARE(buttons, qsizetype(199));

    QCOMPARE(f.menu->AddBranch(QStringLiteral("no room"), 0), 0);
    QCOMPARE(f.menu->AddItem(QStringLiteral("no room"), 1, 0, QIcon(), 32, 32), 0);
    // A refused add must leave no stray button behind and send no size report.
    QCOMPARE(f.menu->findChildren<CKiroButton *>().size(), buttons);
    QCOMPARE(f.parent.notes.size(), reports);
    // Each item takes 2 + 45 = 47 rows, so the last of the 199 ends at 9353.
    QCOMPARE(f.menu->GetContentHeight(), 199 * 47);
}

void TestKiroMenu::requestClosePostsClose()
{
    Fixture f;
    makeMenu(f);
    f.menu->RequestClose();
    // The request is posted: nothing arrives during the call, and the note comes once the event
    // loop runs.
    QVERIFY(f.parent.notes.empty());
    QTRY_COMPARE(f.parent.notesOf(Told::Close).size(), size_t(1));
}

void TestKiroMenu::paintsBackgroundAndBranchFaces()
{
    Fixture f;
    makeMenu(f);
    const int a = f.menu->AddBranch(QStringLiteral("A"), 0);
    const QImage image = f.menu->grab().toImage();
    // Well clear of the single branch, which covers x 0 to 179 and y 2 to 31; row 1 below is in
    // the gap above it.
    QCOMPARE(image.pixelColor(300, 300), QColor(25, 25, 25));
    // Between the entries: the menu's background.
    QCOMPARE(image.pixelColor(90, 1), QColor(25, 25, 25));
    // A closed branch shows a raised face in the branch colour.
    const QPoint inFace = f.menu->button(a)->geometry().topLeft() + QPoint(12, 15);
    QCOMPARE(image.pixelColor(inFace), QColor(255, 128, 64));
}

void TestKiroMenu::focusNeverJumpsToABystander()
{
    Fixture f;
    makeMenu(f);
    // A key button of the page beside the menu, next in the focus chain.
    auto *freeze = new CKiroButton(&f.parent);
    // Created before the entries and outside the menu, this is the bystander that Qt's focus chain
    // could pick when a focused widget is hidden.
    freeze->Create(QStringLiteral("Freeze"), CKiroButton::NormalFace, QRect(250, 10, 100, 30), &f.parent, 900);
    const int outer = f.menu->AddBranch(QStringLiteral("Engine"), 0);
    const int inner = f.menu->AddBranch(QStringLiteral("Injectors"), outer);
    f.menu->AddItem(QStringLiteral("Balance test"), 57, inner, QIcon(), 32, 32);
    f.menu->AddItem(QStringLiteral("About"), 58, 0, QIcon(), 32, 32);
    f.parent.activateWindow();
    // QApplication::focusWidget gives a useful answer only while a window of the application is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(&f.parent));

    // Opening a branch lays the menu out again; the clicked branch keeps the focus.
    QTest::mouseClick(f.menu->button(outer), Qt::LeftButton);
    QVERIFY(f.menu->tree().entry(outer).expanded);
    QCOMPARE(QApplication::focusWidget(), f.menu->button(outer));

    // A focused branch that a layout hides leaves the focus with the window.
    f.menu->button(inner)->setFocus();
    // click() does not move the focus, as a mouse click could, so the inner branch still has it at
    // the moment the layout hides it.
    f.menu->button(outer)->click();
    QVERIFY(!f.menu->button(inner)->isVisible());
    // Hiding a focused widget normally makes Qt pass the focus along the chain; here the window
    // itself must end up with it, so that a later key press does not trigger a button the user
    // never chose.
    QCOMPARE(QApplication::focusWidget(), &f.parent);
    QVERIFY(!freeze->hasFocus());
}

QTEST_MAIN(TestKiroMenu)
#include "tst_kiromenu.moc"
