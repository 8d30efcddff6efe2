// Figures of the console under floods: the real console window (off screen) against
// the simulated unit on a pseudo-terminal, which sends as fast as the line takes them,
// with the window thread serving its event loop as usual:
// - 'D' frames for the values of a page: frames per second, the process's resident
//   memory at the start, at its peak and at the end of the flood;
// - 'J' page changes alternating between two pages of 200 elements;
// - 'L' frames of 100 lines each to the open list window, which never shrinks.
// After each flood, the time the read-back sent right after it takes to be answered,
// with whether it held the latest contents. A pseudo-terminal has no baud limit, so
// this is faster than any real line.
#include "simunit/MenuDescription.h"
#include "simunit/PtyLine.h"
#include "simunit/SimulatedUnit.h"
#include "testing/ScriptedDialogs.h"
#include "testing/ScriptedHotplugMonitor.h"
#include "testing/ScriptedPortDiscovery.h"
#include "testing/ServingEvents.h"
#include "window/COrbanexNewDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <tuple>
#include <unistd.h>

using namespace orbanex;

using namespace simunit;

namespace {

constexpr int kDefaultFloodSeconds = 10;
constexpr double kReadbackTargetS = 1.0;
constexpr double kGrowthTargetMiB = 16.0;

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

constexpr int kPageChanges = 256;
constexpr int kListFrames = 300;
constexpr int kLinesPerFrame = 100;

// Page 1: four values. Pages 2 and 3: an edit field and 199 labels each.
MenuDescription floodMenu()
{
    MenuDescription menu;
    menu.item("Live data", 1, 2).item("Big page", 2, 2).item("Other big page", 3, 2);
    menu.page(1)
        .editField(1, {2, 2, 40, 8})
        .label(2, {42, 2, 80, 8}, "RPM")
        .label(3, {2, 10, 40, 16}, "BOOST")
        .label(4, {42, 10, 80, 16}, "TEMP");
    for (const quint16 pageId : {quint16(2), quint16(3)}) {
        menu.page(pageId).editField(1, {2, 2, 40, 8});
        for (int id = 2; id <= 200; ++id) {
            const auto left = quint8(2 + (id % 10) * 20);
            const auto top = quint8(10 + (id / 10) * 6);
            menu.label(quint8(id), {left, top, quint8(left + 18), quint8(top + 5)}, "VALUE");
        }
    }
    return menu;
}

double secondsSince(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e9;
}

void printReadback(const char *flood, double seconds, bool latest)
{
    std::printf("  read-back right after the %s flood: answered in %.3f s (target < %.1f s, %s), %s\n", flood, seconds,
                kReadbackTargetS, seconds < kReadbackTargetS ? "met" : "MISSED",
                latest ? "with the latest contents" : "NOT with the latest contents");
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const int floodSeconds = argc > 1 ? std::max(1, atoi(argv[1])) : kDefaultFloodSeconds;

    QTemporaryDir folder;
    PtyLine line;
    if (!line.open()) {
        std::fprintf(stderr, "bench_console_flood: no pseudo-terminal: %s\n", qPrintable(line.errorText()));
        return 1;
    }
    ScriptedPortDiscovery discovery;
    ScriptedHotplugMonitor hotplug;
    ScriptedDialogs dialogs;
    COrbanexNewDlg window(ConsoleContext{makeTermiosPort(), discovery, hotplug, dialogs,
                                         orbanex::ConfigFile(folder.filePath("orbanex.cfg")), line.slavePath()});
    window.Initialise();
    SimulatedUnit unit(line);
    const bool ready = testsupport::runWhileServingEvents([&] {
        return line.waitForConsole(5000) && unit.hello(64) == SimulatedUnit::HelloResult::Answered
               && unit.uploadMenu(floodMenu(), 60) && unit.showPage(1);
    });
    if (!ready) {
        std::fprintf(stderr, "bench_console_flood: the console did not take the menu\n");
        return 1;
    }

    const double before = residentMiB();
    std::atomic<double> peak = before;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&peak] { peak = std::max(peak.load(), residentMiB()); });
    sampler.start(100);

    const int sent = testsupport::runWhileServingEvents([&] {
        QElapsedTimer clock;
        clock.start();
        int frames = 0;
        for (; clock.elapsed() < floodSeconds * 1000; ++frames) {
            const QByteArray value = QByteArray::number(frames);
            if (!unit.sendData(1, 4, {"E" + value, "R" + value, "B" + value, "T" + value}))
                break;
            if (frames % 1000 == 0)
                unit.clearJournal(); // the unit's record of every exchange is not the console's memory
        }
        return frames;
    });
    QElapsedTimer readbackClock;
    readbackClock.start();
    const std::optional<QByteArray> readback = testsupport::runWhileServingEvents([&] { return unit.readBack(1, 1); });
    const double readbackS = double(readbackClock.nsecsElapsed()) / 1e9;
    sampler.stop();
    const double after = residentMiB();
    peak = std::max(peak.load(), after);

    const bool latest = readback && *readback == "E" + QByteArray::number(sent - 1) + "^";
    const double growth = peak.load() - before;
    std::printf("bench_console_flood: %d 'D' frames in %d s (%.0f frames/s), values of 4 elements\n", sent,
                floodSeconds, double(sent) / floodSeconds);
    std::printf("  resident memory: %.1f MiB at the start, peak %.1f MiB, %.1f MiB at the end;"
                " growth %.1f MiB (target < %.0f MiB, %s)\n",
                before, peak.load(), after, growth, kGrowthTargetMiB, growth < kGrowthTargetMiB ? "met" : "MISSED");
    printReadback("'D'", readbackS, latest);

    // Page changes: the unit switches between the two big pages, then sets the field of
    // the last one and reads it back.
    const auto [pagesS, pageReadbackS, pageLatest] = testsupport::runWhileServingEvents([&unit] {
        QElapsedTimer clock;
        clock.start();
        bool taken = true;
        for (int i = 0; i < kPageChanges && taken; ++i)
            taken = unit.showPage(quint16(2 + i % 2));
        taken = taken && unit.sendText(1, "last page");
        const double floodS = secondsSince(clock);
        clock.restart();
        const std::optional<QByteArray> answer = unit.readBack(1, 1);
        return std::tuple{floodS, secondsSince(clock), taken && answer == "last page^"};
    });
    std::printf("bench_console_flood: %d 'J' frames alternating between two pages of 200 elements in %.3f s\n",
                kPageChanges, pagesS);
    printReadback("'J'", pageReadbackS, pageLatest);

    // List lines: the unit opens the list window and fills it, then reads back.
    const auto [listS, listReadbackS, listAnswered] = testsupport::runWhileServingEvents([&unit] {
        bool taken = unit.request('l', "Pick") && unit.status();
        QElapsedTimer clock;
        clock.start();
        for (int frame = 0; frame < kListFrames && taken; ++frame) {
            QByteArrayList lines;
            for (int row = 0; row < kLinesPerFrame; ++row)
                lines << "LINE " + QByteArray::number(frame * kLinesPerFrame + row);
            taken = unit.sendList(0, lines);
        }
        const double floodS = secondsSince(clock);
        clock.restart();
        const std::optional<QByteArray> answer = unit.readBack(1, 1);
        const double answerS = secondsSince(clock);
        unit.closeRequest();
        return std::tuple{floodS, answerS, taken && answer.has_value()};
    });
    std::printf("bench_console_flood: %d 'L' frames of %d lines to the list window in %.3f s\n", kListFrames,
                kLinesPerFrame, listS);
    printReadback("'L'", listReadbackS, listAnswered);
    return latest && pageLatest && listAnswered ? 0 : 1;
}
