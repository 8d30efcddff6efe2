// Figures of the console's device link, measured with the simulated unit on a
// pseudo-terminal and the real session with its reader thread on the other side:
// 'S' -> 'A' exchanges per second, the console's turnaround (median and 99th
// percentile) with the trace off and on, and the fetch of a full file buffer with
// reply size 250 against its wire time at 57600 baud; last, how long stopping the
// reader takes while it waits for a byte of a silent unit (the console's exit).
//
// The turnaround is taken on the unit's side: from the return of the write call that
// put the whole frame into the pseudo-terminal to the moment the unit's read returned
// the first reply byte. It includes the kernel's hand-over of the frame to the
// console's side, the wake-up of the reader thread, reading and checking the frame,
// the dispatch, building and writing the reply (and the trace record when on), the
// hand-over back and the wake-up of the unit's thread: an upper bound of the
// console's own share. A pseudo-terminal has no baud rate, so the fetch is compared
// with the time its bytes would take on the wire rather than timed at wire speed.
#include "live/CsvRecording.h"
#include "session/DeviceSession.h"
#include "simunit/PtyLine.h"
#include "simunit/SimulatedUnit.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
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
constexpr int kFloorIdleMs = 1000;

using Clock = std::chrono::steady_clock;

// Stands in for the console window: takes every event at once.
class IdleWindow final : public DeviceEventSink {
public:
    void post(DeviceMessage) override {}
    void send(DeviceEvent, qintptr, qintptr) override {}
};

// The floor under every turnaround: a thread on the console's side that answers each
// 'S' with a ready-made 'A' reply and does nothing else.
class EchoFloor {
public:
    explicit EchoFloor(const QString &slavePath)
    {
        m_fd = ::open(slavePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios settings{};
        if (m_fd >= 0 && ::tcgetattr(m_fd, &settings) == 0) {
            ::cfmakeraw(&settings);
            ::tcsetattr(m_fd, TCSANOW, &settings);
        }
    }
    ~EchoFloor()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool isOpen() const { return m_fd >= 0; }

    // Answers `count` status frames of the unit.
    void serve(int count)
    {
        m_thread = std::thread([this, count] {
            const QByteArray reply = SimulatedUnit::encode('A', 1, QByteArray::fromHex("ffffffffff015e"));
            char frame[6];
            for (int served = 0; served < count; ++served) {
                std::size_t got = 0;
                while (got < sizeof frame) {
                    pollfd entry{m_fd, POLLIN, 0};
                    if (::poll(&entry, 1, kFloorIdleMs) <= 0)
                        return;
                    const ssize_t n = ::read(m_fd, frame + got, sizeof frame - got);
                    if (n <= 0)
                        return;
                    got += std::size_t(n);
                }
                if (::write(m_fd, reply.constData(), std::size_t(reply.size())) != reply.size())
                    return;
            }
        });
    }

private:
    int m_fd = -1;
    std::thread m_thread;
};

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = std::min(values.size() - 1, std::size_t(std::lround(fraction * double(values.size() - 1))));
    return values[index];
}

double turnaroundUs(const Exchange &exchange)
{
    return double(exchange.firstReplyByteNs - exchange.writtenNs) / 1000.0;
}

// A recording of a page's four value boxes at 20 updates a second, with its sync every
// 500 ms, on a thread of its own as the console's window thread runs one beside the reader.
class RecordingAlongside {
public:
    explicit RecordingAlongside(const QString &folder)
    {
        auto made = live::CsvRecording::create(folder + QStringLiteral("/values.csv"), folder, QStringLiteral("."));
        if (auto *failure = std::get_if<QString>(&made)) {
            m_failure = *failure;
            return;
        }
        m_recording = std::move(std::get<std::unique_ptr<live::CsvRecording>>(made));
        m_recording->startBlock({"Engine speed", "Boost", "Coolant", "Fuel"});
        m_thread = std::thread([this] { record(); });
    }
    ~RecordingAlongside()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    RecordingAlongside(const RecordingAlongside &) = delete;
    RecordingAlongside &operator=(const RecordingAlongside &) = delete;

