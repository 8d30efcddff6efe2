// CKiroMessageBox: the split of its text into three lines, its controls by kind, its answers by pointer and by key
// with the focus shown, and where it opens.
#include "testing/MouseDrive.h"
#include "widgets/kirobutton.h"
#include "widgets/kiromessagebox.h"
#include "widgets/kiroprogress.h"
#include "widgets/kirostatic.h"
#include "widgets/kirosysbutton.h"
#include "widgets/kiroworkbar.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace orbanex;

namespace {

using testsupport::clickButton;

// A null pointer gives QRect(), the same null rectangle the controlsByKind table uses for a
// control that must not exist. One comparison therefore checks both whether a control is there and
// where it sits.
QRect geometryOf(const QWidget *widget)
{
    return widget ? widget->geometry() : QRect();
}

using Lines = std::array<QString, 3>;

} // namespace

// QTest runs the private slots in the order they are declared. A slot ending in _data fills a
// table, and its partner then runs once for each row, so the box is built afresh every time and no
// row sees the answer of the one before it.
class TestKiroMessageBox : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test. In test mode QStandardPaths points to separate test
    // directories, so settings written through it do not land in the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void splitLines_data();
    void splitLines();
    void labelsShowTheLines();
    void controlsByKind_data();
    void controlsByKind();
    void modalAnswers_data();
    void modalAnswers();
    void keysAnswerTheFocusedButton_data();
    void keysAnswerTheFocusedButton();
    void modelessKindsReturnAtOnce_data();
    void modelessKindsReturnAtOnce();
    void progressAndWorkBarOnlyForTheirKinds();
    void closingAModelessBoxHidesIt();
    void centredOnItsOwner();
};

// The rows fix the rule that a CR ends a line and takes one following character with it, whatever
// that character is. Lines beyond the text come back empty, and text after the third line is lost.
void TestKiroMessageBox::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("third");

    QTest::newRow("one line") << "Fault memory cleared."
                              << "Fault memory cleared."
                              << ""
                              << "";
    QTest::newRow("two lines") << "Clear faults?\r\nEngine off."
                               << "Clear faults?"
                               << "Engine off."
                               << "";
    QTest::newRow("four lines: the fourth dropped") << "a\r\nb\r\nc\r\nd"
                                                    << "a"
                                                    << "b"
                                                    << "c";
    // Two separators in a row keep the empty line between them, so "c" stays on the third label
    // instead of moving up to the second.
    QTest::newRow("empty middle line") << "a\r\n\r\nc"
                                       << "a"
                                       << ""
                                       << "c";
    QTest::newRow("a LF alone stays in the line") << "a\nb"
                                                  << "a\nb"
                                                  << ""
                                                  << "";
    // The X stands where a LF normally would and is swallowed in the same way, leaving "a" and
    // "b".
    QTest::newRow("CR skips the character after it") << "a\rXb"
                                                     << "a"
                                                     << "b"
                                                     << "";
    // There is no character left to skip here, so the split must not read past the end of the
    // text.
    QTest::newRow("CR as the last character") << "a\r"
                                              << "a"
                                              << ""
                                              << "";
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << "";
}

void TestKiroMessageBox::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, third);
    // The whole array is compared, so unused lines must be empty too. The extra parentheses keep
    // the commas inside the braces from being taken as macro argument separators.
    QCOMPARE(CKiroMessageBox::splitLines(text), (Lines{first, second, third}));
}

void TestKiroMessageBox::labelsShowTheLines()
{
    CKiroMessageBox box(nullptr);
    box.Create(QStringLiteral("one\r\ntwo"), CKiroMessageBox::PlainMessage, nullptr);
    QCOMPARE(box.lineLabel(0)->text(), QStringLiteral("one"));
    QCOMPARE(box.lineLabel(1)->text(), QStringLiteral("two"));
    QCOMPARE(box.lineLabel(2)->text(), QString());
    QCOMPARE(box.lineLabel(0)->geometry(), QRect(20, 30, 410, 19));
    QCOMPARE(box.lineLabel(2)->geometry(), QRect(20, 70, 410, 19));
    QCOMPARE(box.lineLabel(0)->backColor(), QColor(25, 25, 25));
    QCOMPARE(box.size(), QSize(450, 150));
    QCOMPARE(box.windowTitle(), QStringLiteral("ORBANEX"));
}

