// Protects the graph view on a real widget: cursor by click and arrow keys, scrolling, zoom from 50 pixels a sample out
// to the whole log with every peak drawn, box and cursor zoom, overview strip, value axis, lanes, the readout under the
// pointer, time label and what a repaint draws.
#include "../../core/tests/samplefixture.h"
#include "logscope_core/clogscopedoc.h"
#include "logscope_core/numberformat.h"
#include "logscope_ui/clineopt.h"
#include "logscope_ui/clogscopeview.h"
#include "logscope_ui/coverviewstrip.h"
#include "logscope_ui/cvaluedlg.h"
#include "logscope_ui/dialogunits.h"
#include "logscope_ui/graphdecorations.h"
#include "logscope_ui/graphpainter.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QWheelEvent>

using namespace logscope;

namespace {

// The tests' numbers rest on this width: at the starting 5 pixels a sample, 400 pixels show 80
// samples, and viewport column x lies on sample scroll / 5 + x / 5, each division in whole
// numbers.
constexpr int kViewWidth = 400;
constexpr int kViewHeight = 300;
// Compared for exact equality with grabbed pixels, so a curve drawn in a blended shade would not
// be found.
const QRgb kRoadSpeedColour = qRgb(64, 128, 255);

// A log of `count` samples with road speed at mid range (75 of 0..150).
CLogscopeDoc makeDoc(int count)
{
    CLogscopeDoc doc;
    LogSample sample;
    sample.values[0] = 75;
    // 5000 is engine speed's high bound, so its curve runs along the top of the band, well away
    // from road speed in the middle.
    sample.values[1] = 5000;
    doc.adopt(LoadedLog{std::vector<LogSample>(size_t(count), sample)}, QStringLiteral("test.fu1"));
    return doc;
}

// A view on screen with its document loaded, plus the input and picture helpers the tests share.
// The view works on the caller's document rather than a copy, so the document must outlive this
// object, and a test that swaps its samples calls documentLoaded() again.
struct ShownView {
    explicit ShownView(const CLogscopeDoc &doc) : view(doc, format)
    {
        view.resize(kViewWidth, kViewHeight);
        view.show();
        // Comes after resize() and show(), so the viewport already has its shown width when the
        // scroll range is needed: 1000 samples give 5000 - 400 = 4600.
        view.documentLoaded();
    }
    QImage image() { return view.viewport()->grab().toImage(); }
    // Road speed 75 is halfway through 0..150, so its curve lies on this row. The margin is not
    // part of the band and is left out of the height.
    int bandMiddle() const { return (view.viewport()->height() - CLogscopeView::kBandMargin) / 2; }
    // Below the legend, whose entries choose the value axis.
    void click(int x, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(view.viewport(), Qt::LeftButton, modifiers, QPoint(x, bandMiddle() + 20));
    }
    void press(Qt::Key key, int times = 1, Qt::KeyboardModifiers modifiers = {})
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(&view, key, modifiers);
    }
    void scrollTo(int position) { view.horizontalScrollBar()->setValue(position); }

    // Declared before view because members are built in declaration order and the view's
    // constructor takes this object. Switching it later changes what the view's panel prints at
    // its next refresh.
    NumberFormat format;
    CLogscopeView view;
};

// One exactly matching pixel is enough, so callers that care where it lies pass a cropped copy of
// the image.
bool hasColour(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

} // namespace

// The tests build their own documents and views, drive them with synthetic mouse, key and wheel
// events or direct calls, and read the results from the view's accessors or from pixels of a
// grabbed image. Sample indices count from 0, and one sample stands for one second.
class TstLogscopeView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void startsEmptyWithCursorAtOne();
    void clickPlacesCursor_data();
    void clickPlacesCursor();
    void arrowKeysMoveAndScroll();
    void otherKeyOnlyRefreshesThePanel();
    void timeLabelFollowsCursor();
    void zoomStepsAndLimits();
    void keysMoveTheCursorAndKeepItOnScreen_data();
    void keysMoveTheCursorAndKeepItOnScreen();
    void wheelScrollsAndCtrlWheelZoomsAboutThePointer();
    void ctrlWheelKeepsTheTimeUnderThePointer_data();
    void ctrlWheelKeepsTheTimeUnderThePointer();
    void shiftSetsASecondCursor();
    void loadKeepsCursorInsideNewLog();
    void repaintCoversVisibleWindowOnly();
    void lineOptionsDriveTheCurves();
    void lineOptionsWindowToggles();
    void timeAxisAndLegendSwitch();
    void cursorStandsOut();
    void spikeDrawnAtTheWidestZoom_data();
    void spikeDrawnAtTheWidestZoom();
    void zoomsOutStepByStepToTheWholeLog();
    void dragAndCursorsZoomToAStretch();
    void overviewMovesTheView();
    void legendEntryChoosesTheValueAxis();
    void lanesGiveEachChannelItsBand();
    void readoutFollowsThePointerWithoutMovingTheCursor();
};

void TstLogscopeView::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true); // the tool windows remember where they were moved
}

