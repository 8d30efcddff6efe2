// Scroll bar: thumb length and place, step limits, press repeat, thumb drag, wheel steps, the positions it
// reports, and its arrows drawn evenly at every screen scale.
#include "widgets/kirodraw.h"
#include "widgets/kiroscrollbar.h"
#include "widgets/scrollbarmodel.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <climits>
#include <map>
#include <vector>

using namespace orbanex;

namespace {

using Step = ScrollBarModel::Step;
using Zone = ScrollBarModel::Zone;

// Parent window that records the positions its scroll bar reports, and what the
// bar's GetPos() said at that moment, as the console's scrolling windows read it.
class ScrollParent : public QWidget {
public:
    // Both values are kept because a receiver may use the argument or ask the bar. Comparing them
    // shows that the bar has stored its new position before it reports.
    struct Note {
        int reported;
        int pos;
    };

    void watch(CKiroScrollBar *bar)
    {
        // GetPos() is read inside the handler, while the signal is being delivered. Reading it
        // later would miss a bar that reports first and moves afterwards.
        connect(bar, &CKiroScrollBar::scrolled, this, [this, bar](int reported) {
            notes.push_back({reported, bar->GetPos()});
        });
    }

    // One entry per report in the order of arrival, so tests can count the reports as well as
    // check the path of the positions.
    std::vector<Note> notes;
};

// Sets up a model without any window. The position is left at its start of 0, and tests that need
// another call setPos() themselves.
ScrollBarModel modelWith(bool vertical, int minPos, int maxPos, int page, int length)
{
    ScrollBarModel model;
    model.setVertical(vertical);
    model.setLength(length);
    model.setRange(minPos, maxPos, page);
    return model;
}

} // namespace

// The slots down to the drag table check ScrollBarModel alone, with plain numbers. Those after it
// send mouse events and wheel turns to a real CKiroScrollBar, except the glyph test, which calls
// the drawing function directly. A failure in the first group explains many in the second.
class TestKiroScrollBar : public QObject {
    Q_OBJECT

private slots:
    void thumbLengthAndPlace_data();
    void thumbLengthAndPlace();
    void setPosKeepsOnlyInnerPositions_data();
    void setPosKeepsOnlyInnerPositions();
    void stepLimits_data();
    void stepLimits();
    void hitZones_data();
    void hitZones();
    void dragKeepsThumbOnTrackAndSetsPosOnRelease_data();
    void dragKeepsThumbOnTrackAndSetsPosOnRelease();

    void repositionLeavesCornerFree();
    void untouchedBarIgnoresInput();
    void holdingIncArrowRepeatsUntilExtent();
    void trackPressRepeatsUntilThumbUnderPointer();
    void wheelStepsAreReported_data();
    void wheelStepsAreReported();
    void thumbDragReportsOnlyOnRelease();
    void leavingEndsDragWithoutNewPosition();
    void drawsTrackThumbAndArrowsInTheirColours();
    void hoverLightsThumbAndPressDarkensArrow();
    void arrowGlyphIsEvenAtEveryScale_data();
    void arrowGlyphIsEvenAtEveryScale();

private:
    // Filled in by reference, since a QWidget member cannot be copied or returned by value.
    struct Fixture {
        ScrollParent parent;
        CKiroScrollBar *bar = nullptr;
    };
    // A vertical bar of the given length, shown, with its range set.
    static void makeVertical(Fixture &f, int length, int maxPos, int page);
};

// Watching starts before the size and range are set. Tests that then expect exactly one note after
// one step also prove that setting up the bar reports nothing.
void TestKiroScrollBar::makeVertical(Fixture &f, int length, int maxPos, int page)
{
    f.parent.resize(100, length + 20);
    f.bar = new CKiroScrollBar;
    f.bar->Create(CKiroScrollBar::Vertical, &f.parent);
    f.parent.watch(f.bar);
    f.bar->setGeometry(0, 0, CKiroScrollBar::thickness, length);
    f.bar->SetRange(0, maxPos, page);
    f.bar->show();
    f.parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.parent));
}

