// The borderless frame's drags and cursors: a drag goes to the window system first; where the system declines, each
// step moves or resizes the window by what the pointer went since the last step, never a window the system holds
// maximised; the cursor shows the zone under the pointer.
#include "window/BorderlessFrame.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

using namespace orbanex;

namespace {

using WindowGeometry::DragZone;

// The zones of a 400 x 300 window (see WindowGeometry::ZoneAt).
const QSize kWindowSize(400, 300);
const QPoint kRightEdge(394, 150);
const QPoint kBottomEdge(200, 294);
const QPoint kCorner(394, 290);
const QPoint kTopBand(100, 15);
const QPoint kNoZone(200, 150);

// A window system that takes drags over, or declines them, and notes what it was asked.
struct ScriptedSystemDrag : kiro::SystemDrag {
    bool takesOver = false;
    QStringList asked;

    bool startMove(QWidget &) override
    {
        asked << QStringLiteral("move");
        return takesOver;
    }
    bool startResize(QWidget &, Qt::Edges edges) override
    {
        QStringList names;
        if (edges & Qt::RightEdge)
            names << QStringLiteral("right");
        if (edges & Qt::BottomEdge)
            names << QStringLiteral("bottom");
        if (edges & (Qt::LeftEdge | Qt::TopEdge))
            names << QStringLiteral("left or top");
        asked << QStringLiteral("resize ") + names.join(QLatin1Char('+'));
        return takesOver;
    }
};

// Never shown: a hidden widget takes its new place and size at once.
struct FramedWindow {
    QWidget window;
    ScriptedSystemDrag system;
    BorderlessFrame frame{window, system};

    FramedWindow() { window.setGeometry(QRect(QPoint(50, 50), kWindowSize)); }
};

} // namespace

class TestBorderlessFrame : public QObject {
    Q_OBJECT

private slots:
    void dragStepsFollowThePointer_data()
    {
        QTest::addColumn<QPoint>("press");
        // Where the window sees the pointer after each step, in its own coordinates.
        QTest::addColumn<QList<QPoint>>("pointer");
        QTest::addColumn<QPoint>("moved");
        QTest::addColumn<QSize>("grown");

        // The window moves under the pointer, so each step is measured from the press point.
        QTest::newRow("top band moves the window")
            << kTopBand << QList<QPoint>{kTopBand + QPoint(15, -10), kTopBand + QPoint(8, 5)} << QPoint(23, -5)
            << QSize(0, 0);
        // The window's origin stays, so each step is measured from the step before.
        QTest::newRow("corner grows both ways")
            << kCorner << QList<QPoint>{kCorner + QPoint(6, 10), kCorner + QPoint(11, 12)} << QPoint() << QSize(11, 12);
        QTest::newRow("right edge grows the width")
            << kRightEdge << QList<QPoint>{kRightEdge + QPoint(16, 20)} << QPoint() << QSize(16, 0);
        QTest::newRow("bottom edge grows the height")
            << kBottomEdge << QList<QPoint>{kBottomEdge + QPoint(20, 16)} << QPoint() << QSize(0, 16);
        QTest::newRow("no zone drags nothing")
            << kNoZone << QList<QPoint>{kNoZone + QPoint(100, 100)} << QPoint() << QSize(0, 0);
    }

    void dragStepsFollowThePointer()
    {
        QFETCH(QPoint, press);
        QFETCH(QList<QPoint>, pointer);
        QFETCH(QPoint, moved);
        QFETCH(QSize, grown);

        FramedWindow framed;
        const QRect before = framed.window.geometry();
        framed.frame.press(press, true);
        for (const QPoint &at : pointer)
            framed.frame.pointerMoved(at, true);
        framed.frame.release();

        QCOMPARE(framed.window.pos(), before.topLeft() + moved);
        QCOMPARE(framed.window.size(), before.size() + grown);
        QCOMPARE(framed.frame.dragZone(), WindowGeometry::DragZone::None);
    }