// documentLoaded() is not called here, so this is the state straight from the constructor: the
// cursor is at 1 although the document has no samples.
void TstLogscopeView::startsEmptyWithCursorAtOne()
{
    const CLogscopeDoc doc;
    NumberFormat format;
    CLogscopeView view(doc, format);
    view.resize(kViewWidth, kViewHeight);
    view.show();
    QCOMPARE(view.xStep(), 5);
    QCOMPARE(view.cursorIndex(), 1);
    QCOMPARE(view.timeText(), QStringLiteral("Time = 00:00:01"));
    QCOMPARE(view.horizontalScrollBar()->maximum(), 0);
    QVERIFY(!view.optionsShown());
    QVERIFY(!view.lineOptions()->isVisible());
    QVERIFY(!view.valuePanel()->isVisible());

    const QImage image = view.viewport()->grab().toImage();
    // Cursor 1 at 5 pixels a sample stands at x 5. Its line starts on row 1 and runs to the last
    // row, leaving row 0 black.
    QCOMPARE(image.pixel(5, 0), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(5, 1), kCursorColour.rgb());
    QCOMPARE(image.pixel(5, image.height() - 1), kCursorColour.rgb());
    QCOMPARE(image.pixel(4, 100), qRgb(0, 0, 0));
    QVERIFY(!hasColour(image, kRoadSpeedColour));
}

void TstLogscopeView::clickPlacesCursor_data()
{
    QTest::addColumn<int>("scroll");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("cursor");
    QTest::newRow("unscrolled") << 0 << 52 << 10;
    // 7 / 5 + 4 / 5 = 1 + 0 = 1. Adding first would give 11 / 5 = 2, so this row pins the order of
    // the divisions.
    QTest::newRow("scroll and x divided separately") << 7 << 4 << 1;
    QTest::newRow("scrolled") << 500 << 10 << 102;
    // 4600 is the largest scroll for 1000 samples in 400 pixels, and 4600 / 5 + 395 / 5 = 920 + 79
    // = 999, the last index.
    QTest::newRow("beyond the last sample") << 4600 << 395 << 999;
}

void TstLogscopeView::clickPlacesCursor()
{
    QFETCH(int, scroll);
    QFETCH(int, x);
    QFETCH(int, cursor);
    const CLogscopeDoc doc = makeDoc(1000);
    ShownView shown(doc);
    shown.scrollTo(scroll);
    // A scroll bar clamps what it is given, so this makes sure the row's position was really taken
    // before the click is judged.
    QCOMPARE(shown.view.scrollPosition(), scroll);
    shown.click(x);
    QCOMPARE(shown.view.cursorIndex(), cursor);
}

void TstLogscopeView::arrowKeysMoveAndScroll()
{
    const CLogscopeDoc doc = makeDoc(100);
    ShownView shown(doc);
    const int visibleSamples = shown.view.viewport()->width() / 5; // 80

    // x 390 puts the cursor on sample 78, two short of the 80 that fit, so the first Right stays
    // on screen and the second does not.
    shown.click(5 * (visibleSamples - 2));
    shown.press(Qt::Key_Right);
    QCOMPARE(shown.view.cursorIndex(), visibleSamples - 1);
    QCOMPARE(shown.view.scrollPosition(), 0);
    shown.press(Qt::Key_Right); // reaches the right edge: scrolls one sample
    QCOMPARE(shown.view.cursorIndex(), visibleSamples);
    QCOMPARE(shown.view.scrollPosition(), 5);

    // From 80, forty presses would lead to 120, but 99 is the last index and the scroll ends at
    // 500 - 400 = 100.
    shown.press(Qt::Key_Right, 40); // stops on the last sample, scrolling within range
    QCOMPARE(shown.view.cursorIndex(), 99);
    QCOMPARE(shown.view.scrollPosition(), shown.view.horizontalScrollBar()->maximum());

    shown.scrollTo(10);
    shown.click(0); // cursor 2
    QCOMPARE(shown.view.cursorIndex(), 2);
    shown.press(Qt::Key_Left); // cursor 1, still right of the left edge (2 samples scrolled)
    QCOMPARE(shown.view.scrollPosition(), 5);
    // The first press reaches sample 0 and the other two find nothing to move to.
    shown.press(Qt::Key_Left, 3);
    QCOMPARE(shown.view.cursorIndex(), 0);
    QCOMPARE(shown.view.scrollPosition(), 0);
}

void TstLogscopeView::otherKeyOnlyRefreshesThePanel()
{
    CLogscopeDoc doc;
    LogSample sample;
    sample.values[3] = 12345;
    doc.adopt(LoadedLog{{sample, sample}}, QStringLiteral("a.fu1"));
    ShownView shown(doc);
    // Channel 3 is stored in thousandths, so 12345 prints as 12.345 filled up to six decimals.
    QVERIFY(shown.view.valuePanel()->panelText().contains("Battery voltage  = 12.345000\r\n"));
    QCOMPARE(shown.view.cursorIndex(), 1);

    // Skips only the second half of the test; the form with the decimal point has been checked by
    // now.
    if (!localeInstalled(QStringLiteral("de_DE.utf8")))
        QSKIP("the de_DE.UTF-8 locale is not installed (./dev installs it)");
    {
        // The environment object lives only in this block, so the comma seen after it must come
        // from what the format took up in switchToUserLocale().
        const LocaleEnvironment german("de_DE.UTF-8");
        shown.format.switchToUserLocale(); // what the first export does
    }
    // This key has no function in the view, so the cursor stays at 1, yet the panel writes its
    // text again, now with the decimal comma.
    shown.press(Qt::Key_A);
    QCOMPARE(shown.view.cursorIndex(), 1);
    QVERIFY(shown.view.valuePanel()->panelText().contains("Battery voltage  = 12,345000\r\n"));
}