// The arrows and their gaps take 16 pixels at each end, so length 332 has a track of 300. The
// scroll extent E is the range less the page.
void TestKiroScrollBar::thumbLengthAndPlace_data()
{
    QTest::addColumn<int>("maxPos");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("thumbLength");
    QTest::addColumn<int>("thumbStart");

    // Thumb 300 * 200 / 1000 = 60, which leaves 240 to travel. With E = 800, position 400 is half
    // way: 16 + 120 = 136.
    QTest::newRow("page a fifth of the content") << 1000 << 200 << 332 << 400 << 60 << 136;
    QTest::newRow("content fits: thumb fills the track") << 300 << 480 << 332 << 0 << 300 << 16;
    // The track is 100 long. 100 * 300 / 700 = 42.86 is cut to 42, leaving 58 to travel. 399 * 58
    // / 400 = 57.86 is cut to 57, and 16 + 57 = 73. Rounding to the nearest would give 43 for the
    // thumb.
    QTest::newRow("ratio cut towards zero") << 700 << 300 << 132 << 399 << 42 << 73;
    // With a page of 1 the thumb is 300 / 1000, cut to 0, and E is 999. Position 500 gives 500 *
    // 300 / 999 = 150, so the thumb starts at 166.
    QTest::newRow("page of 0 counts as 1") << 1000 << 0 << 332 << 500 << 0 << 166;
    // E is the divisor when the thumb is placed, so an extent of 0 needs its own case. The thumb
    // stays at 16 although the position is 150.
    QTest::newRow("extent 0 keeps the thumb at the start") << 300 << 300 << 132 << 150 << 100 << 16;
    // 20 pixels cannot hold the two ends of 16, so the track must count as empty and not as
    // negative.
    QTest::newRow("bar shorter than its arrows has no thumb") << 1000 << 200 << 20 << 0 << 0 << 16;
}

void TestKiroScrollBar::thumbLengthAndPlace()
{
    QFETCH(int, maxPos);
    QFETCH(int, page);
    QFETCH(int, length);
    QFETCH(int, pos);
    ScrollBarModel model = modelWith(true, 0, maxPos, page, length);
    model.setPos(pos);
    // The position is kept even where it lies past E, as 150 does with an extent of 0. Only the
    // steps apply the limit E.
    QCOMPARE(model.pos(), pos);
    QTEST(model.thumbLength(), "thumbLength");
    QTEST(model.thumbStart(), "thumbStart");
}

// setPos() does not clamp. A value at or beyond either end of the range puts the position back to
// 0, so asking for 1000 lands at the start and not at the end.
void TestKiroScrollBar::setPosKeepsOnlyInnerPositions_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("expected");
    QTest::newRow("inside") << 400 << 400;
    // 999 is past E = 800 and is still kept, because the test is against the range and not against
    // the extent.
    QTest::newRow("just below the upper end") << 999 << 999;
    QTest::newRow("upper end goes back to 0") << 1000 << 0;
    QTest::newRow("beyond the upper end") << 5000 << 0;
    QTest::newRow("lower end") << 0 << 0;
    QTest::newRow("below the range") << -5 << 0;
}

void TestKiroScrollBar::setPosKeepsOnlyInnerPositions()
{
    ScrollBarModel model = modelWith(true, 0, 1000, 200, 332);
    // Starting from 300, which no row expects, shows that a refused value resets the position and
    // does not just leave the old one.
    model.setPos(300);
    QFETCH(int, requested);
    model.setPos(requested);
    QTEST(model.pos(), "expected");
}

