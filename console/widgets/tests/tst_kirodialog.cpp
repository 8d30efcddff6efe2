// CKiroDialog's results, where it places itself, minimising and dragging by the band, and how CKiroStatic lays out
// its text.
#include "testing/MouseDrive.h"
#include "widgets/kirobutton.h"
#include "widgets/kirodialog.h"
#include "widgets/kirostatic.h"
#include "widgets/kirosysbutton.h"
#include "widgets/labeltext.h"

#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace orbanex;

namespace {

using testsupport::clickButton;
using testsupport::sendMouse;

using Action = std::function<void(CKiroDialog *)>;

// A popup window with one button whose clicks are commands of the window, as the
// console's popup windows have their OK and answer buttons.
class CommandButtonDialog : public CKiroDialog {
public:
    // With no owner and the second argument true, which makes the system buttons visible, so the
    // close button row has something to click.
    CommandButtonDialog() : CKiroDialog(nullptr, true) {}

    // The id serves both as caption and as the command number handed to Create. The rows call this
    // from inside the modal run, so the button appears on a window that is already on screen.
    CKiroButton *addCommandButton(int id)
    {
        auto *button = new CKiroButton(this);
        button->Create(QString::number(id), CKiroButton::NormalFace, QRect(20, 40, 80, 30), this, id);
        takeCommandsOf(*button);
        return button;
    }
};

// Runs the dialog modally and does `action` once it is on screen.
int runModal(CKiroDialog &dialog, const Action &action)
{
    // The zero timer fires once an event loop runs, and that is the one inside DoModal, so it has
    // to be queued before that call. The lambda keeps its own copy of the action. An action that
    // leaves the dialog open ends the run with -1, which no row expects, so the caller's
    // comparison fails instead of hanging.
    QTimer::singleShot(0, &dialog, [&dialog, action] {
        QTRY_VERIFY(dialog.isVisible());
        action(&dialog);
        // A failed action must not leave the test waiting in the modal loop.
        if (dialog.isVisible() && !dialog.isMinimized())
            dialog.done(-1);
    });
    return dialog.DoModal();
}

} // namespace

// Lets QTest keep an Action in a data column, which goes through Qt's meta-type system. The macro
// specialises a Qt template, so it stands at global scope, after the anonymous namespace closes
// and before the first addColumn<Action>.
Q_DECLARE_METATYPE(Action)

class TestKiroDialog : public QObject {
    Q_OBJECT

private slots:
    // Points QStandardPaths at separate test locations, so nothing stored through it during a run
    // lands among the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void doModalResults_data();
    void doModalResults();
    void placesItselfBeforeItIsShown_data();
    void placesItselfBeforeItIsShown();
    void minimisingAModalDialogMinimisesItsOwner_data();
    void minimisingAModalDialogMinimisesItsOwner();
    void drawsBandFrameAndBevel_data();
    void drawsBandFrameAndBevel();
    void systemButtonsSitInTheBand_data();
    void systemButtonsSitInTheBand();
    void dragStartsOnlyInTheBand_data();
    void dragStartsOnlyInTheBand();
    void dragMovesTheWindowWithThePointer();
    void labelLayout_data();
    void labelLayout();
    void labelDrawsEachLineBelowTheLast();
};

void TestKiroDialog::doModalResults_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("result");

    // The button is made when the action runs, not when the row is built. The cast holds because
    // doModalResults, which consumes these rows, runs a CommandButtonDialog.
    const auto command = [](int id) {
        return Action(
            [id](CKiroDialog *d) { clickButton(static_cast<CommandButtonDialog *>(d)->addCommandButton(id)); });
    };
    const auto key = [](Qt::Key k) { return Action([k](CKiroDialog *d) { QTest::keyClick(d, k); }); };

    QTest::newRow("command 1") << command(1) << 1;
    QTest::newRow("command 2") << command(2) << 2;
    // The result is not just the id: 101 ends the run with 2, the same as Escape and the close
    // button.
    QTest::newRow("command 101") << command(101) << 2;
    QTest::newRow("close button") << Action([](CKiroDialog *d) { clickButton(d->closeButton()); }) << 2;
    // Both keys go to the dialog itself, which has no command button in these rows, so the window
    // must answer them on its own.
    QTest::newRow("Enter") << key(Qt::Key_Return) << 1;
    QTest::newRow("Escape") << key(Qt::Key_Escape) << 2;
    QTest::newRow("window closed") << Action([](CKiroDialog *d) { d->close(); }) << 2;
}