void TstLogscopeView::timeLabelFollowsCursor()
{
    const CLogscopeDoc doc = makeDoc(400000);
    ShownView shown(doc);
    QSignalSpy changes(&shown.view, &CLogscopeView::timeTextChanged);
    // Sample 3600 at the left edge plus 307 / 5 = 61 makes sample 3661, which is 1 hour, 1 minute
    // and 1 second.
    shown.scrollTo(3600 * 5);
    shown.click(61 * 5 + 2);
    QCOMPARE(shown.view.timeText(), QStringLiteral("Time = 01:01:01"));
    // 360000 seconds are 100 hours: the hours grow to three digits instead of wrapping at 24.
    shown.scrollTo(360000 * 5);
    shown.click(0);
    QCOMPARE(shown.view.timeText(), QStringLiteral("Time = 100:00:00"));
    // One signal for each click; the scrolling in between leaves the cursor alone and sends none.
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.last().at(0).toString(), QStringLiteral("Time = 100:00:00"));
}

void TstLogscopeView::zoomStepsAndLimits()
{
    const CLogscopeDoc doc = makeDoc(100);
    ShownView shown(doc);
    const int width = shown.view.viewport()->width();
    QCOMPARE(shown.view.horizontalScrollBar()->maximum(), 500 - width);
    // zoomOut() does not go below 5 pixels a sample from here, although the minus key goes on to
    // wider views.
    shown.view.zoomOut();
    QCOMPARE(shown.view.xStep(), 5);

    shown.scrollTo(40);
    shown.click(100);    // cursor 28
    shown.view.zoomIn(); // about the cursor: it stays at x 100
    QCOMPARE(shown.view.xStep(), 10);
    QCOMPARE(shown.view.horizontalScrollBar()->maximum(), 1000 - width);
    QCOMPARE(shown.view.cursorIndex(), 28);
    // Sample 28 is now at 28 * 10 = 280, so a scroll of 180 leaves it at x 100.
    QCOMPARE(shown.view.scrollPosition(), 180);
    shown.image(); // a repaint computes the points on screen
    // The points begin with sample points().first(), hence the subtraction. Their x is measured
    // from the log's start and not from the screen's edge: 37 * 10 = 370.
    QCOMPARE(shown.view.points().channelPoints(0)[37 - shown.view.points().first()].x(), 370);

    // Twelve calls in each direction must end at the limits, 50 and then 5 pixels a sample.
    for (int i = 0; i < 12; ++i)
        shown.view.zoomIn();
    QCOMPARE(shown.view.xStep(), 50);
    for (int i = 0; i < 12; ++i)
        shown.view.zoomOut();
    QCOMPARE(shown.view.xStep(), 5);
}

void TstLogscopeView::keysMoveTheCursorAndKeepItOnScreen_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("cursor");
    QTest::newRow("End") << int(Qt::Key_End) << 999;
    QTest::newRow("Home") << int(Qt::Key_Home) << 0;
    // A page is 400 / 5 = 80 samples. Sample 580 lies at x 2900 - 2500 = 400, the first column off
    // screen, so the view has to scroll to show it.
    QTest::newRow("Page Down: one visible width on") << int(Qt::Key_PageDown) << 500 + 80;
    QTest::newRow("Page Up: one visible width back") << int(Qt::Key_PageUp) << 500 - 80;
}

void TstLogscopeView::keysMoveTheCursorAndKeepItOnScreen()
{
    QFETCH(int, key);
    QFETCH(int, cursor);
    const CLogscopeDoc doc = makeDoc(1000);
    ShownView shown(doc);
    QCOMPARE(shown.view.viewport()->width() / 5, 80);
    shown.scrollTo(2500);
    shown.click(0); // cursor 500
    shown.press(Qt::Key(key));
    QCOMPARE(shown.view.cursorIndex(), cursor);
    // Turns a position in the log into one in the viewport, where 0 is the first visible column
    // and the width is the first one outside.
    const int cursorX = cursor * 5 - shown.view.scrollPosition();
    QVERIFY2(cursorX >= 0 && cursorX < shown.view.viewport()->width(), qPrintable(QString::number(cursorX)));
    QVERIFY(shown.view.valuePanel()->panelText().startsWith("Road speed       = 75\r\n"));
}

void TstLogscopeView::wheelScrollsAndCtrlWheelZoomsAboutThePointer()
{
    const CLogscopeDoc doc = makeDoc(1000);
    ShownView shown(doc);
    QScrollBar *bar = shown.view.horizontalScrollBar();
    const int width = shown.view.viewport()->width();
    QCOMPARE(bar->pageStep(), width); // the thumb shows the visible share: width / 5000
    // The range of the bar is the content less one page, so maximum and page add up to the whole
    // 1000 * 5 pixels.
    QCOMPARE(bar->maximum() + bar->pageStep(), 5000);

    // Sends the event straight to the viewport with the pointer at column x. A delta of 120 is one
    // wheel notch, positive when rolled up.
    auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers, int x) {
        const QPointF at(x, 50);
        QWheelEvent event(at, shown.view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(shown.view.viewport(), &event);
    };
    shown.scrollTo(1000);
    wheel(-120, Qt::NoModifier, 10); // rolled down: later in time
    QCOMPARE(shown.view.scrollPosition(), 1000 + width / 10);
    // One notch is a tenth of the width, 40 pixels: 1000 went to 1040, and two notches back give
    // 960.
    wheel(240, Qt::NoModifier, 10);
    QCOMPARE(shown.view.scrollPosition(), 1000 - width / 10);

    shown.scrollTo(1000);
    shown.click(300);                     // cursor 260, under the pointer below
    wheel(120, Qt::ControlModifier, 300); // sample 260 stays under x 300
    QCOMPARE(shown.view.xStep(), 10);
    // Sample 260 lies at 2600 in the new scale; less the pointer's 300 that makes a scroll of
    // 2300.
    QCOMPARE(shown.view.scrollPosition(), 2600 - 300);
    wheel(-120, Qt::ControlModifier, 300);
    QCOMPARE(shown.view.xStep(), 5);
    QCOMPARE(shown.view.scrollPosition(), 1000);
}

