// What assistive technology reads of the console's controls (role, name, text, value, state) and that their press
// action clicks a button exactly as the pointer does.
#include "testing/MouseDrive.h"
#include "widgets/kiroaccessible.h"
#include "widgets/kirobutton.h"
#include "widgets/kirolistwnd.h"
#include "widgets/kiromessagebox.h"
#include "widgets/kiroprogress.h"
#include "widgets/kiroscrollbar.h"
#include "widgets/kiroshowbox.h"
#include "widgets/kirostatic.h"
#include "widgets/kirosysbutton.h"
#include "widgets/kiroworkbar.h"

#include <QAccessible>
#include <QListWidget>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include <functional>

using namespace orbanex;

namespace {

using MakeControl = std::function<QWidget *(QWidget &parent)>;

// One row's expectations. The defaults describe a control that offers nothing, so a row spells out
// what its control adds.
struct Expected {
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString text;       // the text interface's whole text; null when there is none
    QVariant value;     // the value interface's current value; invalid when there is none
    bool press = false; // offers the press action
    bool checkable = false;
    bool busy = false;
};

// The fixed command id 7 is what the press tests later look for as "command 7".
CKiroButton *button(QWidget &parent, const QString &caption, quint32 style)
{
    auto *b = new CKiroButton(&parent);
    b->Create(caption, style, QRect(0, 0, 120, 40), &parent, 7);
    return b;
}

// Create reparents and shows the button, and for Maximise it also starts watching the window, so
// the parent must exist first.
CKiroSysButton *sysButton(QWidget &parent, int glyph)
{
    auto *b = new CKiroSysButton(&parent);
    b->Create(glyph, 0, 0, 15, &parent, 101);
    return b;
}

// Qt owns and caches the interface, so tests must not delete it.
QAccessibleInterface *accessible(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// A control without a text interface yields a null string, which matches the default in Expected.
QString wholeText(QAccessibleInterface *iface)
{
    QAccessibleTextInterface *text = iface->textInterface();
    return text ? text->text(0, text->characterCount()) : QString();
}

} // namespace

// Test columns are stored as QVariant, so both types must be known to the meta-type system.
Q_DECLARE_METATYPE(MakeControl)
Q_DECLARE_METATYPE(Expected)

class TestKiroAccessible : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_parent;

private slots:
    void initTestCase()
    {
        // Keeps settings and data paths away from the user's real ones.
        QStandardPaths::setTestModeEnabled(true);
        // Has to come before the first query, since Qt caches the interface it makes for a widget.
        kiro::installAccessibleInterfaces();
    }
    void init()
    {
        // Runs before each test and each data row, so no control or window geometry carries over.
        m_parent = std::make_unique<QWidget>();
        m_parent->resize(400, 300);
    }
    // Deleting the parent deletes the controls made under it.
    void cleanup() { m_parent.reset(); }