void TestKiroMessageBox::controlsByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QRect>("progress");
    QTest::addColumn<QRect>("workBar");

    // A null rectangle in the table means the control is absent, matching what geometryOf() gives
    // for a null pointer.
    const QRect none;
    QTest::newRow("1 question") << 1 << "YES"
                                << "NO"
                                << "" << none << none;
    QTest::newRow("2 notice") << 2 << ""
                              << ""
                              << "OK" << none << none;
    QTest::newRow("3 plain") << 3 << ""
                             << ""
                             << "" << none << none;
    // The work bar is lower in height than the progress bar but shares its centre line: 104 + 22 /
    // 2 and 100 + 30 / 2 are both 115.
    QTest::newRow("4 busy") << 4 << ""
                            << ""
                            << "" << none << QRect(20, 104, 410, 22);
    QTest::newRow("5 progress") << 5 << ""
                                << ""
                                << "" << QRect(20, 100, 410, 30) << none;
    QTest::newRow("6 source") << 6 << "COMPUTER"
                              << "ORBANEX"
                              << "" << none << none;
    // A kind outside the known ones still creates a box and keeps its number, but gets no buttons
    // and no bars.
    QTest::newRow("7 unknown") << 7 << ""
                               << ""
                               << "" << none << none;
}

void TestKiroMessageBox::controlsByKind()
{
    QFETCH(int, kind);
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, ok);
    QFETCH(QRect, progress);
    QFETCH(QRect, workBar);

    CKiroMessageBox box(nullptr);
    QVERIFY(box.Create(QStringLiteral("text"), MessageBoxKind(kind), nullptr));
    QCOMPARE(int(box.GetKind()), kind);
    // A missing button reads as an empty text, so the empty cells of the table stand for buttons
    // that must not be there.
    QCOMPARE(box.leftButton() ? box.leftButton()->text() : QString(), left);
    QCOMPARE(box.rightButton() ? box.rightButton()->text() : QString(), right);
    QCOMPARE(box.okButton() ? box.okButton()->text() : QString(), ok);
    // The guard keeps the style check from going through a null pointer. In the table the left and
    // right buttons come as a pair. With 190 pixels each they fill 20 to 210 and 240 to 430,
    // leaving the same margin of 20 at both ends.
    if (!left.isEmpty()) {
        QCOMPARE(geometryOf(box.leftButton()), QRect(20, 100, 190, 30));
        QCOMPARE(geometryOf(box.rightButton()), QRect(240, 100, 190, 30));
        QCOMPARE(box.leftButton()->styleFlags(), quint32(20));
    }
    // A single button is centred: (450 - 190) / 2 = 130.
    if (!ok.isEmpty())
        QCOMPARE(geometryOf(box.okButton()), QRect(130, 100, 190, 30));
    QCOMPARE(geometryOf(box.progressBar()), progress);
    QCOMPARE(geometryOf(box.workBar()), workBar);
}

// The left button and OK give 1. The right button, the close button and Escape give 2, so a caller
// cannot tell a refusal from a closed box.
void TestKiroMessageBox::modalAnswers_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("result");

    QTest::newRow("question YES") << 1 << "left" << 1;
    QTest::newRow("question NO") << 1 << "right" << 2;
    QTest::newRow("question closed") << 1 << "close" << 2;
    QTest::newRow("question Escape") << 1 << "escape" << 2;
    QTest::newRow("notice OK") << 2 << "ok" << 1;
    QTest::newRow("notice closed") << 2 << "close" << 2;
    QTest::newRow("source COMPUTER") << 6 << "left" << 1;
    QTest::newRow("source ORBANEX") << 6 << "right" << 2;
}

