// Figures of the console's device link, measured with the simulated unit on a
// pseudo-terminal and the real session with its reader thread on the other side:
// 'S' -> 'A' exchanges per second, the console's turnaround (median and 99th
// percentile) with the trace off and on, and the fetch of a full file buffer with
// reply size 250 against its wire time at 57600 baud.
#include "DeviceSession.h"
#include "PtyLine.h"
#include "SimulatedUnit.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace orbanex;
using namespace simunit;

namespace {

constexpr int kStatusExchanges = 10000;
constexpr int kFetchBytes = 393216;
constexpr quint8 kFetchMaxReply = 250;
constexpr double kBaud = 57600.0;
constexpr double kBitsPerByte = 10.0; // start, 8 data, stop
constexpr double kTurnaroundMedianTargetUs = 100.0;
constexpr double kTurnaroundP99TargetUs = 1000.0;
constexpr double kFetchOverheadTargetPercent = 5.0;

using Clock = std::chrono::steady_clock;

// Stands in for the console window: takes every event at once.
class IdleWindow final : public DeviceEventSink {
public:
    void post(DeviceEvent, qintptr, qintptr) override {}
    void send(DeviceEvent, qintptr, qintptr) override {}
};

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = std::min(values.size() - 1, std::size_t(fraction * double(values.size() - 1) + 0.5));
    return values[index];
}

double turnaroundUs(const Exchange &exchange)
{
    return double(exchange.firstReplyByteNs - exchange.writtenNs) / 1000.0;
}

const char *verdict(bool met)
{
    return met ? "met" : "MISSED";
}

void measureStatusExchanges(SimulatedUnit &unit, const char *label)
{
    unit.setJournalling(false);
    std::vector<double> turnarounds;
    turnarounds.reserve(kStatusExchanges);
    int unanswered = 0;
    const auto start = Clock::now();
    for (int i = 0; i < kStatusExchanges; ++i) {
        const Exchange &exchange = unit.exchange('S', 0);
        if (exchange.answeredWith('A'))
            turnarounds.push_back(turnaroundUs(exchange));
        else
            ++unanswered;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double median = percentile(turnarounds, 0.5);
    const double p99 = percentile(turnarounds, 0.99);
    std::printf("  trace %-3s  %8.0f exchanges/s   turnaround median %7.1f us (target < %.0f us, %s)"
                "   p99 %7.1f us (target < %.0f us, %s)%s\n",
                label, double(turnarounds.size()) / seconds, median, kTurnaroundMedianTargetUs,
                verdict(median < kTurnaroundMedianTargetUs), p99, kTurnaroundP99TargetUs,
                verdict(p99 < kTurnaroundP99TargetUs), unanswered ? "   (some frames unanswered!)" : "");
}

void measureFetch(SimulatedUnit &unit, const char *label)
{
    unit.setJournalling(true);
    unit.clearJournal();
    const auto start = Clock::now();
    const PulledFile file = unit.pullFile();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    qint64 wireBytes = 0;
    double turnaroundSeconds = 0.0;
    for (const Exchange &exchange : unit.journal()) {
        wireBytes += exchange.sentBytes.size() + exchange.replyBytes.size();
        if (exchange.reply)
            turnaroundSeconds += turnaroundUs(exchange) / 1e6;
    }
    const double wireSeconds = double(wireBytes) * kBitsPerByte / kBaud;
    const double consolePercent = 100.0 * turnaroundSeconds / wireSeconds;
    std::printf("  trace %-3s  %lld of %d bytes in %lld exchanges%s; wire time %.1f s\n", label,
                qint64(file.bytes.size()), kFetchBytes, qint64(unit.journal().size()),
                file.complete ? "" : " (INCOMPLETE)", wireSeconds);
    std::printf("             console turnarounds %.3f s = %.2f %% of the wire time (target < %.0f %%, %s);"
                " whole exchanges %.3f s = %.2f %%\n",
                turnaroundSeconds, consolePercent, kFetchOverheadTargetPercent,
                verdict(consolePercent < kFetchOverheadTargetPercent), seconds, 100.0 * seconds / wireSeconds);
}

} // namespace

int main()
{
    PtyLine line;
    if (!line.open()) {
        std::fprintf(stderr, "bench_link: no pseudo-terminal: %s\n", qPrintable(line.errorText()));
        return 1;
    }
    DeviceSession session;
    IdleWindow window;
    if (!session.OpenDevice(line.slavePath().toStdString())) {
        std::fprintf(stderr, "bench_link: cannot open %s: %s\n", qPrintable(line.slavePath()),
                     session.openErrorText().c_str());
        return 1;
    }
    session.setNotifyWindow(&window);
    session.StartReader();
    line.waitForConsole(2000);

    QTemporaryDir traceDir;
    const QString tracePath = traceDir.filePath(QStringLiteral("Verbose.txt"));
    SimulatedUnit unit(line);
    if (unit.hello(kFetchMaxReply) != SimulatedUnit::HelloResult::Answered || !unit.status()) {
        std::fprintf(stderr, "bench_link: the console did not answer the hello\n");
        return 1;
    }

    std::printf("bench_link: simulated unit on %s, console session with its reader thread on the other side\n",
                qPrintable(line.slavePath()));
    // Both sides wake up once per exchange; on a busy machine the tail shows other work.
    QFile loadAverage(QStringLiteral("/proc/loadavg"));
    if (loadAverage.open(QIODevice::ReadOnly))
        std::printf("load average at start: %s", loadAverage.readLine().constData());
    std::printf("'S' -> 'A', %d exchanges back to back; turnaround = the unit's write call returned ->"
                " the unit read the first reply byte\n",
                kStatusExchanges);
    measureStatusExchanges(unit, "off");
    session.OpenTrace(tracePath);
    measureStatusExchanges(unit, "on");
    session.CloseTrace();

    QByteArray contents(kFetchBytes, '\0');
    for (int i = 0; i < kFetchBytes; ++i)
        contents[i] = char((i * 31 + i / 251) & 0xFF);
    unit.setJournalling(false);
    if (!unit.pushFile("BENCH.MAP", contents)) {
        std::fprintf(stderr, "bench_link: storing the file in the console failed\n");
        return 1;
    }
    std::printf("Fetch of a %d-byte file ('G', then 'F' until the empty 'I') with maxReply %d,"
                " against its wire time at %.0f baud, %.0f bits a byte, both directions\n",
                kFetchBytes, kFetchMaxReply, kBaud, kBitsPerByte);
    measureFetch(unit, "off");
    session.OpenTrace(tracePath);
    measureFetch(unit, "on");
    session.CloseTrace();

    session.ClosePort();
    session.setNotifyWindow(nullptr);
    return 0;
}