    // Rows hold factories rather than widgets, because the parent a control needs is made afresh
    // by init for each row.
    void controlsReadAsWhatTheyAre_data()
    {
        QTest::addColumn<MakeControl>("make");
        QTest::addColumn<Expected>("expected");

        // The caption is both the input and the expected name. The inner lambda copies its
        // captures, as it runs long after buttonRow has returned.
        const auto buttonRow = [](const char *row, const char *caption, quint32 style, bool checkable) {
            QTest::newRow(row) << MakeControl([=](QWidget &p) { return button(p, caption, style); })
                               << Expected{QAccessible::PushButton, caption, {}, {}, true, checkable, false};
        };
        buttonRow("key button", "START", CKiroButton::SendKeyPress | CKiroButton::NormalFace, false);
        // The name must come from the caption even when the button does not draw it.
        buttonRow("key button with an icon and no drawn caption", "Freeze",
                  CKiroButton::SendKeyPress | CKiroButton::IconBox | CKiroButton::Frame, false);
        buttonRow("menu item", "Live data", 300, false);
        // Qt normally reads & as a mnemonic marker; here both forms must come back unchanged.
        buttonRow("key button with & as written", "Fuel && &air", CKiroButton::SendKeyPress | CKiroButton::NormalFace,
                  false);
        // Toggle is the one style in these rows that must report itself checkable.
        buttonRow("menu branch", "Engine", CKiroButton::Toggle, true);
        buttonRow("message box answer", "YES", CKiroButton::Frame | CKiroButton::HideInNormal, false);

        // Create gets just a glyph, so the name expected here has to be derived from it.
        const auto sysRow = [](const char *row, int glyph, const char *name) {
            QTest::newRow(row) << MakeControl([=](QWidget &p) { return sysButton(p, glyph); })
                               << Expected{QAccessible::PushButton, name, {}, {}, true, false, false};
        };
        sysRow("close", CKiroSysButton::Close, "Close");
        sysRow("minimise", CKiroSysButton::Minimise, "Minimise");
        // The 400 by 300 parent is neither maximised nor equal to the work area, so restoresWindow
        // gives false.
        sysRow("maximise in a window smaller than the screen", CKiroSysButton::Maximise, "Maximise");

        // A label's words are expected twice, as its name and through the text interface.
        QTest::newRow("label: & as written") << MakeControl([](QWidget &p) {
            auto *label = new CKiroStatic(&p);
            label->Create(QStringLiteral("&Fuel && air"), QRect(0, 0, 200, 20), &p);
            return label;
        }) << Expected{QAccessible::StaticText, "&Fuel && air", "&Fuel && air", {}, false, false, false};
        QTest::newRow("status line") << MakeControl([](QWidget &p) {
            auto *label = new CKiroStatic(&p);
            label->Create(QStringLiteral("Orbanex ready..."), QRect(0, 0, 200, 20), &p);
            // The same class as a plain label; this call alone makes the role differ from the row
            // above.
            kiro::setAccessibleRole(*label, QAccessible::StatusBar);
            return label;
        }) << Expected{QAccessible::StatusBar, "Orbanex ready...", "Orbanex ready...", {}, false, false, false};
        QTest::newRow("value box: caption names it, the value is its text") << MakeControl([](QWidget &p) {
            auto *box = new CKiroShowBox(&p);
            box->Create(QRect(0, 0, 200, 60), &p, 2001);
            box->SetCaption(QStringLiteral("Idle rpm"));
            // The value is expected from the text interface, so the row leaves the numeric value
            // invalid.
            box->SetValue(QStringLiteral("850"));
            return box;
        }) << Expected{QAccessible::StaticText, "Idle rpm", "850", {}, false, false, false};
        QTest::newRow("progress bar") << MakeControl([](QWidget &p) {
            auto *bar = new CKiroProgress(&p);
            bar->Create(QRect(0, 0, 200, 20), &p);
            bar->SetRange(0, 1000);
            // The expected value is the raw position, 250 in a range of 1000, and not 25 per cent.
            bar->SetPos(250);
            return bar;
        }) << Expected{QAccessible::ProgressBar, "", {}, 250, false, false, false};
        QTest::newRow("running work bar") << MakeControl([](QWidget &p) {
            auto *bar = new CKiroWorkBar(&p);
            bar->Create(QRect(0, 0, 100, 17), &p);
            // Starting the bar is what should set the busy state, which no other row expects.
            bar->Start();
            return bar;
        }) << Expected{QAccessible::Animation, "Busy", {}, {}, false, false, true};
        QTest::newRow("scroll bar") << MakeControl([](QWidget &p) {
            auto *bar = new CKiroScrollBar(&p);
            bar->Create(CKiroScrollBar::Vertical, &p);
            bar->Reposition(0, 0, 200, 200);
            // The expected 0 is a real value from the value interface, unlike the invalid QVariant
            // of controls that have none.
            bar->SetRange(0, 1340, 200);
            return bar;
        }) << Expected{QAccessible::ScrollBar, "", {}, 0, false, false, false};
    }
    void controlsReadAsWhatTheyAre()
    {
        QFETCH(MakeControl, make);
        QFETCH(Expected, expected);
        QWidget *control = make(*m_parent);
        // Child widgets count as visible only once their window is shown, and the state check
        // below needs that.
        m_parent->show();

        QAccessibleInterface *iface = accessible(control);
        QVERIFY(iface);
        QCOMPARE(iface->role(), expected.role);
        QCOMPARE(iface->text(QAccessible::Name), expected.name);
        QCOMPARE(wholeText(iface), expected.text);
        // A missing value interface becomes an invalid QVariant, so one comparison covers both
        // kinds of control.
        QCOMPARE(iface->valueInterface() ? iface->valueInterface()->currentValue() : QVariant(), expected.value);
        QCOMPARE(iface->state().checkable, expected.checkable);
        QCOMPARE(iface->state().busy, expected.busy);
        QVERIFY(!iface->state().invisible);
        // Controls without actions give an empty list, so the same check proves that they offer no
        // press.
        const QStringList actions = iface->actionInterface() ? iface->actionInterface()->actionNames() : QStringList();
        QCOMPARE(actions.contains(QAccessibleActionInterface::pressAction()), expected.press);
        // The parent's tree holds the control, so a screen reader walking the window finds it.
        QAccessibleInterface *parent = accessible(m_parent.get());
        // indexOfChild gives -1 for an interface that the parent does not list.
        QVERIFY(parent->indexOfChild(iface) >= 0);
    }