    // Why the recording did not start or stopped; empty while it runs.
    QString failure() const { return m_recording ? m_recording->failure() : m_failure; }
    int rows() const { return m_rows; }

private:
    void record()
    {
        for (int row = 0; !m_stop; ++row) {
            const double value = row % 100;
            m_recording->writeRow(row * 50LL, {value * 10, value / 100, std::nullopt, value});
            if (row % 10 == 9)
                m_recording->sync();
            m_rows = row + 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    std::unique_ptr<live::CsvRecording> m_recording;
    QString m_failure;
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_rows = 0;
};

const char *verdict(bool met)
{
    return met ? "met" : "MISSED";
}

void measureStatusExchanges(SimulatedUnit &unit, const char *label, bool withTargets = true)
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
    const char *warning = unanswered ? "   (some frames unanswered!)" : "";
    if (!withTargets) {
        std::printf("  %-9s  %8.0f exchanges/s   turnaround median %7.1f us   p99 %7.1f us%s\n", label,
                    double(turnarounds.size()) / seconds, median, p99, warning);
        return;
    }
    std::printf("  trace %-3s  %8.0f exchanges/s   turnaround median %7.1f us (target < %.0f us, %s)"
                "   p99 %7.1f us (target < %.0f us, %s)%s\n",
                label, double(turnarounds.size()) / seconds, median, kTurnaroundMedianTargetUs,
                verdict(median < kTurnaroundMedianTargetUs), p99, kTurnaroundP99TargetUs,
                verdict(p99 < kTurnaroundP99TargetUs), warning);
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

// Switches the session's trace on; false, with the reason told, when it could not be.
bool openTrace(DeviceSession &session, const QString &path)
{
    switch (session.OpenTrace(path)) {
    case TraceOpenResult::Opened:
        return true;
    case TraceOpenResult::LockNotHad:
        std::fprintf(stderr, "bench_link: the trace could not be switched on: the session stayed busy\n");
        return false;
    case TraceOpenResult::FileNotCreated:
        std::fprintf(stderr, "bench_link: the trace file %s could not be created: %s\n", qPrintable(path),
                     qPrintable(session.traceErrorText()));
        return false;
    }
    return false;
}

} // namespace

int main()
{
    PtyLine line;
    if (!line.open()) {
        std::fprintf(stderr, "bench_link: no pseudo-terminal: %s\n", qPrintable(line.errorText()));
        return 1;
    }
    std::printf("bench_link: simulated unit on %s\n", qPrintable(line.slavePath()));
    // Both sides wake up once per exchange; on a busy machine the tail shows other work.
    QFile loadAverage(QStringLiteral("/proc/loadavg"));
    if (loadAverage.open(QIODevice::ReadOnly))
        std::printf("load average at start: %s", loadAverage.readLine().constData());
    std::printf("'S' -> 'A', %d exchanges back to back; turnaround = the unit's write call returned ->"
                " the unit read the first reply byte\n",
                kStatusExchanges);
    std::printf("  (pty floor: a bare thread answering with a ready-made reply; below: the console session)\n");
    {
        EchoFloor floor(line.slavePath());
        if (floor.isOpen() && line.waitForConsole(2000)) {
            SimulatedUnit unit(line);
            floor.serve(kStatusExchanges);
            measureStatusExchanges(unit, "pty floor", false);
        }
    }

    IdleWindow window; // declared first: outlives the session, whatever return is taken
    DeviceSession session;
    if (!session.OpenDevice(line.slavePath().toStdString())) {
        std::fprintf(stderr, "bench_link: cannot open %s: %s\n", qPrintable(line.slavePath()),
                     qPrintable(session.openError().text));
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

    measureStatusExchanges(unit, "off");
    if (!openTrace(session, tracePath))
        return 1;
    measureStatusExchanges(unit, "on");
    session.CloseTrace();
    {
        // The recording runs beside the link; it must not slow it.
        RecordingAlongside recording(traceDir.path());
        if (!recording.failure().isEmpty()) {
            std::fprintf(stderr, "bench_link: the recording did not start: %s\n", qPrintable(recording.failure()));
            return 1;
        }
        std::printf("  (with a recording of 20 rows a second running on another thread:)\n");
        measureStatusExchanges(unit, "off");
        std::printf("  recording: %d rows written%s\n", recording.rows(),
                    recording.failure().isEmpty() ? ""
                                                  : qPrintable(QStringLiteral(", stopped: ") + recording.failure()));
    }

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
    if (!openTrace(session, tracePath))
        return 1;
    measureFetch(unit, "on");
    session.CloseTrace();

    // The unit falls silent, so the reader waits in a read; closing the console stops it.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto stopping = std::chrono::steady_clock::now();
    session.StopReader();
    const double stopMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stopping).count();
    std::printf("Stopping the reader while it waits for a byte: %.1f ms (a read waits up to %d ms; target < 50 ms, "
                "%s)\n",
                stopMs, orbanex::kByteTimeoutMs, stopMs < 50 ? "met" : "MISSED");

    session.ClosePort();
    session.setNotifyWindow(nullptr);
    return 0;
}
