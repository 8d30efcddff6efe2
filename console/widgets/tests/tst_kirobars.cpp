// The progress bar's fill length and the work bar's blocks, read back from what the bars put on screen.
#include "screenpicture.h"
#include "widgets/kiroprogress.h"
#include "widgets/kiroworkbar.h"

#include <QTest>

using namespace orbanex;

namespace {

// orangeRuns matches this colour exactly, so a blended pixel at a block's edge would end a run.
const QColor Orange(255, 128, 64);

// Orange runs along row y as (left, right) pairs, right excluded.
QList<std::pair<int, int>> orangeRuns(const QImage &image, int y)
{
    QList<std::pair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, y) != Orange)
            continue;
        const int left = x;
        // The inner loop stops on the first pixel that is not orange, and the outer ++x may skip
        // it because it is already known. Orange at 4 to 7 gives (4, 8) and the scan goes on at 9.
        while (x < image.width() && image.pixelColor(x, y) == Orange)
            ++x;
        runs.append({left, x});
    }
    return runs;
}

using Runs = QList<std::pair<int, int>>;

// Places `bar` at `geometry` inside `window` of `windowSize` and shows both; false if the window never got on screen.
template <typename Bar>
bool showBar(QWidget &window, QSize windowSize, Bar &bar, QRect geometry)
{
    window.resize(windowSize);
    bar.Create(geometry, &window);
    bar.show();
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

} // namespace

class TestKiroBars : public QObject {
    Q_OBJECT

private slots:
    void progressFillLength_data();
    void progressFillLength();
    void progressSetRangeAloneDoesNotRedraw();
    void workBarBlocksAfterTicks_data();
    void workBarBlocksAfterTicks();
    void workBarRepaintWithoutStepShowsEmptyTrack();
    void workBarAnimatesWhileStarted();
    void workBarStopDrawsTheEmptyTrack();
};

void TestKiroBars::progressFillLength_data()
{
    // Names and types here must match the QFETCH lines of progressFillLength, which runs once for
    // each row.
    QTest::addColumn<int>("minPos");
    QTest::addColumn<int>("maxPos");
    QTest::addColumn<int>("setPos");
    QTest::addColumn<int>("storedPos");
    QTest::addColumn<int>("fill");

    // A bar 410 pixels wide: 404 pixels of fill at most, from x = 3.
    QTest::newRow("half of 0-1000") << 0 << 1000 << 500 << 500 << 202;
    QTest::newRow("full ends 3 pixels before the right edge") << 0 << 100 << 100 << 100 << 404;
    QTest::newRow("above the range is the top") << 0 << 100 << 150 << 100 << 404;
    QTest::newRow("below the range is the bottom") << 0 << 100 << -5 << 0 << 0;
    // 999 * 404 / 1000 is 403.596, and the fraction is dropped rather than rounded to 404.
    QTest::newRow("cut towards zero") << 0 << 1000 << 999 << 999 << 403;
    QTest::newRow("offset range") << 100 << 200 << 150 << 150 << 202;
    QTest::newRow("empty range") << 7 << 7 << 7 << 7 << 0;
    // 1000000000 * 404 does not fit in 32 bits, so the product needs a wider type to come out at
    // 202.
    QTest::newRow("wide range does not overflow") << 0 << 2000000000 << 1000000000 << 1000000000 << 202;
}

void TestKiroBars::progressFillLength()
{
    QFETCH(int, minPos);
    QFETCH(int, maxPos);
    QFETCH(int, setPos);
    QFETCH(int, storedPos);
    QFETCH(int, fill);

    // The window is declared before the bar so that the bar is destroyed first. A QWidget deletes
    // the children it still has, which must not happen to one on the stack.
    QWidget window;
    CKiroProgress bar;
    QVERIFY(showBar(window, QSize(450, 80), bar, QRect(20, 20, 410, 30)));

    QCOMPARE(bar.SetRange(minPos, maxPos), minPos);
    bar.SetPos(setPos);
    QCOMPARE(bar.pos(), storedPos);
    QCOMPARE(bar.barLength(), fill);

    const QImage shown = screenPicture(&bar);
    // An unfilled bar is expected as no runs at all, since orangeRuns cannot return a pair of zero
    // length such as (3, 3).
    const Runs expected = fill > 0 ? Runs{{3, 3 + fill}} : Runs{};
    // Rows 2 and 27 are the first and last of the fill in a bar 30 pixels high; rows 1 and 28 just
    // outside must stay free of orange.
    QCOMPARE(orangeRuns(shown, 2), expected);
    QCOMPARE(orangeRuns(shown, 27), expected);
    QCOMPARE(orangeRuns(shown, 1), Runs{});
    QCOMPARE(orangeRuns(shown, 28), Runs{});
    QCOMPARE(shown.pixelColor(0, 0), QColor(200, 200, 200));
    QCOMPARE(shown.pixelColor(0, 29), QColor(100, 100, 100));
}

void TestKiroBars::progressSetRangeAloneDoesNotRedraw()
{
    QWidget window;
    CKiroProgress bar;
    QVERIFY(showBar(window, QSize(450, 80), bar, QRect(20, 20, 410, 30)));

    bar.SetPos(50);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(orangeRuns(screenPicture(&bar), 15), (Runs{{3, 205}}));
    bar.SetRange(0, 1000);
    QCOMPARE(bar.pos(), 50);
    // Lets a repaint that SetRange might have queued happen now, so that it would show in the next
    // picture.
    QCoreApplication::processEvents();
    QCOMPARE(orangeRuns(screenPicture(&bar), 15), (Runs{{3, 205}}));
    // 500 of 1000 is again 202 pixels, the same as 50 of 100 before, so the picture stays equal;
    // only 1000 moves the end to 407.
    bar.SetPos(500);
    QCOMPARE(orangeRuns(screenPicture(&bar), 15), (Runs{{3, 205}}));
    bar.SetPos(1000);
    QCOMPARE(orangeRuns(screenPicture(&bar), 15), (Runs{{3, 407}}));
}

