// List and text-entry windows: how each run ends (OK, Enter, Escape, close button), the answer it leaves in
// selection and result, and a list that starts with its first line marked as current, yet shows no line as chosen
// before the user chose one.
#include "widgets/kirobutton.h"
#include "widgets/kirodraw.h"
#include "widgets/kirolistwnd.h"
#include "widgets/kirostatic.h"
#include "widgets/kirostringwnd.h"
#include "widgets/kirosysbutton.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace orbanex;

namespace {

enum class Ending { OkButton, EnterKey, EscapeKey, CloseButton };

// Ends a running window the way the user would.
void endWindow(CKiroDialog &window, QWidget *focus, CKiroButton *ok, Ending ending)
{
    switch (ending) {
    case Ending::OkButton:
        QTest::mouseClick(ok, Qt::LeftButton);
        break;
    case Ending::EnterKey:
        QTest::keyClick(focus, Qt::Key_Return);
        break;
    case Ending::EscapeKey:
        QTest::keyClick(focus, Qt::Key_Escape);
        break;
    case Ending::CloseButton:
        QTest::mouseClick(window.closeButton(), Qt::LeftButton);
        break;
    }
}

// Runs the window modally; `whileOpen` acts on it once it is on screen and
// should end the run. A run it leaves open (a failed check) ends with -1.
int runModal(CKiroDialog &window, const std::function<void()> &whileOpen)
{
    QTimer::singleShot(0, &window, [&] {
        if (QTest::qWaitForWindowExposed(&window))
            whileOpen();
        if (window.isVisible())
            window.done(-1);
    });
    return window.DoModal();
}

} // namespace

Q_DECLARE_METATYPE(Ending)

class TestKiroListWnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void listWindowAnswer_data();
    void listWindowAnswer();
    void linesArrivingWhileOpenGoToTheEnd();
    void listWindowLayout();
    void listStartsAtTheFirstLineWithNothingChosen();

    void textWindowAnswer_data();
    void textWindowAnswer();
    void textWindowLayout();

private:
    static void addEndings(int okValue, int closedValue);
};

void TestKiroListWnd::addEndings(int okValue, int closedValue)
{
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("answer");
    QTest::newRow("OK button") << Ending::OkButton << 1 << okValue;
    QTest::newRow("Enter") << Ending::EnterKey << 1 << okValue;
    QTest::newRow("Escape") << Ending::EscapeKey << 2 << closedValue;
    QTest::newRow("close button") << Ending::CloseButton << 2 << closedValue;
}

void TestKiroListWnd::listWindowAnswer_data()
{
    addEndings(3, 0);
}

void TestKiroListWnd::listWindowAnswer()
{
    QFETCH(Ending, ending);
    CKiroListWnd window(nullptr, QStringLiteral("Choose a map"));
    window.list()->addItems(
        {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("four")});
    const int code = runModal(window, [&] {
        window.list()->setCurrentRow(2);
        endWindow(window, window.list(), window.okButton(), ending);
    });
    QTEST(code, "code");
    QTEST(window.selection(), "answer");
}

void TestKiroListWnd::linesArrivingWhileOpenGoToTheEnd()
{
    CKiroListWnd window(nullptr, QStringLiteral("Files on the unit"));
    window.list()->addItem(QStringLiteral("first"));

    // OK with nothing chosen answers 0 but still ends with IDOK.
    int code = runModal(window, [&] { QTest::mouseClick(window.okButton(), Qt::LeftButton); });
    QCOMPARE(code, 1);
    QCOMPARE(window.selection(), 0);

    CKiroListWnd growing(nullptr, QStringLiteral("Files on the unit"));
    growing.list()->addItem(QStringLiteral("zulu"));
    code = runModal(growing, [&] {
        growing.list()->addItem(QStringLiteral("alpha"));
        growing.list()->addItem(QStringLiteral("mike"));
        QCOMPARE(growing.list()->count(), 3);
        // Not sorted: the last line to arrive is the last line shown.
        QCOMPARE(growing.list()->item(2)->text(), QStringLiteral("mike"));
        QCOMPARE(growing.list()->item(1)->text(), QStringLiteral("alpha"));
        growing.list()->setCurrentRow(2);
        QTest::mouseClick(growing.okButton(), Qt::LeftButton);
    });
    QCOMPARE(code, 1);
    QCOMPARE(growing.selection(), 3);
}