void TestKiroMessageBox::modalAnswers()
{
    QFETCH(int, kind);
    QFETCH(QString, answer);
    QFETCH(int, result);

    QWidget owner;
    owner.resize(800, 600);
    owner.show();
    CKiroMessageBox box(QStringLiteral("Question?"), MessageBoxKind(kind), &owner);
    // The answer has to be queued before DoModal(), which does not return until the box is
    // answered. The timer then fires inside the box's own event loop. With the box as context, the
    // call is dropped if the box goes away first.
    QTimer::singleShot(0, &box, [&box, answer] {
        QTRY_VERIFY(box.isVisible());
        if (answer == QLatin1String("left"))
            clickButton(box.leftButton());
        else if (answer == QLatin1String("right"))
            clickButton(box.rightButton());
        else if (answer == QLatin1String("ok"))
            clickButton(box.okButton());
        else if (answer == QLatin1String("close"))
            clickButton(box.closeButton());
        else
            QTest::keyClick(&box, Qt::Key_Escape);
        // An answer that did not close the box would leave DoModal() waiting for good. Ending it
        // with -1, a result no row expects, turns that into a failed comparison.
        if (box.isVisible())
            box.done(-1);
    });
    QCOMPARE(box.DoModal(), result);
}

void TestKiroMessageBox::keysAnswerTheFocusedButton_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("result");

    const int tab = Qt::Key_Tab;
    const int ret = Qt::Key_Return;
    QTest::newRow("question, Return at once: YES") << 1 << QList<int>{ret} << 1;
    QTest::newRow("question, Tab, Return: NO") << 1 << QList<int>{tab, ret} << 2;
    // Two Tabs lead back to YES, so the focus goes round the two answers only and the close button
    // takes no part in it.
    QTest::newRow("question, Tab, Tab, Return: YES") << 1 << QList<int>{tab, tab, ret} << 1;
    // Going backwards from the first button wraps round to the last.
    QTest::newRow("question, Shift+Tab, Return: NO") << 1 << QList<int>{Qt::Key_Backtab, ret} << 2;
    QTest::newRow("question, Tab, Space: NO") << 1 << QList<int>{tab, Qt::Key_Space} << 2;
    QTest::newRow("question, Tab, keypad Enter: NO") << 1 << QList<int>{tab, Qt::Key_Enter} << 2;
    QTest::newRow("question, Tab, Escape") << 1 << QList<int>{tab, Qt::Key_Escape} << 2;
    QTest::newRow("source choice, Tab, Return: ORBANEX") << 6 << QList<int>{tab, ret} << 2;
    // With a single answer, Tab has nowhere else to go, and Return still gives OK's 1 instead of
    // the 2 of a closed box.
    QTest::newRow("notice, Tab, Return: OK") << 2 << QList<int>{tab, ret} << 1;
}

// The keys go where a user's keys go: to the widget with the focus.
void TestKiroMessageBox::keysAnswerTheFocusedButton()
{
    QFETCH(int, kind);
    QFETCH(QList<int>, keys);
    QFETCH(int, result);

    QWidget owner;
    owner.resize(800, 600);
    owner.show();
    CKiroMessageBox box(QStringLiteral("Clear all fault codes?"), MessageBoxKind(kind), &owner);
    QTimer::singleShot(0, &box, [&box, keys] {
        // QApplication::focusWidget() follows the active window, so the keys can be sent only once
        // the box is active.
        QVERIFY(QTest::qWaitForWindowActive(&box));
        // The first button has the focus, outlined, so what Enter answers shows from the start.
        CKiroButton *first = box.okButton() ? box.okButton() : box.leftButton();
        QTRY_VERIFY(first->showsFocus());
        for (const int key : keys) {
            // The focus is read again for each key because Tab moves it. A key sent to a fixed
            // widget would miss that move.
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus && focus->window() == &box);
            // Enter on the number pad arrives with the keypad modifier, unlike Return, so the test
            // sends it the same way.
            const auto modifiers = key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
            QTest::keyClick(focus, Qt::Key(key), modifiers);
            // The key has answered and closed the box, so there is no focus or outline left to
            // check.
            if (!box.isVisible())
                return;
            // The focused answer is outlined in the accent colour, the other in the normal grey.
            for (CKiroButton *button : {box.leftButton(), box.rightButton(), box.okButton()}) {
                // Kinds 1 and 6 have no OK button and kind 2 has only that one, so some of the
                // three pointers are null.
                if (!button)
                    continue;
                const QColor expected = button->hasFocus() ? QColor(255, 128, 64) : QColor(100, 100, 100);
                // Pixel (0, 15) lies on the left edge at half the button's height of 30, so it
                // hits the outline and stays clear of the text and the corners.
                QCOMPARE(button->grab().toImage().pixelColor(0, 15), expected);
            }
        }
        // The keys ran out without an answer. The -1 releases DoModal() and fails the comparison
        // below.
        if (box.isVisible())
            box.done(-1);
    });
    QCOMPARE(box.DoModal(), result);
}