void TestKiroBars::workBarBlocksAfterTicks_data()
{
    // The bar starts at x -40 and each tick adds 10, so tick 24 gives x 200. Blocks are 12 wide
    // and 16 apart. Tick 45 would reach 410, past the track's 408, and returns to -40, which puts
    // tick 47 at -20 like tick 2.
    QTest::addColumn<int>("ticks");
    QTest::addColumn<Runs>("blocks");

    // A work bar 410 pixels wide: the track inside the bevel is 408 wide.
    QTest::newRow("x -30: nothing yet") << 1 << Runs{};
    QTest::newRow("x -20: blocks 2 and 3 enter") << 2 << Runs{{4, 8}, {12, 24}};
    QTest::newRow("x -10") << 3 << Runs{{6, 18}, {22, 34}};
    QTest::newRow("x 0: block 1 cut at 4") << 4 << Runs{{4, 12}, {16, 28}, {32, 44}};
    QTest::newRow("x 200") << 24 << Runs{{200, 212}, {216, 228}, {232, 244}};
    QTest::newRow("x 370: block 3 cut to W - 5") << 41 << Runs{{370, 382}, {386, 398}, {402, 403}};
    QTest::newRow("x 380: block 2 cut to W - 4") << 42 << Runs{{380, 392}, {396, 404}};
    QTest::newRow("x 390: block 2 hidden past W - 5") << 43 << Runs{{390, 402}};
    QTest::newRow("x 400: block 1 cut to W - 4") << 44 << Runs{{400, 404}};
    QTest::newRow("beyond 408: back to -40") << 45 << Runs{};
    QTest::newRow("next cycle, x -20") << 47 << Runs{{4, 8}, {12, 24}};
}

void TestKiroBars::workBarBlocksAfterTicks()
{
    QFETCH(int, ticks);
    QFETCH(Runs, blocks);

    QWidget window;
    CKiroWorkBar bar;
    QVERIFY(showBar(window, QSize(450, 60), bar, QRect(20, 20, 410, 22)));

    for (int i = 0; i < ticks; ++i)
        bar.tick();
    const QImage shown = screenPicture(&bar);
    QCOMPARE(orangeRuns(shown, 11), blocks);
    QCOMPARE(orangeRuns(shown, 4), blocks);
    QCOMPARE(orangeRuns(shown, 17), blocks);
    QCOMPARE(orangeRuns(shown, 3), Runs{});
    QCOMPARE(orangeRuns(shown, 18), Runs{});
}

void TestKiroBars::workBarRepaintWithoutStepShowsEmptyTrack()
{
    QWidget window;
    CKiroWorkBar bar;
    QVERIFY(showBar(window, QSize(450, 60), bar, QRect(20, 20, 410, 22)));
    QCOMPARE(orangeRuns(screenPicture(&bar), 11), Runs{});

    for (int i = 0; i < 10; ++i)
        bar.tick();
    // Ten ticks put x at 60, where all three blocks are whole. They are still there to count only
    // because screenPicture reads the bar without making it paint again.
    QCOMPARE(orangeRuns(screenPicture(&bar), 11).size(), 3);
    bar.repaint();
    QCOMPARE(orangeRuns(screenPicture(&bar), 11), Runs{});
    QCOMPARE(screenPicture(&bar).pixelColor(0, 0), QColor(200, 200, 200));
}

void TestKiroBars::workBarAnimatesWhileStarted()
{
    QWidget window;
    CKiroWorkBar bar;
    QVERIFY(showBar(window, QSize(450, 60), bar, QRect(20, 20, 410, 22)));

    bar.Start();
    // Two steps of 10 past the start show that the timer runs. The macro keeps the event loop
    // going while it waits.
    QTRY_VERIFY(bar.x() >= CKiroWorkBar::StartX + 20);
    bar.Stop();
    const int stoppedAt = bar.x();
    // Three tick periods give a timer that was still running time to move x.
    QTest::qWait(3 * CKiroWorkBar::TickMilliseconds);
    QCOMPARE(bar.x(), stoppedAt);
    QVERIFY(!bar.isRunning());
}

void TestKiroBars::workBarStopDrawsTheEmptyTrack()
{
    QWidget window;
    CKiroWorkBar bar;
    QVERIFY(showBar(window, QSize(450, 60), bar, QRect(20, 20, 410, 22)));
    bar.Start();
    // No event loop runs between Start and these calls, so the timer cannot add steps of its own.
    for (int i = 0; i < 10; ++i)
        bar.tick();
    QCOMPARE(orangeRuns(screenPicture(&bar), 11).size(), 3);

    // No paint request in between: the stop itself draws.
    bar.Stop();
    QCOMPARE(orangeRuns(screenPicture(&bar), 11), Runs{});
    QCOMPARE(screenPicture(&bar).pixelColor(0, 0), QColor(200, 200, 200));
}

QTEST_MAIN(TestKiroBars)
#include "tst_kirobars.moc"
