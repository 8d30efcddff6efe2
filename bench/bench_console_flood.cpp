// Figures of the console under floods: the real console window (off screen) against
// the simulated unit on a pseudo-terminal, which sends as fast as the line takes them,
// with the window thread serving its event loop as usual:
// - 'D' frames for the values of a page: frames per second, the process's resident
//   memory at the start, at its peak and at the end of the flood;
// - 'J' page changes alternating between two pages of 200 elements;
// - 'J' page changes alternating between two pages that press their own keys, each an
//   edit field and 199 list boxes, for the given time;
// - 'L' frames of 100 lines each to the open list window: 300 frames, then a flood for
//   the given time, which the window keeps to its newest lines;
// - the same 4.4 KB description uploaded 50 times, then one 'J'; then uploads for two
//   seconds.
// After each flood, the time the read-back sent right after it takes to be answered,
// with whether it held the latest contents, and the peak resident memory. A flood stops
// early when the memory passes a guard, so a console that keeps everything cannot take
// the machine down. A pseudo-terminal has no baud limit, so this is faster than any
// real line.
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
constexpr double kMemoryTargetMiB = 512.0;
// A flood stops when the process passes this much resident memory.
constexpr double kMemoryGuardMiB = 1536.0;
// How long the unit waits for a reply: a console that fell far behind answers late.
constexpr int kPatientReplyMs = 120000;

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
constexpr int kUploads = 50;
constexpr int kUploadFloodSeconds = 2;
constexpr quint16 kKeyPageA = 5;
constexpr quint16 kKeyPageB = 6;

// Pages 5 and 6: an edit field and 199 list boxes each; with keys, each presses its
// own id as its key when shown.
void addListBoxPages(MenuDescription &menu, bool withKeys)
{
    for (const quint16 pageId : {kKeyPageA, kKeyPageB}) {
        menu.page(pageId, withKeys ? pageId : 0).editField(1, {2, 2, 40, 8});
        for (int id = 2; id <= 200; ++id) {
            const auto left = quint8(2 + (id % 10) * 20);
            const auto top = quint8(10 + (id / 10) * 6);
            menu.listBox(quint8(id), {left, top, quint8(left + 18), quint8(top + 5)});
        }
    }
}

// Page 1: four values. Pages 2 and 3: an edit field and 199 labels each. Pages 5 and
// 6: list box pages that press their own keys.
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
    addListBoxPages(menu, true);
    return menu;
}

// The description uploaded again and again: two list box pages without keys, 4.4 KB.
MenuDescription reuploadedMenu()
{
    MenuDescription menu;
    menu.item("List page", kKeyPageA, 2).item("Other list page", kKeyPageB, 2);
    addListBoxPages(menu, false);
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

// The process's resident memory, sampled on the window thread while it serves events.
class MemorySampler {
public:
    MemorySampler()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { sample(); });
        m_timer.start(100);
    }
    // Starts a new peak from now.
    void restart()
    {
        m_start = residentMiB();
        m_peak = m_start;
    }
    double start() const { return m_start; }
    double peak()
    {
        sample();
        return m_peak.load();
    }
    bool overGuard() const { return m_peak.load() > kMemoryGuardMiB; }

private:
    void sample() { m_peak = std::max(m_peak.load(), residentMiB()); }

    QTimer m_timer;
    double m_start = residentMiB();
    std::atomic<double> m_peak = m_start;
};

