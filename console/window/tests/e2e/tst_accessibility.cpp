// The real console window as assistive technology walks it, against the simulated unit on a pseudo-terminal: a
// page's controls read with their live contents, every field, bar and list of the demo pages is named after the label
// before it, the window's own buttons and status line are named, and the press action on a key button sends its key
// code to the unit.
#include "ConsoleRig.h"
#include "simunit/DemoScenario.h"
#include "widgets/kiroaccessible.h"
#include "window/COrbanexNewDlg.h"

#include <QAccessible>
#include <QMap>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>

using namespace orbanex;

using namespace orbanex::e2e;
using namespace simunit;

namespace {

// Three different bytes, so a swapped or lost byte shows: the unit must report 0x010203 as 0x01,
// 0x02, 0x03, high byte first.
constexpr quint32 kStartKey = 0x010203;

// Builds the small menu for the tests that do not use the demo pages. Page 5 holds one control of
// each kind they read, and the numbers 1 to 7 are how the unit addresses them later: 5 takes the
// list lines, 6 the progress, 7 the read-only text, and 2 to 4 a run of data.
MenuDescription testMenu()
{
    MenuDescription menu;
    menu.branch("Engine").item("Live data", 5, 2).endBranch();
    menu.page(5)
        .keyButton(1, {2, 2, 30, 12}, "START", kStartKey)
        .editField(2, {2, 14, 40, 20})
        .label(3, {42, 14, 80, 20}, "LABEL")
        .valueBox(4, {42, 22, 100, 32}, "Idle rpm")
        .listBox(5, {2, 34, 60, 70})
        .progressBar(6, {62, 34, 120, 40})
        .readOnlyField(7, {2, 72, 120, 80});
    return menu;
}

// Every interface below `root`, depth first, as a screen reader walks the window.
QList<QAccessibleInterface *> descendants(QAccessibleInterface *root)
{
    // Each child goes in ahead of its own subtree, and a null child is skipped. `root` itself is
    // dereferenced unchecked, so callers must pass a live window. Hidden elements are kept; a
    // caller that wants only what shows must test the invisible state itself.
    QList<QAccessibleInterface *> found;
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface *child = root->child(i)) {
            found << child;
            found << descendants(child);
        }
    }
    return found;
}

// Returns the first match in walk order, with role and name both equal exactly, or null when there
// is none. Qt owns the interfaces, so callers never delete them, and a pointer must not be used
// after its widget is gone, at the latest when cleanup() drops the rig.
QAccessibleInterface *findByName(QWidget *window, QAccessible::Role role, const QString &name)
{
    for (QAccessibleInterface *iface : descendants(QAccessible::queryAccessibleInterface(window))) {
        if (iface->role() == role && iface->text(QAccessible::Name) == name)
            return iface;
    }
    return nullptr;
}

// Hidden elements count too, so a test that expects a size of 1 speaks for the whole window, not
// just for what is on view.
QList<QAccessibleInterface *> findByRole(QWidget *window, QAccessible::Role role)
{
    QList<QAccessibleInterface *> found;
    for (QAccessibleInterface *iface : descendants(QAccessible::queryAccessibleInterface(window))) {
        if (iface->role() == role)
            found << iface;
    }
    return found;
}

// Reads the content, as opposed to the name, of an element. A null interface or one without text
// support gives an empty string, so a comparison with expected text fails instead of crashing.
QString wholeText(QAccessibleInterface *iface)
{
    QAccessibleTextInterface *text = iface ? iface->textInterface() : nullptr;
    return text ? text->text(0, text->characterCount()) : QString();
}

} // namespace

// Qt Test runs init() and cleanup() around every test function and every data row, so each starts
// with its own line, window and unit and no state passes from one to the next.
class TestAccessibility : public QObject {
    Q_OBJECT

    std::unique_ptr<ConsoleRig> m_rig;