void TstLogscopeView::ctrlWheelKeepsTheTimeUnderThePointer_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<bool>("wholeLog"); // start from the whole log, else from 5 pixels a sample at scroll 1000
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("pointerShare"); // pointer x in hundredths of the width
    QTest::addColumn<int>("notches");      // positive: in
    // 15 * 100 / 24 is 62 in whole numbers, so the pointer stands at 62 hundredths of the day,
    // about 14:53.
    QTest::newRow("day log whole, cursor at the start, pointer at 15:00") << 86400 << true << 0 << 15 * 100 / 24 << 2;
    QTest::newRow("day log whole, cursor at the end, pointer near the start") << 86400 << true << 86399 << 10 << 3;
    // The cursor stands at x 201 * 5 - 1000 = 5 and the pointer at x 396, so zooming about the
    // cursor instead would carry the pointer's time far away.
    QTest::newRow("zoomed in, cursor left of the pointer") << 1000 << false << 201 << 99 << 9;
    QTest::newRow("zoomed in, zooming out") << 1000 << false << 250 << 20 << -2;
}

void TstLogscopeView::ctrlWheelKeepsTheTimeUnderThePointer()
{
    QFETCH(int, samples);
    QFETCH(bool, wholeLog);
    QFETCH(int, cursor);
    QFETCH(int, pointerShare);
    QFETCH(int, notches);
    const CLogscopeDoc doc = makeDoc(samples);
    ShownView shown(doc);
    if (wholeLog) {
        // Placed by key and not by click: in the whole view 86400 samples share 400 columns, at
        // least 216 to a column, so a click picks out a column rather than one exact sample.
        shown.press(cursor == 0 ? Qt::Key_Home : Qt::Key_End);
        shown.view.showWholeLog();
    } else {
        shown.scrollTo(1000);
        // Allows for the scroll: cursor 250 is clicked at x 250, and 1000 / 5 + 250 / 5 is 250
        // again.
        shown.click(cursor * 5 - 1000);
    }
    QCOMPARE(shown.view.cursorIndex(), cursor);

    const int x = shown.view.viewport()->width() * pointerShare / 100;
    // Taken before the first notch, since the frame changes with each one; the same column x is
    // looked up again afterwards.
    const qint64 before = GraphPainter::sampleAt(shown.view.frame(), x, samples);
    for (int i = 0; i < std::abs(notches); ++i) {
        const QPointF at(x, 50);
        QWheelEvent event(at, shown.view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? 120 : -120),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(shown.view.viewport(), &event);
    }
    // The time under the pointer stays there, to within one column of the new scale, and the cursor stays
    // where it was, on screen or not.
    const qint64 after = GraphPainter::sampleAt(shown.view.frame(), x, samples);
    // The tolerance is at least one sample, for scales where a sample takes several pixels.
    const qint64 column = std::max<qint64>(shown.view.timeScale().samples(), 1);
    QVERIFY2(std::abs(after - before) <= column, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
    QCOMPARE(shown.view.cursorIndex(), cursor);
}

void TstLogscopeView::shiftSetsASecondCursor()
{
    CLogscopeDoc doc;
    std::vector<LogSample> samples(300);
    // With the value 10 * i at sample i, each figure in the panel can be worked out from the
    // cursor positions.
    for (int i = 0; i < 300; ++i)
        samples[size_t(i)].values[1] = qint16(10 * i);
    doc.adopt(LoadedLog{std::move(samples)}, QStringLiteral("ramp.fu1"));
    ShownView shown(doc);
    shown.click(50); // cursor 10
    const int oneCursorWidth = shown.view.valuePanel()->width();
    // Shift leaves the main cursor at 10 and puts the second at 150 / 5 = 30. The panel then lists
    // the values at both cursors, their difference, and the minimum, maximum and mean: 100, 300,
    // 200, 100, 300 and 200.0.
    shown.click(150, Qt::ShiftModifier);
    QCOMPARE(shown.view.cursorIndex(), 10);
    QCOMPARE(shown.view.cursors().second, std::optional<qint32>(30));
    const QImage image = shown.image();
    QCOMPARE(image.pixel(150, 1), kSecondCursorColour.rgb());
    QCOMPARE(image.pixel(50, 1), kCursorColour.rgb());
    // Between the cursors, both included: the ramp's minimum, maximum and mean.
    QVERIFY(shown.view.valuePanel()->panelText().contains(
        "Engine speed     =            100           300           200           100           300         200.0\r\n"));
    QVERIFY(shown.view.valuePanel()->width() > oneCursorWidth); // for its longer lines

    // Shift with the arrows moves the second cursor only; the arrows alone the main one.
    shown.press(Qt::Key_Left, 3, Qt::ShiftModifier);
    // The cursors are now at 11 and 27: values 110 and 270, difference 160, and a mean of 10 * 19
    // = 190.
    shown.press(Qt::Key_Right);
    QCOMPARE(shown.view.cursorIndex(), 11);
    QCOMPARE(shown.view.cursors().second, std::optional<qint32>(27));
    QVERIFY(shown.view.valuePanel()->panelText().contains(
        "Engine speed     =            110           270           160           110           270         190.0\r\n"));

    // End scrolls to the main cursor at the log's end; moving the second cursor brings it back on screen.
    shown.press(Qt::Key_End);
    // End has scrolled to 1500 - 400 = 1100, where sample 27 at 135 is off screen, so the step to
    // 26 has to scroll back.
    shown.press(Qt::Key_Left, 1, Qt::ShiftModifier);
    QCOMPARE(shown.view.cursors().second, std::optional<qint32>(26));
    const int secondX = 26 * 5 - shown.view.scrollPosition();
    QVERIFY2(secondX >= 0 && secondX < shown.view.viewport()->width(), qPrintable(QString::number(secondX)));

    // Dropping the second cursor removes its line and returns the panel to one value for each
    // channel.
    shown.press(Qt::Key_Escape);
    QVERIFY(!shown.view.cursors().second);
    QVERIFY(!hasColour(shown.image(), kSecondCursorColour.rgb()));
    QVERIFY(shown.view.valuePanel()->panelText().startsWith("Road speed       = 0\r\n"));

    // The first Shift+arrow starts from the main cursor; a new log drops the second cursor.
    shown.press(Qt::Key_Home);
    shown.press(Qt::Key_Right, 2, Qt::ShiftModifier);
    QCOMPARE(shown.view.cursors().second, std::optional<qint32>(2));
    // Loading is enough to drop it, even with the same samples still in the document.
    shown.view.documentLoaded();
    QVERIFY(!shown.view.cursors().second);
}

void TstLogscopeView::loadKeepsCursorInsideNewLog()
{
    CLogscopeDoc doc = makeDoc(100);
    ShownView shown(doc);
    shown.click(250);
    QCOMPARE(shown.view.cursorIndex(), 50);
    doc.adopt(LoadedLog{std::vector<LogSample>(10)}, QStringLiteral("short.fu1"));
    // Without this call the cursor would still be 50, past the end of the ten new samples; it is
    // pulled back to 9, the last one.
    shown.view.documentLoaded();
    QCOMPARE(shown.view.cursorIndex(), 9);
    doc.adopt(LoadedLog{}, QStringLiteral("empty.fu1"));
    shown.view.documentLoaded();
    // An empty log has no valid index, so the cursor rests at 0 and the time shows zero.
    QCOMPARE(shown.view.cursorIndex(), 0);
    QCOMPARE(shown.view.horizontalScrollBar()->maximum(), 0);
    QCOMPARE(shown.view.timeText(), QStringLiteral("Time = 00:00:00"));
}

void TstLogscopeView::repaintCoversVisibleWindowOnly()
{
    const CLogscopeDoc doc = makeDoc(1000);
    ShownView shown(doc);
    shown.scrollTo(2003); // between two samples: the curve must still reach both edges
    const QImage image = shown.image();
    const int y = shown.bandMiddle();
    // Sample 400 lies at x 2000 - 2003 = -3 and sample 401 at x 2, so column 0 is lit only if the
    // line starts from a sample left of the screen. The right edge is alike: it falls between
    // samples 480 and 481.
    QCOMPARE(image.pixel(0, y), kRoadSpeedColour);
    QCOMPARE(image.pixel(image.width() - 1, y), kRoadSpeedColour);
    // Three rows under the curve the picture is black: the curve is a thin line with nothing
    // filled below it.
    QCOMPARE(image.pixel(image.width() / 2, y + 3), qRgb(0, 0, 0));
}

void TstLogscopeView::lineOptionsDriveTheCurves()
{
    const CLogscopeDoc doc = makeDoc(200);
    ShownView shown(doc);
    CLineOpt *options = shown.view.lineOptions();
    QVERIFY(hasColour(shown.image(), kRoadSpeedColour));

    QSignalSpy recompute(options, &CLineOpt::boundsChanged);
    options->visibleBox(0)->click();
    QVERIFY(!options->settings().isVisible(0));
    QVERIFY(!hasColour(shown.image(), kRoadSpeedColour));
    // Hiding a curve repaints the graph but leaves the bounds alone, so no recompute is asked for.
    QCOMPARE(recompute.size(), 0);

    // A bound typed in engineering units rescales the curve at once.
    options->visibleBox(0)->click();
    QLineEdit *high = options->highField(0);
    high->setFocus();
    high->selectAll();
    QTest::keyClicks(high, QStringLiteral("75"));
    // The new high bound equals the samples' own 75, so the curve moves from the middle of the
    // band to y 0, its top row.
    QCOMPARE(options->settings().highBound(0), 75);
    shown.image();
    QCOMPARE(shown.view.points().channelPoints(0)[10 - shown.view.points().first()].y(), 0);
    QVERIFY(recompute.size() >= 1);
}

void TstLogscopeView::lineOptionsWindowToggles()
{
    const CLogscopeDoc doc = makeDoc(10);
    ShownView shown(doc);
    QSignalSpy shownChanges(&shown.view, &CLogscopeView::optionsShownChanged);
    shown.view.toggleLineOptions();
    QVERIFY(shown.view.optionsShown());
    QVERIFY(shown.view.lineOptions()->isVisible());
    shown.view.lineOptions()->close(); // the close box
    // Closing the window by itself must reset this state too, or the next toggle would try to hide
    // a window that is already hidden.
    QVERIFY(!shown.view.optionsShown());
    QVERIFY(!shown.view.lineOptions()->isVisible());
    // One signal for the opening and one for the closing.
    QCOMPARE(shownChanges.size(), 2);
    QCOMPARE(shownChanges.last().at(0).toBool(), false);
    shown.view.toggleLineOptions();
    QVERIFY(shown.view.lineOptions()->isVisible());
}

void TstLogscopeView::timeAxisAndLegendSwitch()
{
    const CLogscopeDoc doc = makeDoc(1000);
    ShownView shown(doc);
    const QByteArray panel = shown.view.valuePanel()->panelText();
    const int gridRow = 100; // between the engine speed curve at the top and road speed in the middle

    // Grid lines at round clock steps, the first at the log's start.
    QImage image = shown.image();
    QList<int> gridX;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, gridRow) == kGridColour.rgb())
            gridX << x;
    QVERIFY2(gridX.size() >= 2, qPrintable(QString::number(gridX.size())));
    QCOMPARE(gridX[0], 0);
    // The distance between two lines in pixels, divided by the pixels a sample takes, is in
    // seconds because samples are one second apart.
    const int stepSeconds = (gridX[1] - gridX[0]) / shown.view.xStep();
    QVERIFY2(QList<int>({1, 2, 5, 10, 15, 30, 60, 120, 300, 600}).contains(stepSeconds),
             qPrintable(QString::number(stepSeconds)));
    for (qsizetype i = 1; i < gridX.size(); ++i)
        QCOMPARE(gridX[i] - gridX[i - 1], stepSeconds * shown.view.xStep());
    // Looks for tick labels in the last eight rows. Pixels in the grid's colour do not count, and
    // the search starts at x 20 to stay clear of the cursor at x 5.
    auto bottomStripLit = [](const QImage &shot) {
        for (int y = shot.height() - 8; y < shot.height(); ++y)
            for (int x = 20; x < shot.width(); ++x)
                if (shot.pixel(x, y) != qRgb(0, 0, 0) && shot.pixel(x, y) != kGridColour.rgb())
                    return true;
        return false;
    };
    QVERIFY(bottomStripLit(image)); // the tick labels
    // The legend's swatch: the road speed colour well above its curve in the middle of the band.
    auto legendSwatch = [&shown](const QImage &shot) {
        // The crop ends ten rows above the road speed curve, so the curve itself cannot be taken
        // for the swatch.
        return hasColour(shot.copy(0, 0, shot.width(), shown.bandMiddle() - 10), kRoadSpeedColour);
    };
    QVERIFY(legendSwatch(image));

    shown.view.setTimeAxisShown(false);
    shown.view.setLegendShown(false);
    image = shown.image();
    QVERIFY(!hasColour(image, kGridColour.rgb()));
    QVERIFY(!bottomStripLit(image));
    QVERIFY(!legendSwatch(image));
    // The two switches change the picture only; the panel's text is the same as before.
    QCOMPARE(shown.view.valuePanel()->panelText(), panel);
}