void TestKiroListWnd::listWindowLayout()
{
    CKiroListWnd window(nullptr, QStringLiteral("Choose a map"));
    QCOMPARE(window.size(), QSize(411, 320));
    QCOMPARE(window.titleLabel()->text(), QStringLiteral("Choose a map"));
    QCOMPARE(window.titleLabel()->backColor(), QColor(25, 25, 25));
    QCOMPARE(window.titleLabel()->textColor(), QColor(200, 200, 200));
    // The OK button spans the list's width, 10 pixels below it, 40 high.
    const QRect list = window.list()->geometry();
    const QRect ok = window.okButton()->geometry();
    QCOMPARE(ok, QRect(list.left(), list.bottom() + 1 + 10, list.width(), 40));
    QVERIFY(ok.bottom() < window.height());
    QCOMPARE(window.okButton()->text(), QStringLiteral("OK"));
    QCOMPARE(window.okButton()->styleFlags(), quint32(1024));
}

void TestKiroListWnd::listStartsAtTheFirstLineWithNothingChosen()
{
    CKiroListWnd window(nullptr, QStringLiteral("Pick a fault"));
    QListWidget *list = window.list();
    // The last two lines alike: with neither chosen nor current they must look alike.
    list->addItems({QStringLiteral("P0380 Glow plug circuit"), QStringLiteral("P0101 Air flow sensor"),
                    QStringLiteral("P0101 Air flow sensor")});
    const auto hasAccent = [](const QImage &line) {
        for (int y = 0; y < line.height(); ++y) {
            for (int x = 0; x < line.width(); ++x) {
                if (line.pixelColor(x, y) == kiro::AccentColor)
                    return true;
            }
        }
        return false;
    };
    QImage first;
    QImage second;
    QImage third;
    QImage secondChosen;
    int currentAtStart = -1;
    bool chosenAtStart = true;
    const int result = runModal(window, [&] {
        window.activateWindow();
        QTRY_VERIFY(list->hasFocus());
        const auto row = [list](const QImage &view, int line) {
            return view.copy(list->visualItemRect(list->item(line)));
        };
        currentAtStart = list->currentRow();
        chosenAtStart = !list->selectedItems().isEmpty();
        const QImage view = list->viewport()->grab().toImage();
        first = row(view, 0);
        second = row(view, 1);
        third = row(view, 2);
        // The first Down goes from the first line to the second, and chooses it.
        QTest::keyClick(list, Qt::Key_Down);
        secondChosen = row(list->viewport()->grab().toImage(), 1);
        QTest::mouseClick(window.okButton(), Qt::LeftButton);
    });
    QCOMPARE(result, kiro::IDOK);
    QCOMPARE(currentAtStart, 0);
    QVERIFY(!chosenAtStart);
    QCOMPARE(window.selection(), 2);
    QVERIFY(!first.isNull());
    QVERIFY(hasAccent(first));
    QVERIFY(!hasAccent(second));
    QCOMPARE(second, third);
    QVERIFY(secondChosen != second);
    QVERIFY(hasAccent(secondChosen));
}

void TestKiroListWnd::textWindowAnswer_data()
{
    addEndings(1, 0);
}

void TestKiroListWnd::textWindowAnswer()
{
    QFETCH(Ending, ending);
    QFETCH(int, answer);
    CKiroStringWnd window(nullptr, QStringLiteral("Name of the new file"));
    const int code = runModal(window, [&] {
        QTest::keyClicks(window.entryBox(), QStringLiteral("TD5 map 2"));
        endWindow(window, window.entryBox(), window.okButton(), ending);
    });
    QTEST(code, "code");
    QCOMPARE(window.result(), answer ? QStringLiteral("TD5 map 2") : QString());

    // OK with an empty box answers an empty text.
    CKiroStringWnd empty(nullptr, QStringLiteral("Name of the new file"));
    QCOMPARE(runModal(empty, [&] { endWindow(empty, empty.entryBox(), empty.okButton(), ending); }), code);
    QVERIFY(empty.result().isEmpty());
}

void TestKiroListWnd::textWindowLayout()
{
    CKiroStringWnd window(nullptr, QStringLiteral("Name of the new file"));
    QCOMPARE(window.size(), QSize(410, 153));
    QCOMPARE(window.titleLabel()->geometry(), QRect(20, 25, 370, 30));
    QCOMPARE(window.entryBox()->geometry(), QRect(20, 60, 370, 30));
    QCOMPARE(window.okButton()->geometry(), QRect(20, 100, 370, 40));
    QCOMPARE(window.titleLabel()->text(), QStringLiteral("Name of the new file"));
    QCOMPARE(window.titleLabel()->backColor(), QColor(25, 25, 25));
}

QTEST_MAIN(TestKiroListWnd)
#include "tst_kirolistwnd.moc"
