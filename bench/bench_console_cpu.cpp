// What the console costs while it only shows a page: the real console window run
// against the simulated unit (a separate process on a pseudo-terminal), first on the
// live data page, whose values the unit sends every 150 ms, then on the static
// "About" page, then on the "Fast values" page, whose values come 10 to 20 times a
// second, without and with the live graph window open. For each it prints the window
// thread's and the whole process's CPU time as a share of one core, and the main
// window's paints per second; for the fast page also the updates a second.
//
// Usage: bench_console_cpu [seconds per page, default 20]. It draws off screen unless
// QT_QPA_PLATFORM names a platform or a display is set.
#include "testing/ConsoleTestAccess.h"
#include "testing/PaintCounter.h"
#include "testing/ScriptedDialogs.h"
#include "testing/ScriptedHotplugMonitor.h"
#include "testing/ScriptedPortDiscovery.h"
#include "widgets/kirobutton.h"
#include "window/CMenuWnd.h"
#include "window/COrbanexNewDlg.h"
#include "window/LiveConsole.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

using namespace orbanex;

#ifndef SIMUNIT_PROGRAM
#error "SIMUNIT_PROGRAM must name the simulated unit's program"
#endif

namespace {

constexpr double kLiveTargetPercent = 3.0;
constexpr double kStaticTargetPercent = 0.5;
constexpr double kStaticPaintTarget = 1.0;
constexpr double kGraphTargetPercent = 3.0;
constexpr int kDefaultSeconds = 20;
constexpr int kSettleMs = 2000;
constexpr int kStartTimeoutMs = 30000;

double cpuSeconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Runs the event loop for `ms` milliseconds.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done` holds or `timeoutMs` passed; true when it held.
bool runUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        runFor(50);
    }
    return true;
}

struct Figures {
    double guiPercent = 0;
    double processPercent = 0;
    double paintsPerSecond = 0;
};

Figures measure(int seconds, testsupport::PaintCounter &paints)
{
    paints.count = 0;
    const double gui0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const double process0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    QElapsedTimer wall;
    wall.start();
    runFor(seconds * 1000);
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    return {100.0 * (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - gui0) / elapsed,
            100.0 * (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0) / elapsed, paints.count / elapsed};
}

CKiroButton *menuButton(const COrbanexNewDlg &window, const QString &caption)
{
    for (CKiroButton *button : ConsoleTestAccess(window).menuWnd()->findChildren<CKiroButton *>()) {
        if (button->text() == caption && button->isVisible())
            return button;
    }
    return nullptr;
}

// Only the main window is up: the unit's welcome notice has gone.
bool onlyMainWindowShown(const COrbanexNewDlg &window)
{
    for (const QWidget *top : QApplication::topLevelWidgets()) {
        if (top != &window && top->isVisible())
            return false;
    }
    return true;
}

void print(const char *page, int seconds, const Figures &figures, const char *targets)
{
    std::printf("%-12s %2d s: window thread %5.2f %% of a core, process %5.2f %%, main-window paints %5.2f/s   %s\n",
                page, seconds, figures.guiPercent, figures.processPercent, figures.paintsPerSecond, targets);
}

int fail(const char *what)
{
    std::fprintf(stderr, "bench_console_cpu: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultSeconds;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);

    QProcess unit;
    unit.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    unit.start(QStringLiteral(SIMUNIT_PROGRAM), {QStringLiteral("--demo")});
    if (!unit.waitForReadyRead(10000))
        return fail("the simulated unit did not start");
    const QString device = QString::fromLocal8Bit(unit.readLine()).trimmed();

    QTemporaryDir settings;
    orbanex::ScriptedPortDiscovery discovery;
    discovery.usbSerialDriverRegistered = false;
    orbanex::ScriptedHotplugMonitor hotplug;
    ScriptedDialogs dialogs;
    auto window = std::make_unique<COrbanexNewDlg>(
        ConsoleContext{orbanex::makeTermiosPort(), discovery, hotplug, dialogs,
                       orbanex::ConfigFile(settings.filePath(QStringLiteral("orbanex.cfg"))), device});
    testsupport::PaintCounter paints(*window);
    window->Initialise();

    const bool ready = runUntil(
        [&] {
            return menuButton(*window, QStringLiteral("About")) && onlyMainWindowShown(*window)
                   && ConsoleTestAccess(*window).statusLine().text() == QStringLiteral("Orbanex ready...");
        },
        kStartTimeoutMs);
    if (!ready)
        return fail("the console did not get ready with the simulated unit");
    runFor(kSettleMs);
    const Figures livePage = measure(seconds, paints);

    menuButton(*window, QStringLiteral("About"))->click();
    runFor(kSettleMs);
    const Figures still = measure(seconds, paints);

    if (!menuButton(*window, QStringLiteral("Fast values")))
        menuButton(*window, QStringLiteral("Engine"))->click();
    if (!runUntil([&] { return menuButton(*window, QStringLiteral("Fast values")) != nullptr; }, kStartTimeoutMs))
        return fail("the fast values page is not in the menu");
    menuButton(*window, QStringLiteral("Fast values"))->click();
    LiveConsole &console = ConsoleTestAccess(*window).live();
    if (!runUntil([&] { return console.values().page().boxes().size() == 4; }, kStartTimeoutMs))
        return fail("the fast values page was not shown");
    int updates = 0;
    QObject::connect(&console.values(), &live::LiveValues::valuesUpdated, [&updates] { ++updates; });
    runFor(kSettleMs);
    updates = 0;
    const Figures fast = measure(seconds, paints);
    const double fastRate = updates / double(seconds);
    console.openGraph();
    runFor(kSettleMs);
    updates = 0;
    const Figures graph = measure(seconds, paints);
    const double graphRate = updates / double(seconds);

    print("live page", seconds, livePage, "target: process <= 3 % of a core");
    print("static page", seconds, still, "targets: process <= 0.5 % of a core, <= 1 paint/s");
    print("fast page", seconds, fast, "");
    std::printf("             %.1f updates/s\n", fastRate);
    print("with graph", seconds, graph, "target: the graph adds <= 3 % of a core");
    std::printf("             %.1f updates/s; the graph window adds %.2f %% of a core\n", graphRate,
                graph.processPercent - fast.processPercent);
    const bool met = livePage.processPercent <= kLiveTargetPercent && still.processPercent <= kStaticTargetPercent
                     && still.paintsPerSecond <= kStaticPaintTarget
                     && graph.processPercent - fast.processPercent <= kGraphTargetPercent;
    std::printf("targets %s\n", met ? "met" : "missed");

    window.reset();
    unit.terminate();
    unit.waitForFinished(5000);
    return 0;
}