void TstLogscopeView::cursorStandsOut()
{
    // Wider than one pixel and brighter than the grid and the second cursor.
    const CLogscopeDoc doc = makeDoc(300);
    ShownView shown(doc);
    shown.click(100);                    // cursor 20
    shown.click(200, Qt::ShiftModifier); // second cursor 40
    const QImage image = shown.image();
    const int row = shown.bandMiddle() + 30; // clear of the curves
    QCOMPARE(image.pixel(100, row), kCursorColour.rgb());
    // The main cursor covers columns 100 and 101, while the second one covers column 200 and
    // leaves 201 black.
    QCOMPARE(image.pixel(101, row), kCursorColour.rgb());
    QCOMPARE(image.pixel(200, row), kSecondCursorColour.rgb());
    QCOMPARE(image.pixel(201, row), qRgb(0, 0, 0));
    QVERIFY(kCursorColour.lightness() > kSecondCursorColour.lightness());
    QVERIFY(kSecondCursorColour.lightness() > kGridColour.lightness());
}

// The rows put the spike in the first column, in the last one and well inside, so that a column
// division that drops samples at either end of the log would show up.
void TstLogscopeView::spikeDrawnAtTheWidestZoom_data()
{
    QTest::addColumn<qint32>("spike");
    QTest::newRow("first sample") << 0;
    QTest::newRow("middle") << 500001;
    QTest::newRow("last sample") << 999999;
}