// In these rows a line step is 5, a wheel step 10 and a page step 20. Steps that would overshoot
// stop exactly at 0 or E.
void TestKiroScrollBar::stepLimits_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("maxPos");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("startPos");
    QTest::addColumn<ScrollBarModel::Step>("step");
    QTest::addColumn<int>("expected");

    // Range 0-1000 with page 200: E = 800.
    QTest::newRow("line inc") << true << 1000 << 200 << 100 << Step::LineInc << 105;
    QTest::newRow("line inc stops at E") << true << 1000 << 200 << 797 << Step::LineInc << 800;
    QTest::newRow("line dec stops at 0") << true << 1000 << 200 << 3 << Step::LineDec << 0;
    // setPos() can leave the position past E. One line back from 900 would be 895, but the
    // vertical bar goes straight to E, while the horizontal bar in the next row takes the plain
    // step.
    QTest::newRow("vertical line dec past E comes back to E") << true << 1000 << 200 << 900 << Step::LineDec << 800;
    QTest::newRow("horizontal line dec past E just steps") << false << 1000 << 200 << 900 << Step::LineDec << 895;
    QTest::newRow("page dec stops at 0") << true << 1000 << 200 << 10 << Step::PageDec << 0;
    QTest::newRow("page inc") << true << 1000 << 200 << 100 << Step::PageInc << 120;
    QTest::newRow("page inc stops at E") << true << 1000 << 200 << 790 << Step::PageInc << 800;
    QTest::newRow("wheel forward stops at 0") << true << 1000 << 200 << 7 << Step::WheelForward << 0;
    QTest::newRow("wheel back moves two lines") << true << 1000 << 200 << 100 << Step::WheelBack << 110;
    QTest::newRow("wheel back stops at E") << true << 1000 << 200 << 795 << Step::WheelBack << 800;

    // Range 0-300 with page 480: the content fits, steps keep the position.
    QTest::newRow("fits: line inc") << true << 300 << 480 << 0 << Step::LineInc << 0;
    QTest::newRow("fits: line dec") << true << 300 << 480 << 0 << Step::LineDec << 0;
    QTest::newRow("fits: wheel back") << true << 300 << 480 << 0 << Step::WheelBack << 0;
    QTest::newRow("fits: wheel forward") << true << 300 << 480 << 0 << Step::WheelForward << 0;
    QTest::newRow("fits: horizontal line inc") << false << 300 << 480 << 0 << Step::LineInc << 0;
    // With the content fitting, E would be 300 - 480 = -180. The vertical bar then leaves even a
    // position of 100 alone, whereas the horizontal one in the next row still steps back by 5.
    QTest::newRow("fits: vertical line dec keeps an odd position") << true << 300 << 480 << 100 << Step::LineDec << 100;
    QTest::newRow("fits: horizontal line dec steps") << false << 300 << 480 << 100 << Step::LineDec << 95;
}

void TestKiroScrollBar::stepLimits()
{
    QFETCH(bool, vertical);
    QFETCH(int, maxPos);
    QFETCH(int, page);
    QFETCH(int, startPos);
    QFETCH(ScrollBarModel::Step, step);
    ScrollBarModel model = modelWith(vertical, 0, maxPos, page, 332);
    model.setPos(startPos);
    // Makes sure the start was accepted. Had setPos() reset it to 0, the row would be testing a
    // different step.
    QCOMPARE(model.pos(), startPos);
    model.applyStep(step);
    QTEST(model.pos(), "expected");
}

// The edges of the thumb and the pixel next to each arrow belong to no zone, so a press there does
// nothing. The track does include its own first and last pixel, 16 and 316.
void TestKiroScrollBar::hitZones_data()
{
    QTest::addColumn<int>("p");
    QTest::addColumn<ScrollBarModel::Zone>("zone");
    // Length 332, thumb from 136 to 196.
    QTest::newRow("client start") << 0 << Zone::None;
    QTest::newRow("dec arrow first") << 1 << Zone::DecArrow;
    QTest::newRow("dec arrow last") << 14 << Zone::DecArrow;
    QTest::newRow("gap after dec arrow") << 15 << Zone::None;
    QTest::newRow("track start") << 16 << Zone::TrackBefore;
    QTest::newRow("just before thumb") << 135 << Zone::TrackBefore;
    QTest::newRow("thumb start edge") << 136 << Zone::None;
    QTest::newRow("thumb inside") << 137 << Zone::Thumb;
    QTest::newRow("thumb last inside") << 195 << Zone::Thumb;
    QTest::newRow("thumb end edge") << 196 << Zone::None;
    QTest::newRow("just after thumb") << 197 << Zone::TrackAfter;
    QTest::newRow("track end") << 316 << Zone::TrackAfter;
    QTest::newRow("gap before inc arrow") << 317 << Zone::None;
    QTest::newRow("inc arrow first") << 318 << Zone::IncArrow;
    QTest::newRow("inc arrow last") << 331 << Zone::IncArrow;
    QTest::newRow("client end") << 332 << Zone::None;
}

