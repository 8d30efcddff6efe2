// A window leaves the maximised state through the window system, and where the system must confirm that first
// (Wayland), it takes its normal size and place only once the system reports it normal, never while still maximised.
#include "window/WindowStates.h"

#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

using namespace orbanex;

namespace {

const QRect kNormal(40, 30, 600, 420);

using Confirmation = WindowStates::Confirmation;

// A shown window that the system holds maximised; frameless, as the console's windows are, so it fills the area.
bool showMaximised(QWidget &window, WindowStates &states)
{
    states.showMaximised(window.screen()->availableGeometry());
    return QTest::qWaitForWindowExposed(&window) && QTest::qWaitFor([&] {
               return window.windowHandle()->windowStates() & Qt::WindowMaximized
                      && window.geometry() == window.screen()->availableGeometry();
           });
}

} // namespace

class TestWindowStates : public QObject {
    Q_OBJECT

private slots:
    void normalGeometryFollowsTheSystemsReport_data()
    {
        QTest::addColumn<int>("confirmation");
        QTest::addColumn<bool>("waitsForTheSystem");

        QTest::newRow("set at once where the window manager expects it") << int(Confirmation::Immediate) << false;
        QTest::newRow("after the system's report where it must confirm") << int(Confirmation::AwaitSystem) << true;
    }

    void normalGeometryFollowsTheSystemsReport()
    {
        QFETCH(int, confirmation);
        QFETCH(bool, waitsForTheSystem);

        QWidget window(nullptr, Qt::FramelessWindowHint);
        WindowStates states(window, Confirmation(confirmation));
        QVERIFY(showMaximised(window, states));

        states.showNormal(kNormal);
        QCOMPARE(states.waiting(), waitsForTheSystem);
        // While waiting, the window keeps the size the system gave the maximised window.
        QCOMPARE(window.geometry() == kNormal, !waitsForTheSystem);
        QTRY_COMPARE(window.geometry(), kNormal);
        QVERIFY(!states.waiting());
        QVERIFY(!window.isMaximized());
    }

    void aWindowNotMaximisedTakesItsGeometryAtOnce()
    {
        QWidget window(nullptr, Qt::FramelessWindowHint);
        WindowStates states(window, Confirmation::AwaitSystem);
        window.setGeometry(100, 100, 500, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        states.showNormal(kNormal);
        QVERIFY(!states.waiting());
        QCOMPARE(window.geometry(), kNormal);
    }

    // Pressed twice before the system answers the first press: the second normal state is asked for while
    // the system still reports the window maximised, and its geometry waits like the first.
    void aNormalGeometryAskedForBeforeTheSystemReportsWaits()
    {
        QWidget window(nullptr, Qt::FramelessWindowHint);
        WindowStates states(window, Confirmation::AwaitSystem);
        QVERIFY(showMaximised(window, states));
        const QRect maximised = window.geometry();

        states.showNormal(window.screen()->availableGeometry().adjusted(0, 0, -10, -10));
        states.showNormal(kNormal);
        QVERIFY(states.waiting());
        QCOMPARE(window.geometry(), maximised);
        QTRY_COMPARE(window.geometry(), kNormal);
        QVERIFY(!states.waiting());
    }

    // Maximised and at once normal again: the normal state is asked for once the system has answered the
    // first, so neither is lost, and the window ends normal in its geometry.
    void statesAskedForInQuickSuccessionAreTakenInTurn()
    {
        QWidget window(nullptr, Qt::FramelessWindowHint);
        WindowStates states(window, Confirmation::AwaitSystem);
        states.showNormal(kNormal);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.geometry(), kNormal);

        states.showMaximised(window.screen()->availableGeometry());
        states.showNormal(kNormal);
        QVERIFY(states.waiting());
        QTRY_VERIFY(!states.waiting());
        QTRY_COMPARE(window.geometry(), kNormal);
        QVERIFY(!(window.windowHandle()->windowStates() & Qt::WindowMaximized));
    }

    void maximisingAgainDropsAWaitingGeometry()
    {
        QWidget window(nullptr, Qt::FramelessWindowHint);
        WindowStates states(window, Confirmation::AwaitSystem);
        QVERIFY(showMaximised(window, states));

        states.showNormal(kNormal);
        QVERIFY(states.waiting());
        states.showMaximised(window.screen()->availableGeometry());
        QTRY_VERIFY(!states.waiting());
        QTRY_VERIFY(window.windowHandle()->windowStates() & Qt::WindowMaximized);
        QTRY_COMPARE(window.geometry(), window.screen()->availableGeometry());
        QVERIFY(window.isMaximized());
    }
};

QTEST_MAIN(TestWindowStates)
#include "tst_windowstates.moc"