void printMemory(MemorySampler &memory)
{
    const double peak = memory.peak();
    std::printf("  resident memory: %.1f MiB before, peak %.1f MiB (target < %.0f MiB, %s)%s\n", memory.start(), peak,
                kMemoryTargetMiB, peak < kMemoryTargetMiB ? "met" : "MISSED",
                memory.overGuard() ? "; the flood was stopped at the memory guard" : "");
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
    // The unit's record of every exchange is not the console's memory.
    unit.setJournalling(false);
    unit.setReplyTimeout(kPatientReplyMs);
    const bool ready = testsupport::runWhileServingEvents([&] {
        return line.waitForConsole(5000) && unit.hello(64) == SimulatedUnit::HelloResult::Answered
               && unit.uploadMenu(floodMenu(), 60) && unit.showPage(1);
    });
    if (!ready) {
        std::fprintf(stderr, "bench_console_flood: the console did not take the menu\n");
        return 1;
    }

    MemorySampler memory;
    const double before = residentMiB();
    const int sent = testsupport::runWhileServingEvents([&] {
        QElapsedTimer clock;
        clock.start();
        int frames = 0;
        for (; clock.elapsed() < floodSeconds * 1000; ++frames) {
            const QByteArray value = QByteArray::number(frames);
            if (!unit.sendData(1, 4, {"E" + value, "R" + value, "B" + value, "T" + value}))
                break;
        }
        return frames;
    });
    QElapsedTimer readbackClock;
    readbackClock.start();
    const std::optional<QByteArray> readback = testsupport::runWhileServingEvents([&] { return unit.readBack(1, 1); });
    const double readbackS = double(readbackClock.nsecsElapsed()) / 1e9;
    const double after = residentMiB();
    const double peak = memory.peak();

    const bool latest = readback && *readback == "E" + QByteArray::number(sent - 1) + "^";
    const double growth = peak - before;
    std::printf("bench_console_flood: %d 'D' frames in %d s (%.0f frames/s), values of 4 elements\n", sent,
                floodSeconds, double(sent) / floodSeconds);
    std::printf("  resident memory: %.1f MiB at the start, peak %.1f MiB, %.1f MiB at the end;"
                " growth %.1f MiB (target < %.0f MiB, %s)\n",
                before, peak, after, growth, kGrowthTargetMiB, growth < kGrowthTargetMiB ? "met" : "MISSED");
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

    // Pages that press their own keys: the unit switches between them for the given
    // time, then sets the field of the last one and reads it back; the key the unit
    // sees last is the last page's.
    memory.restart();
    const auto [keyChanges, keyReadbackS, keyLatest] = testsupport::runWhileServingEvents([&] {
        QElapsedTimer clock;
        clock.start();
        int changes = 0;
        bool taken = true;
        for (; taken && clock.elapsed() < floodSeconds * 1000 && !memory.overGuard(); ++changes)
            taken = unit.showPage(changes % 2 == 0 ? kKeyPageA : kKeyPageB);
        const quint16 last = changes % 2 == 0 ? kKeyPageB : kKeyPageA;
        taken = taken && unit.sendText(1, "last page");
        clock.restart();
        const std::optional<QByteArray> answer = unit.readBack(1, 1);
        const double answerS = secondsSince(clock);
        const std::optional<UnitStatus> status = unit.status();
        const bool lastKey = status && status->keyBytes == std::array<quint8, 3>{0xFF, 0xFF, quint8(last)};
        unit.takeKey();
        return std::tuple{changes, answerS, taken && answer == "last page^" && lastKey};
    });
    std::printf("bench_console_flood: %d 'J' frames in %d s alternating between two pages that press their own keys,"
                " each an edit field and 199 list boxes\n",
                keyChanges, floodSeconds);
    printReadback("'J' with keys", keyReadbackS, keyLatest);
    printMemory(memory);

    // List lines: the unit opens the list window and fills it, then reads back; then
    // it goes on sending lines for the given time, then reads back again.
    memory.restart();
    const auto [listS, listReadbackS, floodLines, floodReadbackS, listAnswered] =
        testsupport::runWhileServingEvents([&] {
            bool taken = unit.request('l', "Pick") && unit.status();
            QElapsedTimer clock;
            clock.start();
            int frame = 0;
            const auto sendFrame = [&] {
                QByteArrayList lines;
                for (int row = 0; row < kLinesPerFrame; ++row)
                    lines << "LINE " + QByteArray::number(frame * kLinesPerFrame + row);
                ++frame;
                return unit.sendList(0, lines);
            };
            while (frame < kListFrames && taken)
                taken = sendFrame();
            const double floodS = secondsSince(clock);
            clock.restart();
            taken = taken && unit.readBack(1, 1).has_value();
            const double answerS = secondsSince(clock);
            clock.restart();
            while (taken && clock.elapsed() < floodSeconds * 1000 && !memory.overGuard())
                taken = sendFrame();
            clock.restart();
            taken = taken && unit.readBack(1, 1).has_value();
            const double floodAnswerS = secondsSince(clock);
            unit.closeRequest();
            return std::tuple{floodS, answerS, qint64(frame) * kLinesPerFrame, floodAnswerS, taken};
        });
    std::printf("bench_console_flood: %d 'L' frames of %d lines to the list window in %.3f s\n", kListFrames,
                kLinesPerFrame, listS);
    printReadback("'L'", listReadbackS, listAnswered);
    std::printf("bench_console_flood: 'L' frames for %d s more to the list window, %lld lines in all\n", floodSeconds,
                static_cast<long long>(floodLines));
    printReadback("long 'L'", floodReadbackS, listAnswered);
    printMemory(memory);

    // Uploads: the same description 50 times, then one page change and a read-back;
    // then uploads for two seconds and a read-back.
    memory.restart();
    const MenuDescription uploaded = reuploadedMenu();
    const auto [pageBuiltS, uploadsSent, uploadReadbackS, uploadsAnswered] = testsupport::runWhileServingEvents([&] {
        bool taken = true;
        for (int upload = 0; upload < kUploads && taken; ++upload)
            taken = unit.uploadMenu(uploaded, 60);
        QElapsedTimer clock;
        clock.start();
        taken = taken && unit.showPage(kKeyPageA) && unit.readBack(1, 1).has_value();
        const double shownS = secondsSince(clock);
        clock.restart();
        int uploads = 0;
        for (; taken && clock.elapsed() < kUploadFloodSeconds * 1000 && !memory.overGuard(); ++uploads)
            taken = unit.uploadMenu(uploaded, 60);
        clock.restart();
        taken = taken && unit.readBack(1, 1).has_value();
        return std::tuple{shownS, uploads, secondsSince(clock), taken};
    });
    std::printf("bench_console_flood: the same %lld-byte description uploaded %d times, then one 'J': page shown and"
                " read back in %.3f s\n",
                static_cast<long long>(uploaded.bytes().size()), kUploads, pageBuiltS);
    std::printf("bench_console_flood: %d more uploads in %d s\n", uploadsSent, kUploadFloodSeconds);
    printReadback("upload", uploadReadbackS, uploadsAnswered);
    printMemory(memory);
    return latest && pageLatest && keyLatest && listAnswered && uploadsAnswered ? 0 : 1;
}