void TestKiroScrollBar::hitZones()
{
    ScrollBarModel model = modelWith(true, 0, 1000, 200, 332);
    // Puts the thumb at 16 + 400 * 240 / 800 = 136, the place the rows are written for.
    model.setPos(400);
    QFETCH(int, p);
    QTEST(model.zoneAt(p), "zone");
}

void TestKiroScrollBar::dragKeepsThumbOnTrackAndSetsPosOnRelease_data()
{
    QTest::addColumn<int>("maxPos");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("thumbStart");
    QTest::addColumn<int>("pos");
    // Length 332; range 0-1000, page 200: thumb 60 long, travel 240, E 800.
    QTest::newRow("down by a quarter of the travel") << 1000 << 200 << 60 << 76 << 200;
    // The track ends at 316, so a thumb of 60 can start at 256 at most. That place gives exactly
    // E.
    QTest::newRow("far down stops at the track end") << 1000 << 200 << 1000 << 256 << 800;
    QTest::newRow("far up stops at the track start") << 1000 << 200 << -1000 << 16 << 0;
    // The thumb fills the track, which leaves a travel of 0. Turning the place back into a
    // position must not divide by it.
    QTest::newRow("content fits: thumb cannot move") << 300 << 480 << 50 << 16 << 0;
}

void TestKiroScrollBar::dragKeepsThumbOnTrackAndSetsPosOnRelease()
{
    QFETCH(int, maxPos);
    QFETCH(int, page);
    QFETCH(int, delta);
    ScrollBarModel model = modelWith(true, 0, maxPos, page, 332);
    model.dragThumbBy(delta);
    QTEST(model.thumbStart(), "thumbStart");
    // Dragging moves only the thumb. The position changes when takePosFromThumb() is called, which
    // is what lets a drag be given up.
    QCOMPARE(model.pos(), 0);
    model.takePosFromThumb();
    QTEST(model.pos(), "pos");
}

// The four arguments are left, top, right and bottom, not a size. Each bar lies along its far edge
// and ends 15 pixels short, which keeps the square from (195, 305) to (210, 320) free where the
// two would meet.
void TestKiroScrollBar::repositionLeavesCornerFree()
{
    QWidget parent;
    CKiroScrollBar vertical;
    vertical.Create(CKiroScrollBar::Vertical, &parent);
    vertical.Reposition(10, 20, 210, 320);
    // x = 210 - 15 = 195 and height = 320 - 20 - 15 = 285.
    QCOMPARE(vertical.geometry(), QRect(195, 20, 15, 285));
    CKiroScrollBar horizontal;
    horizontal.Create(CKiroScrollBar::Horizontal, &parent);
    horizontal.Reposition(10, 20, 210, 320);
    QCOMPARE(horizontal.geometry(), QRect(10, 305, 185, 15));
}

// A bar that has been created but has had no size change or range is inactive, and then a press, a
// move, a release and a wheel turn must all pass without a step or a report.
void TestKiroScrollBar::untouchedBarIgnoresInput()
{
    ScrollParent parent;
    parent.resize(200, 200);
    auto *bar = new CKiroScrollBar(&parent);
    bar->Create(CKiroScrollBar::Vertical, &parent);
    parent.watch(bar);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QVERIFY(bar->model().isInactive());

    // Five pixels from the end is where the arrow at the far end takes presses on an active bar.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(7, bar->height() - 5));
    QTest::mouseMove(bar, QPoint(7, bar->height() - 6));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(7, bar->height() - 6));
    bar->wheel(-120);
    // An active bar reports even a wheel turn that moves nothing, so an empty list shows that the
    // input was dropped and not merely without effect.
    QVERIFY(parent.notes.empty());
    QCOMPARE(bar->GetPos(), 0);
    QVERIFY(!bar->isRepeating());

    // The first size change wakes it up.
    bar->resize(15, 150);
    QVERIFY(!bar->model().isInactive());
}