void TestKiroDialog::placesItselfBeforeItIsShown_data()
{
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QPoint>("movedTo"); // (-1, -1): not moved before showing

    // Frame margins aside, a 300 x 200 dialog centred here has its top left at (350, 250): 100 +
    // 400 - 150 and 50 + 300 - 100.
    QTest::newRow("centred over its owner") << QRect(100, 50, 800, 600) << QPoint(-1, -1);
    // Half of 601 is no whole number: the exact left edge would be 10 + 300.5 - 150 = 160.5, so
    // the dialog must round one way or the other.
    QTest::newRow("odd owner size") << QRect(10, 10, 601, 401) << QPoint(-1, -1);
    QTest::newRow("placed by its caller") << QRect(100, 50, 800, 600) << QPoint(40, 30);
}

void TestKiroDialog::placesItselfBeforeItIsShown()
{
    QFETCH(QRect, owner);
    QFETCH(QPoint, movedTo);

    QWidget ownerWindow;
    ownerWindow.setGeometry(owner);
    ownerWindow.show();
    // The frame geometry compared below is dependable only once the window system has shown the
    // owner.
    QVERIFY(QTest::qWaitForWindowExposed(&ownerWindow));
    CKiroDialog dialog(&ownerWindow, true);
    // The size is set before show, since centring depends on it.
    dialog.resize(300, 200);
    const bool placedByCaller = movedTo != QPoint(-1, -1);
    if (placedByCaller)
        dialog.move(movedTo);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (placedByCaller) {
        // QWidget::move positions the window with its frame, so the frame's corner is compared,
        // not that of the client area.
        QCOMPARE(dialog.frameGeometry().topLeft(), movedTo);
    } else {
        // Within the pixel that halving an odd size or a platform's frame margin may cost.
        const QPoint off = dialog.frameGeometry().center() - ownerWindow.frameGeometry().center();
        QVERIFY2(qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
    }
}

void TestKiroDialog::doModalResults()
{
    QFETCH(Action, action);
    QFETCH(int, result);

    CommandButtonDialog dialog;
    dialog.resize(300, 150);
    QCOMPARE(runModal(dialog, action), result);
    // The modal flag must be cleared by the time DoModal has returned, however the run ended.
    QVERIFY(!dialog.isModalRun());
}

void TestKiroDialog::minimisingAModalDialogMinimisesItsOwner_data()
{
    QTest::addColumn<bool>("modal");
    QTest::newRow("modal") << true;
    QTest::newRow("modeless") << false;
}

void TestKiroDialog::minimisingAModalDialogMinimisesItsOwner()
{
    QFETCH(bool, modal);

    QWidget owner;
    owner.resize(600, 400);
    owner.show();
    CKiroDialog dialog(&owner, true);
    dialog.resize(300, 150);
    bool ownerMinimised = false;
    // The owner's state is read while the dialog is still minimised, before done ends it. A failed
    // QVERIFY returns from this lambda alone and leaves ownerMinimised false; in the modal row,
    // runModal then closes the dialog.
    const Action minimise = [&ownerMinimised, &owner](CKiroDialog *d) {
        clickButton(d->minimiseButton());
        QVERIFY(d->isMinimized());
        ownerMinimised = owner.isMinimized();
        d->done(kiro::IDOK);
    };
    if (modal) {
        runModal(dialog, minimise);
    } else {
        // A modeless dialog has no loop of its own to wait for, so the action is called directly
        // after show.
        dialog.show();
        minimise(&dialog);
    }
    // Both directions count: a modal dialog takes its owner down with it, and a modeless one must
    // leave the owner as it was.
    QCOMPARE(ownerMinimised, modal);
}

// The points lie on both sides of the edges. Columns run from 0 to 299 and rows from 0 to 149: the
// bevel takes the outermost pixel, the left frame reaches column 3, the bottom frame starts at row
// 146, and the band ends at row 24.
void TestKiroDialog::drawsBandFrameAndBevel_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("color");

    const QColor orange(255, 128, 64);
    const QColor body(25, 25, 25);
    const QColor light(200, 200, 200);
    const QColor dark(100, 100, 100);
    // A 300 x 150 window.
    QTest::newRow("band") << QPoint(100, 12) << orange;
    QTest::newRow("band, last row") << QPoint(100, 24) << orange;
    QTest::newRow("body below the band") << QPoint(100, 25) << body;
    QTest::newRow("body inside the frame") << QPoint(4, 100) << body;
    QTest::newRow("left frame") << QPoint(1, 100) << orange;
    QTest::newRow("left frame, inner column") << QPoint(3, 100) << orange;
    QTest::newRow("right frame") << QPoint(296, 100) << orange;
    QTest::newRow("bottom frame") << QPoint(100, 146) << orange;
    QTest::newRow("body above the bottom frame") << QPoint(100, 145) << body;
    QTest::newRow("bevel top") << QPoint(100, 0) << light;
    QTest::newRow("bevel right") << QPoint(299, 100) << light;
    QTest::newRow("bevel bottom") << QPoint(100, 149) << dark;
    QTest::newRow("bevel left") << QPoint(0, 100) << dark;
    QTest::newRow("top-left corner: the dark run ends short of it") << QPoint(0, 0) << light;
    QTest::newRow("bottom-left corner") << QPoint(0, 149) << dark;
}