void TstLogscopeView::spikeDrawnAtTheWidestZoom()
{
    QFETCH(qint32, spike);
    constexpr qint32 kCount = 1000000;
    LogSample flat;
    flat.values[0] = 10; // road speed 10 of 0..150
    std::vector<LogSample> samples(size_t(kCount), flat);
    // One raised sample in a million: at least 2500 samples share its column, so drawing a single
    // sample for each column would nearly always miss it.
    samples[size_t(spike)].values[0] = 140;
    CLogscopeDoc doc;
    doc.adopt(LoadedLog{std::move(samples), {}}, QStringLiteral("spike.fu1"));
    ShownView shown(doc);
    // Legend and time axis are switched off because they could light pixels that are expected to
    // be black or in the curve's colour.
    shown.view.setLegendShown(false);
    shown.view.setTimeAxisShown(false);
    shown.view.showWholeLog();

    const TimeScale scale = shown.view.timeScale();
    QVERIFY(scale.isCompressed());
    QVERIFY(scale.contentWidth(kCount) <= shown.view.viewport()->width()); // all of it on screen
    QCOMPARE(shown.view.scrollPosition(), 0);
    const QImage image = shown.image();
    const int band = shown.view.viewport()->height() - CLogscopeView::kBandMargin;
    const int column = int(scale.xOf(spike));
    QCOMPARE(image.pixel(column, PlotPoints::plotY(140, 0, 150, band)), kRoadSpeedColour);
    // No sample has the value 75. The pixel is lit because a column is drawn from its lowest value
    // to its highest, here from 10 to 140.
    QCOMPARE(image.pixel(column, PlotPoints::plotY(75, 0, 150, band)), kRoadSpeedColour); // the column's span
    // Beside the spike's column and its join only the flat line is lit.
    const int far = column > 10 ? column - 5 : column + 5;
    // Five columns away the samples are all 10, so that row is lit and the row for 75 stays black.
    QCOMPARE(image.pixel(far, PlotPoints::plotY(10, 0, 150, band)), kRoadSpeedColour);
    QCOMPARE(image.pixel(far, PlotPoints::plotY(75, 0, 150, band)), qRgb(0, 0, 0));
}