    // The maximise button reads "Restore" while its window fills the screen's work area.
    // (That a screen reader hears the change is checked over the accessibility bus: the
    // offscreen platform has none, so it delivers no accessibility events.)
    void maximiseReadsRestoreWhileTheWindowFillsTheScreen()
    {
        // Create records the window's state at this point; later changes reach the button through
        // its event filter on the window.
        CKiroSysButton *maximise = sysButton(*m_parent, CKiroSysButton::Maximise);
        m_parent->setGeometry(100, 100, 400, 300);
        m_parent->show();
        QCOMPARE(accessible(maximise)->text(QAccessible::Name), QStringLiteral("Maximise"));
        // The window is not maximised here; matching the work area exactly is enough for
        // restoresWindow.
        m_parent->setGeometry(m_parent->screen()->availableGeometry());
        QCOMPARE(accessible(maximise)->text(QAccessible::Name), QStringLiteral("Restore"));
        // Now the window state itself decides, whatever the geometry.
        m_parent->showMaximized();
        QCOMPARE(accessible(maximise)->text(QAccessible::Name), QStringLiteral("Restore"));
    }

    // The press action goes the pointer's way: the same notifications in the same order,
    // and a toggle flips, so a key button's code reaches its receiver as on a click.
    void pressActionClicksAsThePointerDoes_data()
    {
        QTest::addColumn<quint32>("style");
        // The log expected from either route, in order of arrival.
        QTest::addColumn<QStringList>("heard");
        const quint32 key = CKiroButton::SendKeyPress | CKiroButton::NormalFace;
        // 0x010203 printed in base 16 without padding reads 10203.
        QTest::newRow("key button") << key << QStringList{"key 10203", "command 7"};
        QTest::newRow("choice box's Change")
            << quint32(CKiroButton::SendChoiceNext | CKiroButton::IconBox) << QStringList{"next", "command 7"};
        // A toggle sends neither a key nor a choice, so its log holds just the flip and the
        // command.
        QTest::newRow("menu branch") << quint32(CKiroButton::Toggle) << QStringList{"toggled", "command 7"};
    }
    void pressActionClicksAsThePointerDoes()
    {
        QFETCH(quint32, style);
        QFETCH(QStringList, heard);
        // Writes each signal into one log, so that the order across different signals can be
        // compared too.
        const auto listen = [](CKiroButton *b, QStringList &log) {
            b->SetKeyCode(0x010203);
            QObject::connect(b, &CKiroButton::keyPressed, b,
                             [&log](quint32 code) { log << QStringLiteral("key %1").arg(code, 0, 16); });
            QObject::connect(b, &CKiroButton::choiceNext, b, [&log] { log << QStringLiteral("next"); });
            // toggled() is read when command arrives, so "toggled" in the log shows that the flip
            // came before the command.
            QObject::connect(b, &CKiroButtonBase::command, b, [&log, b](int id) {
                if (b->toggled())
                    log << QStringLiteral("toggled");
                log << QStringLiteral("command %1").arg(id);
            });
        };
        QStringList byPointer;
        QStringList byAction;
        // Two buttons of the same style, because a toggle clicked twice would flip back and spoil
        // the comparison.
        CKiroButton *clicked = button(*m_parent, QStringLiteral("A"), style);
        CKiroButton *pressed = button(*m_parent, QStringLiteral("B"), style);
        listen(clicked, byPointer);
        listen(pressed, byAction);
        m_parent->show();

        testsupport::clickButton(clicked);
        QCOMPARE(byPointer, heard);

        accessible(pressed)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The click waits for the event loop, so the request that asked for it is answered first.
        QVERIFY(byAction.isEmpty());
        // Runs the event loop until the log matches or the time-out passes.
        QTRY_COMPARE(byAction, heard);
        // The action must leave no trace of a press: the button is back to Normal and up.
        QCOMPARE(pressed->state(), int(CKiroButtonBase::Normal));
        QVERIFY(!pressed->isDown());
    }