void TestKiroDialog::drawsBandFrameAndBevel()
{
    QFETCH(QPoint, pixel);
    QFETCH(QColor, color);

    CKiroDialog dialog(nullptr, false);
    dialog.resize(300, 150);
    dialog.show();
    // grab renders the widget into a pixmap, so the check needs no wait for the window to be
    // exposed.
    QCOMPARE(dialog.grab().toImage().pixelColor(pixel), color);
}

void TestKiroDialog::systemButtonsSitInTheBand_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("with system buttons") << true;
    QTest::newRow("transport pad: without") << false;
}

void TestKiroDialog::systemButtonsSitInTheBand()
{
    QFETCH(bool, shown);

    CKiroDialog dialog(nullptr, shown);
    dialog.resize(300, 150);
    dialog.show();
    // The buttons exist and keep their places even in a dialog that does not show them; only their
    // visibility differs between the rows.
    QVERIFY(dialog.closeButton() && dialog.minimiseButton());
    // Close covers columns 279 to 293, leaving 6 pixels to the right edge, and minimise ends at
    // 274, leaving 4 between them. Rows 5 to 19 leave 5 band rows above and below.
    QCOMPARE(dialog.closeButton()->geometry(), QRect(279, 5, 15, 15));
    QCOMPARE(dialog.minimiseButton()->geometry(), QRect(260, 5, 15, 15));
    QCOMPARE(dialog.closeButton()->isVisible(), shown);
    QCOMPARE(dialog.minimiseButton()->isVisible(), shown);

    dialog.resize(400, 150);
    // The buttons follow the right edge on a resize: 400 - 21 = 379, as 300 - 21 = 279 before.
    QCOMPARE(dialog.closeButton()->geometry().topLeft(), QPoint(379, 5));
}

void TestKiroDialog::dragStartsOnlyInTheBand_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("drags");
    QTest::newRow("y 0") << 0 << true;
    QTest::newRow("y 24, last band row") << 24 << true;
    QTest::newRow("y 25, below the band") << 25 << false;
}