void TestKiroScrollBar::holdingIncArrowRepeatsUntilExtent()
{
    Fixture f;
    makeVertical(f, 132, 30, 10); // E = 20
    // For length 132 the far arrow takes presses from 118 to 131.
    const QPoint incArrow(7, 125);

    QTest::mousePress(f.bar, Qt::LeftButton, {}, incArrow);
    // The first step comes with the press itself. The timer only adds the ones after it.
    QCOMPARE(f.bar->GetPos(), 5);
    QCOMPARE(f.parent.notes.size(), size_t(1));
    QCOMPARE(f.bar->incLook(), CKiroScrollBar::Pressed);
    QVERIFY(f.bar->isRepeating());

    QTRY_COMPARE_WITH_TIMEOUT(f.bar->GetPos(), 20, 5000);
    // Holding on at the end keeps stepping (and telling the parent) without moving.
    const size_t atEnd = f.parent.notes.size();
    QTRY_VERIFY_WITH_TIMEOUT(f.parent.notes.size() >= atEnd + 2, 5000);
    QCOMPARE(f.bar->GetPos(), 20);

    int previous = 0;
    for (const auto &note : f.parent.notes) {
        QCOMPARE(note.reported, note.pos);
        // The expected path is 5, 10, 15, 20 and then 20 for as long as the arrow is held. No step
        // may be skipped or reported twice before the end.
        QCOMPARE(note.pos, std::min(previous + 5, 20));
        previous = note.pos;
    }

    QTest::mouseRelease(f.bar, Qt::LeftButton, {}, incArrow);
    QVERIFY(!f.bar->isRepeating());
    QCOMPARE(f.bar->incLook(), CKiroScrollBar::Normal);
    const size_t afterRelease = f.parent.notes.size();
    // Three repeat intervals are long enough for a timer still running to show itself by another
    // note.
    QTest::qWait(3 * CKiroScrollBar::repeatIntervalMs);
    QCOMPARE(f.parent.notes.size(), afterRelease);
}

void TestKiroScrollBar::trackPressRepeatsUntilThumbUnderPointer()
{
    Fixture f;
    // Length 132, range 0-1000, page 200: thumb 20 long at 16 + pos / 10.
    makeVertical(f, 132, 1000, 200);
    // At position 0 the thumb covers 16 to 36, so y 60 is on the track behind it and the press
    // steps forward by pages.
    const QPoint onTrack(7, 60);

    QTest::mousePress(f.bar, Qt::LeftButton, {}, onTrack);
    QCOMPARE(f.bar->GetPos(), 20);
    QTRY_VERIFY_WITH_TIMEOUT(!f.bar->isRepeating(), 10000);

    // Page steps of 20 until the thumb (16 + 260 / 10 = 42 to 62) covers y 60.
    QCOMPARE(f.bar->GetPos(), 260);
    QVERIFY(f.bar->thumbRect().top() < onTrack.y() && onTrack.y() < f.bar->thumbRect().bottom());
    // One message per step, and one more when the repeat stops.
    QCOMPARE(f.parent.notes.size(), size_t(260 / 20 + 1));
    QCOMPARE(f.parent.notes.back().pos, 260);
    QTest::mouseRelease(f.bar, Qt::LeftButton, {}, onTrack);
    QCOMPARE(f.bar->GetPos(), 260);
}