void TstLogscopeView::zoomsOutStepByStepToTheWholeLog()
{
    const CLogscopeDoc doc = makeDoc(100000);
    ShownView shown(doc);
    shown.scrollTo(5 * 50000);
    shown.click(200); // cursor 50040
    const qint32 cursor = shown.view.cursorIndex();
    const TimeScale widest = TimeScale::fitting(100000, shown.view.viewport()->width());
    QList<TimeScale> steps{shown.view.timeScale()};
    // Normally ends at the widest scale; the limit of 40 keeps a zoom that never gets there from
    // looping for good.
    for (int i = 0; i < 40 && shown.view.timeScale() != widest; ++i) {
        shown.press(Qt::Key_Minus);
        // Each press must give a coarser scale than the one before, so a press that changes
        // nothing before the widest scale fails here.
        QVERIFY(steps.last().isFinerThan(shown.view.timeScale()));
        steps << shown.view.timeScale();
        // xOf() counts from the log's start, so the scroll position is taken off before comparing
        // with the viewport's width.
        const qint64 cursorX = shown.view.timeScale().xOf(cursor) - shown.view.scrollPosition();
        QVERIFY2(cursorX >= 0 && cursorX < shown.view.viewport()->width(), qPrintable(QString::number(cursorX)));
    }
    QCOMPARE(shown.view.timeScale(), widest);
    QCOMPARE(steps[1], TimeScale::pixelsPerSample(4)); // past the buttons' 5 pixels a sample
    shown.press(Qt::Key_Minus);
    QCOMPARE(shown.view.timeScale(), widest); // never past the whole log
    QCOMPARE(shown.view.cursorIndex(), cursor);

    // The buttons step back in along the same ladder, and Ctrl+wheel too.
    shown.view.zoomIn();
    QCOMPARE(shown.view.timeScale(), steps[steps.size() - 2]);
    const QPointF at(100, 50);
    QWheelEvent wheel(at, shown.view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(shown.view.viewport(), &wheel);
    QCOMPARE(shown.view.timeScale(), widest);
    shown.view.zoomOut(); // the button at a wide view goes on out; here the whole log is already shown
    QCOMPARE(shown.view.timeScale(), widest);
}

void TstLogscopeView::dragAndCursorsZoomToAStretch()
{
    const CLogscopeDoc doc = makeDoc(1000);
    ShownView shown(doc);
    const int y = shown.bandMiddle();
    QTest::mousePress(shown.view.viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(100, y));
    // The moves go on from the Ctrl press at x 100, so press and release span 200 pixels, or 40
    // samples.
    QTest::mouseMove(shown.view.viewport(), QPoint(200, y));
    QTest::mouseMove(shown.view.viewport(), QPoint(300, y));
    QTest::mouseRelease(shown.view.viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(300, y));
    // Samples 20..60 now fill the 400-pixel view at 9 pixels each; the cursor did not move.
    QCOMPARE(shown.view.xStep(), 9);
    // 20..60 are 41 samples, and 400 / 41 leaves 9 whole pixels for each. They take up 369 pixels,
    // so a few later samples show as well.
    QCOMPARE(shown.view.visibleSamples().first, 20);
    QCOMPARE(shown.view.cursorIndex(), 1);

    // A click without Ctrl, or a drag of a pixel or two, zooms nothing.
    QTest::mousePress(shown.view.viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(100, y));
    // One pixel between press and release is too short for a stretch, so the scale stays as it
    // was.
    QTest::mouseRelease(shown.view.viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(101, y));
    QCOMPARE(shown.view.xStep(), 9);

    shown.view.zoomToCursors(); // one cursor: nothing to zoom to
    QCOMPARE(shown.view.xStep(), 9);
    shown.press(Qt::Key_Home);
    shown.press(Qt::Key_Right, 10);
    shown.press(Qt::Key_Right, 20, Qt::ShiftModifier); // second cursor 30
    shown.view.zoomToCursors();
    // 10..30 are 21 samples with both ends included: 400 / 21 = 19 pixels each, 399 in all, so
    // sample 30 still fits.
    QCOMPARE(shown.view.xStep(), 400 / 21);
    QCOMPARE(shown.view.visibleSamples().first, 10);
    QVERIFY(shown.view.visibleSamples().second >= 30);
}

void TstLogscopeView::overviewMovesTheView()
{
    const CLogscopeDoc doc = makeDoc(100000);
    ShownView shown(doc);
    COverviewStrip *strip = shown.view.overview();
    QVERIFY(strip->isVisible());
    QCOMPARE(strip->width(), shown.view.viewport()->width());
    QVERIFY(strip->geometry().top() > shown.view.viewport()->geometry().bottom()); // under the graph

    // Halfway along the strip is about sample 50000, far from samples 0 to 79 that the view shows
    // so far.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(strip->width() / 2, strip->height() / 2));
    const qint64 middle = strip->scale().sampleAt(strip->width() / 2);
    auto [first, last] = shown.view.visibleSamples();
    QVERIFY2(first < middle && middle < last, qPrintable(QStringLiteral("%1..%2").arg(first).arg(last)));

    // Dragging to the strip's end shows the log's end.
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(10, 5));
    // Built by hand so that the event reports the left button as held, which makes the move part
    // of a drag.
    QMouseEvent drag(QEvent::MouseMove, QPointF(strip->width() - 1, 5),
                     strip->mapToGlobal(QPointF(strip->width() - 1, 5)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &drag);
    QCOMPARE(shown.view.scrollPosition(), shown.view.horizontalScrollBar()->maximum());
    QCOMPARE(shown.view.visibleSamples().second, 99999);
    QCOMPARE(shown.view.cursorIndex(), 1); // the view moved, not the cursor
}

void TstLogscopeView::legendEntryChoosesTheValueAxis()
{
    const CLogscopeDoc doc = makeDoc(1000);
    ShownView shown(doc);
    const QRect graph = shown.view.viewport()->rect();
    // Worked out from the same settings, format and frame that the view holds, so that its
    // rectangle matches the legend on screen.
    const LegendBox legend =
        GraphPainter::legend(graph, doc, shown.view.lineOptions()->settings(), shown.format, shown.view.frame());
    // Twelve pixels below the top of the box falls on the first entry, and one font height further
    // down on the second.
    const QPoint firstEntry(legend.rect().center().x(), legend.rect().top() + 12);
    const QPoint secondEntry(firstEntry.x(), firstEntry.y() + QFontMetrics(dialogFont()).height());
    QCOMPARE(legend.entryAt(firstEntry), std::optional<int>(0));
    // Along the left edge above the road speed curve, where the upper half of its ticks go.
    const QRect axisStrip(0, 0, 6, shown.bandMiddle() - 3);
    // The strip must be free of the colour before an axis is chosen, or finding it there after the
    // click would prove nothing.
    QVERIFY(!hasColour(shown.image().copy(axisStrip), kRoadSpeedColour));

    QTest::mouseClick(shown.view.viewport(), Qt::LeftButton, {}, firstEntry);
    QCOMPARE(shown.view.axisChannel(), std::optional<int>(0));
    QCOMPARE(shown.view.cursorIndex(), 1);                               // a legend click leaves the cursor
    QVERIFY(hasColour(shown.image().copy(axisStrip), kRoadSpeedColour)); // ticks in the channel's colour

    QTest::mouseClick(shown.view.viewport(), Qt::LeftButton, {}, secondEntry);
    QCOMPARE(shown.view.axisChannel(), std::optional<int>(1));
    // Clicking the entry that already has the axis takes the axis away again.
    QTest::mouseClick(shown.view.viewport(), Qt::LeftButton, {}, secondEntry);
    QCOMPARE(shown.view.axisChannel(), std::nullopt);
}

void TstLogscopeView::lanesGiveEachChannelItsBand()
{
    const CLogscopeDoc doc = makeDoc(1000); // road speed mid-range, engine speed at its high bound
    ShownView shown(doc);
    shown.view.setLegendShown(false);
    QSignalSpy changes(&shown.view, &CLogscopeView::lanesChanged);
    shown.view.setLanes(true);
    // Setting the same state again must not signal, hence the single change counted below.
    shown.view.setLanes(true);
    QVERIFY(shown.view.lanes());
    QCOMPARE(changes.size(), 1);

    const LineSettings &lines = shown.view.lineOptions()->settings();
    const int height = shown.view.viewport()->height();
    const Band road = channelBand(lines, 0, height, true);
    const Band engine = channelBand(lines, 1, height, true);
    QVERIFY(road.top + road.height < engine.top); // road speed's lane above engine speed's
    QVERIFY(engine.top + engine.height <= height);
    const QImage image = shown.image();
    const QRgb engineColour = toColor(lines.colour(1)).rgb();
    // plotY() counts from the top of its band, so the lane's own top is added; 75 of 0..150 falls
    // in the middle of the lane.
    QCOMPARE(image.pixel(200, road.top + PlotPoints::plotY(75, 0, 150, road.height)), kRoadSpeedColour);
    QCOMPARE(image.pixel(200, engine.top), engineColour); // its high bound on its lane's top row
    QVERIFY(!hasColour(image.copy(0, 0, image.width(), road.top + road.height), engineColour));
    // Each lane has its own axis: ticks in both colours along the left edge.
    QVERIFY(hasColour(image.copy(0, road.top, 6, road.height), kRoadSpeedColour));
    QVERIFY(hasColour(image.copy(0, engine.top, 6, engine.height), engineColour));

    shown.view.setLanes(false);
    // Back in one band, 5000 of 0..5000 is on the top row, and the height is again the viewport's
    // less the margin.
    QCOMPARE(shown.image().pixel(200, PlotPoints::plotY(5000, 0, 5000, height - CLogscopeView::kBandMargin)),
             engineColour);
}

void TstLogscopeView::readoutFollowsThePointerWithoutMovingTheCursor()
{
    const CLogscopeDoc doc = makeDoc(1000);
    ShownView shown(doc);
    const QByteArray panel = shown.view.valuePanel()->panelText();
    const QImage before = shown.image();
    const QPointF at(150, shown.bandMiddle() + 40);
    // No button is held, so this is a pointer passing over the graph and not a drag.
    QMouseEvent move(QEvent::MouseMove, at, shown.view.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(shown.view.viewport(), &move);
    // Tries again for a while, as the readout need not be painted within the event itself.
    QTRY_VERIFY(shown.image() != before);
    const QImage image = shown.image();
    // A crosshair down the pointer's column and a box beside the pointer.
    bool crosshair = false;
    // One grey pixel in column 150 is enough, since curves may cover the line on other rows.
    for (int y = 0; y < image.height(); ++y)
        crosshair = crosshair || image.pixel(150, y) == qRgb(96, 96, 96);
    QVERIFY(crosshair);
    QCOMPARE(shown.view.cursorIndex(), 1);
    QCOMPARE(shown.view.valuePanel()->panelText(), panel);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(shown.view.viewport(), &leave);
    // After the pointer has left, the picture must equal the first one pixel for pixel, so nothing
    // of the readout remains.
    QTRY_COMPARE(shown.image(), before);
}

QTEST_MAIN(TstLogscopeView)
#include "tst_logscopeview.moc"