void TestKiroDialog::dragStartsOnlyInTheBand()
{
    QFETCH(int, y);
    QFETCH(bool, drags);

    CKiroDialog dialog(nullptr, true);
    dialog.resize(300, 150);
    dialog.show();
    // x = 100 is well left of the system buttons, so the press lands on the dialog itself and y
    // alone decides.
    sendMouse(&dialog, QEvent::MouseButtonPress, {100, y}, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(dialog.isDragging(), drags);
    sendMouse(&dialog, QEvent::MouseButtonRelease, {100, y}, Qt::LeftButton, Qt::NoButton);
    QVERIFY(!dialog.isDragging());
}

void TestKiroDialog::dragMovesTheWindowWithThePointer()
{
    CKiroDialog dialog(nullptr, true);
    dialog.setGeometry(100, 100, 300, 150);
    dialog.show();
    // Read after show, because the platform may place the window elsewhere than asked; the later
    // checks are relative to it.
    const QPoint start = dialog.pos();
    sendMouse(&dialog, QEvent::MouseButtonPress, {50, 10}, Qt::LeftButton, Qt::LeftButton);
    // Positions are relative to the window: from (50, 10) to (80, 30) is a step of (30, 20). Once
    // the window has followed, the pointer is over (50, 10) again, which is where the release is
    // sent.
    sendMouse(&dialog, QEvent::MouseMove, {80, 30}, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(dialog.pos(), start + QPoint(30, 20));
    sendMouse(&dialog, QEvent::MouseButtonRelease, {50, 10}, Qt::LeftButton, Qt::NoButton);
    // With the button up, this move must change nothing; a drag still running would shift the
    // window by another (40, 30).
    sendMouse(&dialog, QEvent::MouseMove, {90, 40}, Qt::NoButton, Qt::NoButton);
    QCOMPARE(dialog.pos(), start + QPoint(30, 20));
}

void TestKiroDialog::labelLayout_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("plain") << "Orbanex ready..." << QStringList{"Orbanex ready..."};
    // CR LF has to count as one break; taken as two it would put an empty line between "one" and
    // "two".
    QTest::newRow("CR LF, LF and CR each break")
        << "one\r\ntwo\nthree\rfour" << QStringList{"one", "two", "three", "four"};
    QTest::newRow("empty line kept") << "a\n\nb" << QStringList{"a", "", "b"};
    QTest::newRow("& shows as written") << "&File" << QStringList{"&File"};
    QTest::newRow("&& shows as written") << "Save && Exit" << QStringList{"Save && Exit"};
    QTest::newRow("& at the end shows") << "end&" << QStringList{"end&"};
    QTest::newRow("& before a line break") << "x&\ny" << QStringList{"x&", "y"};
    QTest::newRow("200 characters: first 198") << QString(200, u'x') << QStringList{QString(198, u'x')};
    // The text is 200 characters long and the cut comes before the split: the break at place 199
    // and the "z" are dropped, and no empty second line remains.
    QTest::newRow("limit cuts a line break off")
        << QString(198, u'y') + QStringLiteral("\nz") << QStringList{QString(198, u'y')};
}

void TestKiroDialog::labelLayout()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(layoutLabelText(text), lines);
}

void TestKiroDialog::labelDrawsEachLineBelowTheLast()
{
    QWidget parent;
    parent.resize(300, 100);
    auto *label = new CKiroStatic;
    label->Create(QStringLiteral("I\nI"), QRect(0, 0, 200, 60), &parent);
    parent.show();

    const QImage image = label->grab().toImage();
    const QColor back(60, 60, 60);
    QList<int> inkRows;
    // Each row is entered once at most, in rising order, which the counting of runs below relies
    // on.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < 20; ++x) {
            if (image.pixelColor(x, y) != back) {
                inkRows.append(y);
                break;
            }
        }
    }
    QVERIFY(!inkRows.isEmpty());
    // Two separate runs of rows with ink, the second a line height below the first.
    int runs = 1;
    // Each jump in the row numbers starts a new run: rows 4, 5, 6, 20, 21 give 1 + 1 = 2. Starting
    // from 1 is right only because the list was found not to be empty.
    for (int i = 1; i < inkRows.size(); ++i)
        runs += inkRows[i] != inkRows[i - 1] + 1;
    QCOMPARE(runs, 2);
    // The far corner of the 200 x 60 label shows that the background fills it beyond the text.
    QCOMPARE(image.pixelColor(199, 59), back);
    QVERIFY(inkRows.first() < QFontMetrics(label->labelFont()).height());
}

QTEST_MAIN(TestKiroDialog)
#include "tst_kirodialog.moc"