// The size of the turn does not matter: -1 moves as far as -120. A turn of 0 moves nothing but
// still sends a report.
void TestKiroScrollBar::wheelStepsAreReported_data()
{
    QTest::addColumn<int>("startPos");
    QTest::addColumn<int>("turn");
    QTest::addColumn<int>("expected");
    QTest::newRow("forward stops at the range start") << 7 << 120 << 0;
    QTest::newRow("back moves two lines") << 100 << -120 << 110;
    QTest::newRow("only the sign counts") << 100 << -1 << 110;
    QTest::newRow("no turn, still reported") << 100 << 0 << 100;
}

void TestKiroScrollBar::wheelStepsAreReported()
{
    Fixture f;
    makeVertical(f, 332, 1000, 200);
    QFETCH(int, startPos);
    QFETCH(int, turn);
    // SetPos() itself sends no report, as the count of one after the wheel step shows.
    f.bar->SetPos(startPos);
    f.bar->wheel(turn);
    QTEST(f.bar->GetPos(), "expected");
    QCOMPARE(f.parent.notes.size(), size_t(1));
    QTEST(f.parent.notes[0].reported, "expected");
}

void TestKiroScrollBar::thumbDragReportsOnlyOnRelease()
{
    ScrollParent parent;
    parent.resize(400, 100);
    auto *bar = new CKiroScrollBar;
    bar->Create(CKiroScrollBar::Horizontal, &parent);
    parent.watch(bar);
    bar->setGeometry(0, 0, 332, CKiroScrollBar::thickness);
    bar->SetRange(0, 1000, 200);
    bar->show();
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    // Thumb 16-76; grab it in the middle and drag it 60 pixels right.
    QTest::mouseMove(bar, QPoint(40, 7));
    QCOMPARE(bar->thumbLook(), CKiroScrollBar::Hot);
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(40, 7));
    QVERIFY(bar->isDragging());
    QCOMPARE(bar->thumbLook(), CKiroScrollBar::Pressed);
    // Two moves of 30 pixels must add up to 60. The thumb would end in the wrong place if each
    // move were measured wrongly from the start or from the last one.
    QTest::mouseMove(bar, QPoint(70, 7));
    QTest::mouseMove(bar, QPoint(100, 7));
    QCOMPARE(bar->thumbRect().left(), 76);
    // During the drag neither GetPos() nor the parent learns of the new place, so the content does
    // not follow the thumb until release.
    QCOMPARE(bar->GetPos(), 0);
    QVERIFY(parent.notes.empty());

    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(100, 7));
    // 60 of the 240 pixels of travel are worth 60 * 800 / 240 = 200.
    QCOMPARE(bar->GetPos(), 200);
    QCOMPARE(parent.notes.size(), size_t(1));
    QCOMPARE(parent.notes[0].reported, 200);
    QCOMPARE(parent.notes[0].pos, 200);
    QVERIFY(!bar->isDragging());
}

void TestKiroScrollBar::leavingEndsDragWithoutNewPosition()
{
    Fixture f;
    makeVertical(f, 332, 1000, 200);
    QTest::mousePress(f.bar, Qt::LeftButton, {}, QPoint(7, 40));
    QTest::mouseMove(f.bar, QPoint(7, 100));
    // Grabbed at y 40 and moved to 100, the thumb goes from 16 to 76.
    QCOMPARE(f.bar->thumbRect().top(), 76);

    QEvent leave(QEvent::Leave);
    // The event is sent directly, so the test does not depend on where the real pointer is.
    QCoreApplication::sendEvent(f.bar, &leave);
    QVERIFY(!f.bar->isDragging());
    // The drag has already ended, so this release must not turn the thumb's place into a position.
    QTest::mouseRelease(f.bar, Qt::LeftButton, {}, QPoint(7, 100));
    QCOMPARE(f.bar->GetPos(), 0);
    QVERIFY(f.parent.notes.empty());
    // The thumb stays where it was left until the next step places it by the position.
    QCOMPARE(f.bar->thumbRect().top(), 76);
    // A wheel turn of 0 keeps position 0 but places the thumb by it again, which brings it back
    // from 76 to 16.
    f.bar->wheel(0);
    QCOMPARE(f.bar->thumbRect().top(), 16);
}