    void pressActionOnADisabledButtonDoesNothing()
    {
        CKiroButton *key = button(*m_parent, QStringLiteral("START"), CKiroButton::SendKeyPress);
        int heard = 0;
        // Both signals feed one counter, so either of them would fail the test.
        connect(key, &CKiroButton::keyPressed, this, [&heard] { ++heard; });
        connect(key, &CKiroButtonBase::command, this, [&heard] { ++heard; });
        key->setEnabled(false);
        m_parent->show();
        accessible(key)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // An enabled button's click arrives through the event loop. Checking at once would pass
        // even with a click still queued, so the loop runs for 50 ms first.
        QTest::qWait(50);
        QCOMPARE(heard, 0);
        QVERIFY(accessible(key)->state().disabled);
    }

    // A question reads as an alert with its lines and its two answers; pressing an
    // answer ends the box with that answer.
    void messageBoxReadsItsQuestionAndAnswers()
    {
        // A local with a parent is fine here: it is destroyed at the end of the test, before
        // cleanup deletes the parent.
        CKiroMessageBox box(m_parent.get());
        // The CR LF counts as one break: the description below joins the lines with a single \n,
        // and the children show two separate texts.
        box.Create(QStringLiteral("Clear all fault codes?\r\nThe engine must be off."), CKiroMessageBox::Question,
                   m_parent.get());
        m_parent->show();
        // show returns at once, where a modal exec would block the checks that follow.
        box.show();
        QAccessibleInterface *iface = accessible(&box);
        QCOMPARE(iface->role(), QAccessible::AlertMessage);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("ORBANEX"));
        QCOMPARE(iface->text(QAccessible::Description),
                 QStringLiteral("Clear all fault codes?\nThe engine must be off."));

        QStringList texts;
        QStringList buttons;
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface *child = iface->child(i);
            // Static texts with an empty name are passed over, so the exact comparison below sees
            // the question's lines alone.
            if (child->role() == QAccessible::StaticText && !child->text(QAccessible::Name).isEmpty())
                texts << child->text(QAccessible::Name);
            if (child->role() == QAccessible::PushButton)
                buttons << child->text(QAccessible::Name);
        }
        QCOMPARE(texts, (QStringList{"Clear all fault codes?", "The engine must be off."}));
        // Checks presence alone, so the order of the buttons is free. Close is expected beside the
        // two answers.
        QVERIFY2(buttons.contains("YES") && buttons.contains("NO") && buttons.contains("Close"),
                 qPrintable(buttons.join(", ")));

        // The right button is the answer that must end the box with IDCANCEL.
        accessible(box.rightButton())->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The press is carried out from the event loop, so the box is still open when doAction
        // returns.
        QTRY_VERIFY(!box.isVisible());
        QCOMPARE(box.result(), kiro::IDCANCEL);
    }

    void listWindowNamesItsListAfterItsTitle()
    {
        CKiroListWnd window(m_parent.get(), QStringLiteral("Choose a fault"));
        // Two items, so that the count and the order can both be checked.
        window.list()->addItems({QStringLiteral("P0101 Air flow sensor"), QStringLiteral("P0380 Glow plug")});
        window.show();
        QCOMPARE(accessible(&window)->role(), QAccessible::Dialog);
        QCOMPARE(accessible(&window)->text(QAccessible::Name), QStringLiteral("Choose a fault"));
        QAccessibleInterface *list = accessible(window.list());
        // The list is given no name here, so it has to take the window's title.
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Choose a fault"));
        QCOMPARE(list->childCount(), 2);
        // Children count from 0, so index 1 is the second item added.
        QCOMPARE(list->child(1)->text(QAccessible::Name), QStringLiteral("P0380 Glow plug"));
    }
};

// Creates the QApplication that widgets need, then runs the private slots as tests.
QTEST_MAIN(TestKiroAccessible)
#include "tst_kiroaccessible.moc"