    void dragsGoToTheWindowSystemFirst_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<bool>("systemTakesOver");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<QString>("asked");
        // What the window does by itself after the answer, as the zone it drags.
        QTest::addColumn<int>("ownDrag");

        QTest::newRow("band: the system moves") << kTopBand << true << false << "move" << int(DragZone::None);
        QTest::newRow("grip: the system resizes both ways")
            << kCorner << true << false << "resize right+bottom" << int(DragZone::None);
        QTest::newRow("right edge: the system resizes")
            << kRightEdge << true << false << "resize right" << int(DragZone::None);
        QTest::newRow("bottom edge: the system resizes")
            << kBottomEdge << true << false << "resize bottom" << int(DragZone::None);
        QTest::newRow("band declined: the window moves itself")
            << kTopBand << false << false << "move" << int(DragZone::TopBand);
        QTest::newRow("grip declined: the window resizes itself")
            << kCorner << false << false << "resize right+bottom" << int(DragZone::Corner);
        QTest::newRow("declined while maximised: nothing changes the size")
            << kCorner << false << true << "resize right+bottom" << int(DragZone::None);
        QTest::newRow("no zone asks nothing") << kNoZone << true << false << "" << int(DragZone::None);
    }

    void dragsGoToTheWindowSystemFirst()
    {
        QFETCH(QPoint, press);
        QFETCH(bool, systemTakesOver);
        QFETCH(bool, maximised);
        QFETCH(QString, asked);
        QFETCH(int, ownDrag);

        FramedWindow framed;
        if (maximised)
            framed.window.setWindowState(Qt::WindowMaximized);
        const QRect before = framed.window.geometry();
        framed.system.takesOver = systemTakesOver;
        framed.frame.press(press, true);
        QCOMPARE(framed.system.asked.join(QLatin1Char(',')), asked);
        QCOMPARE(int(framed.frame.dragZone()), ownDrag);

        framed.frame.pointerMoved(press + QPoint(30, 20), true);
        framed.frame.release();
        if (ownDrag == int(DragZone::None))
            QCOMPARE(framed.window.geometry(), before);
        else
            QVERIFY(framed.window.geometry() != before);
    }

    void cursorShowsTheZone_data()
    {
        QTest::addColumn<bool>("draggable");
        QTest::addColumn<QPoint>("hover");
        QTest::addColumn<bool>("pressAtHover");
        QTest::addColumn<QPoint>("then");
        // A window without a cursor of its own shows the arrow.
        QTest::addColumn<int>("cursor");

        QTest::newRow("right edge") << true << kNoZone << false << kRightEdge << int(Qt::SizeHorCursor);
        QTest::newRow("bottom edge") << true << kNoZone << false << kBottomEdge << int(Qt::SizeVerCursor);
        QTest::newRow("corner") << true << kNoZone << false << kCorner << int(Qt::SizeFDiagCursor);
        QTest::newRow("top band") << true << kNoZone << false << kTopBand << int(Qt::SizeAllCursor);
        QTest::newRow("off the zones the window's own")
            << true << kRightEdge << false << kNoZone << int(Qt::ArrowCursor);
        QTest::newRow("a drag keeps its cursor off the edge")
            << true << kRightEdge << true << QPoint(kRightEdge.x(), 10) << int(Qt::SizeHorCursor);
        QTest::newRow("maximised shows no zone") << false << kNoZone << false << kRightEdge << int(Qt::ArrowCursor);
    }

    void cursorShowsTheZone()
    {
        QFETCH(bool, draggable);
        QFETCH(QPoint, hover);
        QFETCH(bool, pressAtHover);
        QFETCH(QPoint, then);
        QFETCH(int, cursor);

        FramedWindow framed;
        framed.frame.pointerMoved(hover, draggable);
        if (pressAtHover)
            framed.frame.press(hover, draggable);
        framed.frame.pointerMoved(then, draggable);

        QCOMPARE(int(framed.window.cursor().shape()), cursor);
    }
};

QTEST_MAIN(TestBorderlessFrame)
#include "tst_borderlessframe.moc"