void TestKiroScrollBar::drawsTrackThumbAndArrowsInTheirColours()
{
    Fixture f;
    makeVertical(f, 332, 1000, 200);
    f.bar->SetPos(400); // thumb 136-196
    const QImage image = f.bar->grab().toImage();
    // One image pixel for each logical pixel, which the fixed coordinates below rely on.
    QCOMPARE(image.size(), QSize(15, 332));

    // Position 100 lies between the near arrow, which ends before 16, and the thumb, which starts
    // at 136.
    QCOMPARE(image.pixelColor(7, 100), kiro::TrackColor);
    QCOMPARE(image.pixelColor(7, 160), QColor(0, 0, 0));
    // Thumb bevel: light top edge, dark left edge.
    QCOMPARE(image.pixelColor(7, 136), kiro::LightBevelColor);
    QCOMPARE(image.pixelColor(0, 160), kiro::DarkBevelColor);
    // Up arrow: 7-pixel base at y = cy + 2 = 9, tip at cy - 1 = 6 (cx = cy = 7).
    for (int x = 4; x <= 10; ++x)
        QCOMPARE(image.pixelColor(x, 9), kiro::AccentColor);
    QCOMPARE(image.pixelColor(3, 9), QColor(0, 0, 0));
    QCOMPARE(image.pixelColor(7, 6), kiro::AccentColor);
    QCOMPARE(image.pixelColor(6, 6), QColor(0, 0, 0));
    // Down arrow (button 317-332, cy = 324): tip at 325, base at 322.
    QCOMPARE(image.pixelColor(7, 325), kiro::AccentColor);
    QCOMPARE(image.pixelColor(4, 322), kiro::AccentColor);
    // The row after the base is two pixels shorter, from 5 to 9, so x 4 is already background
    // there.
    QCOMPARE(image.pixelColor(4, 323), QColor(0, 0, 0));
}

void TestKiroScrollBar::hoverLightsThumbAndPressDarkensArrow()
{
    Fixture f;
    makeVertical(f, 332, 1000, 200);
    QTest::mouseMove(f.bar, QPoint(7, 40));
    QCOMPARE(f.bar->thumbLook(), CKiroScrollBar::Hot);
    QCOMPARE(f.bar->grab().toImage().pixelColor(7, 40), kiro::HotFillColor);
    // The thumb covers 16 to 76, so y 200 is on the track. Leaving the thumb must take its light
    // away although the pointer is still on the bar.
    QTest::mouseMove(f.bar, QPoint(7, 200));
    QCOMPARE(f.bar->thumbLook(), CKiroScrollBar::Normal);
    QCOMPARE(f.bar->grab().toImage().pixelColor(7, 40), QColor(0, 0, 0));

    QTest::mousePress(f.bar, Qt::LeftButton, {}, QPoint(7, 3));
    QCOMPARE(f.bar->decLook(), CKiroScrollBar::Pressed);
    // Pixel (2, 3) is on the face of the arrow button but clear of the glyph, which covers rows 6
    // to 9.
    QCOMPARE(f.bar->grab().toImage().pixelColor(2, 3), kiro::DarkBevelColor);
    QTest::mouseRelease(f.bar, Qt::LeftButton, {}, QPoint(7, 3));
    QCOMPARE(f.bar->decLook(), CKiroScrollBar::Normal);
}

void TestKiroScrollBar::arrowGlyphIsEvenAtEveryScale_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QRect>("button");
    QTest::addColumn<Qt::Edge>("toward");
    // The down and right buttons start at an odd logical pixel, which falls between
    // device pixels at 150 %.
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
        const QByteArray at = " at " + QByteArray::number(ratio);
        QTest::newRow("up" + at) << ratio << QRect(0, 0, 15, 15) << Qt::TopEdge;
        QTest::newRow("down" + at) << ratio << QRect(0, 317, 15, 15) << Qt::BottomEdge;
        QTest::newRow("left" + at) << ratio << QRect(0, 0, 16, 15) << Qt::LeftEdge;
        QTest::newRow("right" + at) << ratio << QRect(317, 0, 16, 15) << Qt::RightEdge;
    }
}