void TestKiroMessageBox::modelessKindsReturnAtOnce_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("3 plain") << 3;
    QTest::newRow("7 unknown") << 7;
}

void TestKiroMessageBox::modelessKindsReturnAtOnce()
{
    QFETCH(int, kind);
    CKiroMessageBox box(QStringLiteral("Working"), MessageBoxKind(kind), nullptr);
    // DoModal() gives 1 for these kinds without waiting, so here the result does not mean that
    // anybody answered.
    QCOMPARE(box.DoModal(), 1);
    QVERIFY(!box.isVisible());
}

void TestKiroMessageBox::progressAndWorkBarOnlyForTheirKinds()
{
    QWidget owner;
    owner.resize(800, 600);
    owner.show();

    // Kinds 4 and 5 are created and shown by the construction with text.
    CKiroMessageBox progressBox(QStringLiteral("Sending"), CKiroMessageBox::ProgressMessage, &owner);
    QVERIFY(QTest::qWaitForWindowExposed(&progressBox));
    progressBox.SetProgressRange(0, 1000);
    progressBox.SetProgressPos(0);
    QCOMPARE(progressBox.progressBar()->barLength(), 0);
    progressBox.SetProgressPos(500);
    QCOMPARE(progressBox.progressBar()->pos(), 500);
    // Position 500 is half of the range, yet the bar is 202 long and not 205, so its length is not
    // taken from the full 410 pixels of the control.
    QCOMPARE(progressBox.progressBar()->barLength(), 202);
    progressBox.StartWorkBar(); // no work bar: nothing happens

    CKiroMessageBox busyBox(QStringLiteral("Busy"), CKiroMessageBox::BusyMessage, &owner);
    QVERIFY(busyBox.isVisible());
    QVERIFY(!busyBox.progressBar());
    // Without a progress bar both setters must do nothing, so callers need not check the kind
    // first.
    busyBox.SetProgressRange(0, 10);
    busyBox.SetProgressPos(5);
    // Showing the box does not start the work bar. It stands still until StartWorkBar() is called.
    QVERIFY(!busyBox.workBar()->isRunning());
    busyBox.StartWorkBar();
    QVERIFY(busyBox.workBar()->isRunning());
}

void TestKiroMessageBox::closingAModelessBoxHidesIt()
{
    QWidget owner;
    owner.resize(800, 600);
    owner.show();
    // QPointer turns null when its object is deleted, which lets the check after the click prove
    // that closing only hides the box and leaves deletion to the caller.
    QPointer<CKiroMessageBox> box = new CKiroMessageBox(&owner);
    box->Create(QStringLiteral("Please wait"), CKiroMessageBox::PlainMessage, &owner);
    box->show();
    clickButton(box->closeButton());
    QVERIFY(box);
    QVERIFY(!box->isVisible());
    // A box that is not modal records the same 2 for being closed that DoModal() returns.
    QCOMPARE(box->result(), 2);
    delete box;
}

void TestKiroMessageBox::centredOnItsOwner()
{
    QWidget owner;
    // The odd size makes the rounding count: 801 / 2 is cut to 400 and 601 / 2 to 300.
    owner.setGeometry(100, 60, 801, 601);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    // Read after the window is exposed, when its frame is known. The box is centred on the frame,
    // title bar included, and not on the client area.
    const QRect frame = owner.frameGeometry();

    CKiroMessageBox box(&owner);
    box.Create(QStringLiteral("Centred"), CKiroMessageBox::PlainMessage, &owner);
    // 225 and 75 are half of the box's 450 by 150. If the frame added nothing to the owner, the
    // box would open at 100 + 400 - 225 = 275 and 60 + 300 - 75 = 285.
    QCOMPARE(box.pos(), QPoint(frame.left() + frame.width() / 2 - 225, frame.top() + frame.height() / 2 - 75));
}

QTEST_MAIN(TestKiroMessageBox)
#include "tst_kiromessagebox.moc"