    // Valid only between init() and cleanup(), while the rig exists.
    QWidget *window() const { return m_rig->window.get(); }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Done once, before the first window exists, because Qt caches the interface it creates
        // for an object.
        kiro::installAccessibleInterfaces();
    }

    void init()
    {
        // The menu is chosen by the running function's name: a new test starting with "demoPages"
        // gets the demo menu, any other gets testMenu().
        const bool demo = QByteArray(QTest::currentTestFunction()).startsWith("demoPages");
        m_rig = std::make_unique<ConsoleRig>(demo ? DemoScenario::menu() : testMenu());
        QVERIFY2(m_rig->start(), qPrintable(m_rig->line.errorText()));
        QVERIFY(m_rig->connectAndUpload());
        // The upload has ended on the unit's side, but the window may still have to build its
        // buttons. In testMenu() entry 1 is "Engine" and entry 2 "Live data", so waiting for 2
        // means both can be looked up.
        QTRY_VERIFY(ConsoleTestAccess(*m_rig->window).menuWnd()->treeMenu().button(2));
    }
    void cleanup() { m_rig.reset(); }

    void windowButtonsAndStatusLineAreNamed()
    {
        for (const char *name : {"Close", "Minimise", "Restore", "Com setting", "info"}) {
            QAccessibleInterface *button = findByName(window(), QAccessible::PushButton, QString::fromLatin1(name));
            QVERIFY2(button, name);
            QVERIFY(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        }
        const QList<QAccessibleInterface *> status = findByRole(window(), QAccessible::StatusBar);
        QCOMPARE(status.size(), 1);
        QCOMPARE(status.constFirst()->text(QAccessible::Name), ConsoleTestAccess(*m_rig->window).statusLine().text());
        // Needed beside the comparison above, which two empty strings would also pass.
        QVERIFY(!status.constFirst()->text(QAccessible::Name).isEmpty());

        // The tree menu's branch reads as a toggle that opens its items.
        QAccessibleInterface *branch = findByName(window(), QAccessible::PushButton, QStringLiteral("Engine"));
        QVERIFY(branch);
        QVERIFY(branch->state().checkable);
        QVERIFY(!branch->state().checked);
        QVERIFY(branch->state().expandable);
        QVERIFY(!branch->state().expanded);
        // Found even while its branch is closed, because the walk includes hidden elements; the
        // invisible state is what tells closed from open.
        QAccessibleInterface *item = findByName(window(), QAccessible::PushButton, QStringLiteral("Live data"));
        QVERIFY(item);
        QVERIFY(item->state().invisible);
        branch->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(!item->state().invisible);
        QVERIFY(branch->state().checked);
        QVERIFY(branch->state().expanded);
        QVERIFY(!item->state().expandable);
    }

    // Each demo page as a screen reader meets it: no text field, bar or list without a
    // name, those with a label before them named after it, and each choice box's
    // button named after its choice.
    void demoPagesNameEveryControl_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("named"); // role:name pairs the page must show

        // The number is the page the unit is asked to show. An empty list asks for no particular
        // control, leaving the general checks on names.
        QTest::newRow("live data") << 11 << QStringList{"bar:Throttle", "bar:Boost"};
        QTest::newRow("balance test") << 12 << QStringList{};
        QTest::newRow("injector codes") << 13
                                        << QStringList{"text:Cylinder 1", "text:Cylinder 2", "text:Cylinder 3",
                                                       "text:Cylinder 4", "text:Cylinder 5"};
        QTest::newRow("store a log") << 21 << QStringList{"bar:Store the last recorded log on the PC"};
        QTest::newRow("vehicle") << 31 << QStringList{"text:VIN", "button:Change Gearbox", "button:Change Market"};
        QTest::newRow("fault memory") << 41 << QStringList{};
        QTest::newRow("about") << 42 << QStringList{"text:Simulated unit"};
    }
    void demoPagesNameEveryControl()
    {
        QFETCH(int, page);
        QFETCH(QStringList, named);

        QVERIFY(m_rig->unitDo([page](SimulatedUnit &unit) { return unit.showPage(quint16(page)); }));
        // The search starts at the client window, so the window's own buttons and the tree menu do
        // not mix with the page's controls.
        QWidget *client = ConsoleTestAccess(*m_rig->window).clientWnd();
        const QMap<QString, QAccessible::Role> roles{{"text", QAccessible::EditableText},
                                                     {"bar", QAccessible::ProgressBar},
                                                     {"list", QAccessible::List},
                                                     {"button", QAccessible::PushButton}};
        // The page's controls with their roles and names, once the page shows them all.
        QStringList shown;
        const auto readPage = [&] {
            // This runs again on each poll, so names from an earlier, half-built page must go
            // first.
            shown.clear();
            for (QAccessibleInterface *iface : descendants(QAccessible::queryAccessibleInterface(client))) {
                if (iface->state().invisible)
                    continue;
                for (auto role = roles.begin(); role != roles.end(); ++role) {
                    if (iface->role() == role.value())
                        shown << role.key() + ':' + iface->text(QAccessible::Name);
                }
            }
            return std::all_of(named.begin(), named.end(), [&](const QString &one) { return shown.contains(one); });
        };
        QTRY_VERIFY2(readPage(), qPrintable(shown.join(" | ")));
        // A nameless control reads as its role and a bare colon, such as "bar:", and fails here.
        // Buttons are exempt from this check.
        for (const QString &control : std::as_const(shown)) {
            if (!control.startsWith("button:"))
                QVERIFY2(!control.endsWith(':'), qPrintable("unnamed " + control));
        }
        // The list's contains() compares whole entries: "button:Change Market" passes, while a
        // bare "button:Change", which lacks its choice, fails.
        QVERIFY2(!shown.contains("button:Change"), qPrintable(shown.join(" | ")));
    }

    // What the unit filled in reads back through assistive technology as it shows.
    void pageReadsWithItsLiveContents()
    {
        // The page must show before its controls are filled. sendData(2, 4, ...) spreads its three
        // texts over controls 2, 3 and 4: "SAJAA" to the edit field, "COOLANT" over the label's
        // "LABEL", "850" to the value box.
        QVERIFY(m_rig->unitDo([](SimulatedUnit &unit) {
            return unit.showPage(5) && unit.sendList(5, {"P0101 AIR FLOW", "P0380 GLOW PLUG"})
                   && unit.sendText(7, "READ BACK") && unit.sendData(2, 4, {"SAJAA", "COOLANT", "850"})
                   && unit.sendProgress(6, 1000, 250).has_value();
        }));
        // Progress is sent last, so once the bar reads 250 the earlier contents have come as well
        // and the checks below need no waiting. Testing the size first keeps constFirst() off an
        // empty list.
        QTRY_VERIFY(
            findByRole(window(), QAccessible::ProgressBar).size() == 1
            && findByRole(window(), QAccessible::ProgressBar).constFirst()->valueInterface()->currentValue().toInt()
                   == 250);

        QAccessibleInterface *bar = findByRole(window(), QAccessible::ProgressBar).constFirst();
        QCOMPARE(bar->valueInterface()->maximumValue().toInt(), 1000);

        QAccessibleInterface *key = findByName(window(), QAccessible::PushButton, QStringLiteral("START"));
        QVERIFY(key);
        QAccessibleInterface *label = findByName(window(), QAccessible::StaticText, QStringLiteral("COOLANT"));
        QVERIFY(label);
        QCOMPARE(wholeText(label), QStringLiteral("COOLANT"));
        // A value box is found by its caption, which is its name, while its text is the live
        // value; for the label above, both are the same.
        QAccessibleInterface *value = findByName(window(), QAccessible::StaticText, QStringLiteral("Idle rpm"));
        QVERIFY(value);
        QCOMPARE(wholeText(value), QStringLiteral("850"));

        // The editable and the read-only field share this role, so both texts are looked for in
        // any order.
        QList<QAccessibleInterface *> fields = findByRole(window(), QAccessible::EditableText);
        QStringList fieldTexts;
        for (QAccessibleInterface *field : fields)
            fieldTexts << wholeText(field);
        QVERIFY2(fieldTexts.contains("SAJAA") && fieldTexts.contains("READ BACK"), qPrintable(fieldTexts.join('|')));

        const QList<QAccessibleInterface *> lists = findByRole(window(), QAccessible::List);
        QCOMPARE(lists.size(), 1);
        QCOMPARE(lists.constFirst()->childCount(), 2);
        // Children count from 0, so child(1) is the second line sent.
        QCOMPARE(lists.constFirst()->child(1)->text(QAccessible::Name), QStringLiteral("P0380 GLOW PLUG"));
    }

    // A key button pressed through assistive technology reaches the unit as a click
    // does: its key code in the status bytes, and the console busy until the unit takes it.
    void pressActionSendsTheKeyCodeToTheUnit()
    {
        QVERIFY(m_rig->unitDo([](SimulatedUnit &unit) { return unit.showPage(5); }));
        QAccessibleInterface *key = nullptr;
        // The page appears some time after the unit's request, so the lookup is repeated until it
        // yields a button; the assignment inside the condition keeps the one found.
        QTRY_VERIFY((key = findByName(window(), QAccessible::PushButton, QStringLiteral("START"))));
        key->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(m_rig->window && ConsoleTestAccess(*m_rig->window).services().busy());

        // Asking for the status does not take the key: the status line still reads busy
        // afterwards, until takeKey() below releases the console.
        const auto status = m_rig->unitDo([](SimulatedUnit &unit) { return unit.status(); });
        QVERIFY(status);
        QCOMPARE(status->keyBytes, (std::array<quint8, 3>{0x01, 0x02, 0x03}));
        QAccessibleInterface *statusBar = findByRole(window(), QAccessible::StatusBar).constFirst();
        QCOMPARE(statusBar->text(QAccessible::Name), SessionServices::BusyText);

        QVERIFY(m_rig->unitDo([](SimulatedUnit &unit) { return unit.takeKey(); }));
        // The same interface is read again, which shows that its name follows the status line's
        // text as it changes.
        QTRY_COMPARE(statusBar->text(QAccessible::Name), SessionServices::ReadyText);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