// Every row of the arrow is one device pixel thick and two pixels shorter than the
// row behind it, all on one centre line, however the logical pixels fall on the device.
void TestKiroScrollBar::arrowGlyphIsEvenAtEveryScale()
{
    QFETCH(qreal, ratio);
    QFETCH(QRect, button);
    QFETCH(Qt::Edge, toward);

    // 340 logical pixels leave room for the buttons that start at 317 and reach 333 at most.
    QImage image(QSize(340, 340) * ratio, QImage::Format_RGB32);
    // With the ratio set, the painter takes logical coordinates, while the loops below read device
    // pixels.
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        kiro::drawArrowGlyph(painter, button, toward, kiro::AccentColor);
    }

    // Each row across the arrow's direction: its first and last lit pixel and how many are lit.
    struct Row {
        // These start values lose against any real pixel, so the first lit one sets both ends.
        int first = INT_MAX;
        int last = INT_MIN;
        int lit = 0;
    };
    const bool pointsAlongY = toward == Qt::TopEdge || toward == Qt::BottomEdge;
    // The map is ordered by its key and gets an entry only for a row with a lit pixel, so its
    // first and last entries are the two ends of the arrow.
    std::map<int, Row> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only the exact colour counts. A pixel blended by smoothing would be missing from its
            // row and make the counts below fail.
            if (image.pixelColor(x, y) != kiro::AccentColor)
                continue;
            Row &row = rows[pointsAlongY ? y : x];
            const int across = pointsAlongY ? x : y;
            row.first = qMin(row.first, across);
            row.last = qMax(row.last, across);
            ++row.lit;
        }
    }
    // The four rows of scale 1 become 5 at 1.25, 6 at 1.5 and 8 at 2.
    const int expectedRows = qRound(4 * ratio);
    QCOMPARE(int(rows.size()), expectedRows);
    // As many rows as the distance from first to last means no gap between them, so the lookups by
    // number below all find an entry.
    QCOMPARE(rows.rbegin()->first - rows.begin()->first + 1, expectedRows);
    const bool tipFirst = toward == Qt::TopEdge || toward == Qt::LeftEdge;
    // The tip is the lowest key for arrows pointing up or left and the highest for the other two.
    // The loop then walks from there to the base.
    const int tip = tipFirst ? rows.begin()->first : rows.rbegin()->first;
    const Row &tipRow = rows.at(tip);
    for (int k = 0; k < expectedRows; ++k) {
        const Row &row = rows.at(tipFirst ? tip + k : tip - k);
        // The rows have 1, 3, 5 and 7 pixels at scale 1, and the base grows to 11 at scale 1.5.
        // The span check that follows makes sure that those pixels have no hole between them.
        QCOMPARE(row.lit, 2 * k + 1);
        QCOMPARE(row.last - row.first + 1, 2 * k + 1);
        // first + last is twice the centre of a row, so the centre lines can be compared exactly
        // in whole numbers.
        QCOMPARE(row.first + row.last, tipRow.first + tipRow.last);
    }

    // Centred in its button to within one device pixel.
    const QRectF inDevice(QPointF(button.topLeft()) * ratio, QSizeF(button.size()) * ratio);
    // Pixel n covers n to n + 1, hence the added 1. For the up arrow at scale 1 the tip at x 7
    // gives 7.5, the middle of 15. Rows 6 to 9 give 8, half a pixel off and within the limit.
    const qreal centreAcross = (tipRow.first + tipRow.last + 1) / 2.0;
    const qreal centreAlong = (rows.begin()->first + rows.rbegin()->first + 1) / 2.0;
    QVERIFY(qAbs(centreAcross - (pointsAlongY ? inDevice.center().x() : inDevice.center().y())) <= 1.0);
    QVERIFY(qAbs(centreAlong - (pointsAlongY ? inDevice.center().y() : inDevice.center().x())) <= 1.0);
}

QTEST_MAIN(TestKiroScrollBar)
#include "tst_kiroscrollbar.moc"
