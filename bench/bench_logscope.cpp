// Prints the log viewer's figures on generated logs next to their targets:
// the whole open as the user waits for it (read, decode, the extremes pyramid
// and everything up to the first paint), repaint cost against log length and
// at every zoom out to the whole log, the pyramid's build time and memory,
// CSV export speed, a plot of the whole log to PNG, peak memory per sample,
// the whole-log repaint of two million-record logs on one time axis, and the
// cost of a derived channel: its computation, memory and repaint.
#include "logscope_core/clogscopedoc.h"
#include "logscope_core/csvexport.h"
#include "logscope_core/derivedchannel.h"
#include "logscope_core/numberformat.h"
#include "logscope_ui/cderiveddlg.h"
#include "logscope_ui/clineopt.h"
#include "logscope_ui/clogscopeview.h"
#include "logscope_ui/cmainframe.h"
#include "logscope_ui/fileprompts.h"
#include "logscope_ui/plotexport.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <tuple>

using namespace logscope;

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;
constexpr int kViewWidth = 1600;
constexpr int kViewHeight = 900;

// Wall and CPU time of one step: on a shared machine the CPU time shows what
// the code costs, the wall time what a user waiting on a busy machine sees.
class StepTimer {
public:
    StepTimer() { restart(); }
    void restart()
    {
        m_wall.start();
        m_cpu = cpuNanoseconds();
    }
    double wallMs() const { return double(m_wall.nsecsElapsed()) / 1e6; }
    double cpuMs() const { return double(cpuNanoseconds() - m_cpu) / 1e6; }

private:
    static qint64 cpuNanoseconds()
    {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }
    QElapsedTimer m_wall;
    qint64 m_cpu = 0;
};

long peakRssKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A day-long drive: every field moves, in chunks so the generator itself
// stays small in memory.
bool writeLog(const QString &path, qint64 records)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("\x01\x02", 2);
    QByteArray chunk;
    chunk.reserve(64 * 4096);
    for (qint64 i = 0; i < records; ++i) {
        uchar record[64] = {};
        auto word = [&record](int offset, int value) {
            record[offset] = uchar(value >> 8);
            record[offset + 1] = uchar(value);
        };
        const double phase = double(i) / 600.0;
        word(0, int(1800 + 1200 * std::sin(phase)));
        record[2] = uchar(60 + 50 * std::sin(phase / 3));
        word(3, 2732 + 900 + int(i % 17));
        word(7, 2732 + 250);
        word(15, 2732 + 400);
        for (int offset = 19; offset <= 57; offset += 2)
            word(offset, int((i * 7 + offset * 131) % 30000));
        word(61, 13800 + int(i % 200));
        chunk.append(reinterpret_cast<const char *>(record), 64);
        if (chunk.size() >= 64 * 4096) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    return file.error() == QFileDevice::NoError;
}

struct Timing {
    double wallMs = 0;
    double cpuMs = 0;
};

struct Figures {
    double fileMB = 0;
    double csvMB = 0;
    Timing open;
    double repaintMs = 0;
    Timing csvExport;
};

// The window thread's CPU time, which a loaded machine does not inflate as it does wall time.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double medianRepaintMs(CLogscopeView *view)
{
    constexpr int kRounds = 21;
    std::vector<double> times;
    for (int i = 0; i < kRounds; ++i) {
        const double start = threadCpuMs();
        view->viewport()->repaint();
        times.push_back(threadCpuMs() - start);
    }
    std::nth_element(times.begin(), times.begin() + kRounds / 2, times.end());
    return times[kRounds / 2];
}

// Answers the Open chooser with the log under test.
class BenchPrompts : public FilePrompts {
public:
    QString log;
    QString error;
    QString logToOpen(QWidget *, const QString &) override { return log; }
    QString csvToSave(QWidget *, const QString &) override { return {}; }
    QString layoutToOpen(QWidget *, const QString &) override { return {}; }
    QString layoutToSave(QWidget *, const QString &) override { return {}; }
    QString sessionToOpen(QWidget *, const QString &) override { return {}; }
    QString sessionToSave(QWidget *, const QString &) override { return {}; }
    std::optional<QString> markerNote(QWidget *, const QString &) override { return std::nullopt; }
    void showError(QWidget *, const QString &message) override { error = message; }
};

Timing taken(const StepTimer &timer)
{
    return {timer.wallMs(), timer.cpuMs()};
}

class Bench {
public:
    Bench() : m_frame(m_prompts)
    {
        m_frame.resize(kViewWidth, kViewHeight);
        m_frame.show();
        // Every channel drawn: the worst case for a repaint.
        CLineOpt *options = m_frame.view()->lineOptions();
        for (int k = 0; k < kChannelCount; ++k)
            if (!options->visibleBox(k)->isChecked())
                options->visibleBox(k)->click();
        QApplication::processEvents();
    }

    Figures run(const QString &log, const QString &csv)
    {
        Figures figures;
        figures.fileMB = double(QFile(log).size()) / kMegabyte;
        m_prompts.log = log;

        // File › Open as the user runs it, up to the first paint of the new log.
        StepTimer timer;
        m_frame.openLog();
        while (m_frame.isOpening())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        m_frame.view()->viewport()->repaint();
        figures.open = taken(timer);
        if (!m_prompts.error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(m_prompts.error));
            return figures;
        }

        figures.repaintMs = repaintMs();

        QSaveFile out(csv);
        out.open(QIODevice::WriteOnly);
        timer.restart();
        QString error;
        const bool written = writeCsv(out, m_frame.document(), m_format, &error) && out.commit();
        figures.csvExport = taken(timer);
        if (!written)
            std::fprintf(stderr, "export failed: %s\n", qPrintable(error));
        figures.csvMB = double(QFile(csv).size()) / kMegabyte;
        return figures;
    }

    // One repaint of the visible window in the middle of the log, the median of many.
    double repaintMs()
    {
        CLogscopeView *view = m_frame.view();
        QScrollBar *bar = view->horizontalScrollBar();
        bar->setValue(bar->maximum() / 2);
        QApplication::processEvents();
        return medianRepaintMs(view);
    }

    // Adds the log beside the one shown, shifted `offset` seconds, and repaints the whole time axis.
    double overlaidWholeRepaintMs(const QString &log, qint64 offset)
    {
        m_frame.addFile(log);
        while (m_frame.isOpening())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        m_frame.setLogOffset(m_frame.document().logCount() - 1, offset);
        m_frame.view()->showWholeLog();
        QApplication::processEvents();
        return medianRepaintMs(m_frame.view());
    }

    qint32 samples() const { return m_frame.document().sampleCount(); }
    CLogscopeView *view() const { return m_frame.view(); }
    CDerivedDlg *derivedChannels() const { return m_frame.derivedChannels(); }
    const CLogscopeDoc &document() const { return m_frame.document(); }

    const NumberFormat &numberFormat() const { return m_format; }

private:
    BenchPrompts m_prompts;
    CMainFrame m_frame;
    NumberFormat m_format;
};

// The slowest repaint of the whole graph over every zoom step from one pixel
// a sample out to the whole log (each the median of many), scrolled to the
// log's middle: a repaint must cost the pixels, not the samples.
struct ZoomRepaint {
    double worstMs = 0;
    double wholeLogMs = 0;
    int steps = 0;
};

ZoomRepaint repaintAtEveryZoom(CLogscopeView *view, qint32 samples)
{
    ZoomRepaint result;
    view->zoomToSamples(0, view->viewport()->width() - 1); // one pixel a sample
    for (;;) {
        view->centreOn(samples / 2);
        QApplication::processEvents();
        result.worstMs = std::max(result.worstMs, medianRepaintMs(view));
        ++result.steps;
        const TimeScale before = view->timeScale();
        QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier);
        QApplication::sendEvent(view, &minus);
        if (view->timeScale() == before)
            break;
    }
    view->showWholeLog();
    QApplication::processEvents();
    result.wholeLogMs = medianRepaintMs(view);
    return result;
}

void throughput(const char *what, double megabytes, Timing timing, double target)
{
    const double wall = megabytes / (timing.wallMs / 1000);
    const double cpu = megabytes / (timing.cpuMs / 1000);
    std::printf("  %-18s %8.1f MB in %8.1f ms wall, %8.1f ms CPU: %7.1f MB/s wall, %7.1f MB/s CPU"
                "   target >= %.0f MB/s: %s\n",
                what, megabytes, timing.wallMs, timing.cpuMs, wall, cpu, target, cpu >= target ? "met" : "MISSED");
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    const QString day = dir.filePath(QStringLiteral("day.fu1"));
    const QString million = dir.filePath(QStringLiteral("million.fu1"));
    const QString small = dir.filePath(QStringLiteral("small.fu1"));
    if (!dir.isValid() || !writeLog(day, 86400) || !writeLog(million, 1000000) || !writeLog(small, 1000)) {
        std::fprintf(stderr, "bench_logscope: cannot write the generated logs in %s\n", qPrintable(dir.path()));
        return 1;
    }

    std::printf("bench_logscope: log viewer, view %dx%d, all 22 channels drawn\n", kViewWidth, kViewHeight);

    // The million-record log runs first in a fresh viewer so that the peak
    // memory it adds is its own.
    Bench bench;
    const long baseline = peakRssKilobytes();
    const Figures big = bench.run(million, dir.filePath(QStringLiteral("million.csv")));
    const double bytesPerSample = double(peakRssKilobytes() - baseline) * 1024.0 / bench.samples();
    const Figures dayLog = bench.run(day, dir.filePath(QStringLiteral("day.csv")));
    const Figures tiny = bench.run(small, dir.filePath(QStringLiteral("small.csv")));

    // The pyramid of the million-record log, rebuilt alone to time it; the open above built it too.
    const Figures again = bench.run(million, dir.filePath(QStringLiteral("million.csv")));
    StepTimer pyramidTimer;
    const MinMaxPyramid pyramid(bench.document().samples(), bench.samples());
    const Timing pyramidBuild = taken(pyramidTimer);
    const double pyramidShare = double(pyramid.memoryBytes()) / (double(bench.samples()) * sizeof(LogSample));
    const ZoomRepaint millionZoom = repaintAtEveryZoom(bench.view(), bench.samples());
    // A second million-record log beside the first, 1 000 s later, both drawn whole.
    const double overlaidMs = bench.overlaidWholeRepaintMs(million, 1000);

    // Derived channels over the million-record log: a difference of two channels and a
    // conditional with a division, each computed whole as the window does when one is added.
    struct DerivedFigure {
        const char *name;
        QString expression;
        Timing compute;
    };
    std::vector<DerivedFigure> derivedFigures{
        {"difference", QStringLiteral("{mainfold pressure} - {ambient pressure}"), {}},
        {"conditional ratio", QStringLiteral("if({rpm} > 1000, {air flow} / {rpm} * 1000, 0)"), {}},
    };
    for (DerivedFigure &figure : derivedFigures) {
        const auto compiled = DerivedExpression::compile(figure.expression);
        StepTimer derivedTimer;
        const std::vector<float> values =
            computeDerived(std::get<DerivedExpression>(compiled), bench.document().loadedSamples());
        figure.compute = taken(derivedTimer);
    }
    const double derivedShare = double(sizeof(float)) / double(sizeof(LogSample));
    // The whole log with every channel and one derived channel drawn.
    const double wholeLogPlain = medianRepaintMs(bench.view());
    CDerivedDlg *derivedWindow = bench.derivedChannels();
    derivedWindow->nameField()->setText(QStringLiteral("boost"));
    derivedWindow->expressionField()->setText(derivedFigures[0].expression);
    derivedWindow->addButton()->click();
    QApplication::processEvents();
    const double wholeLogDerived = medianRepaintMs(bench.view());
    derivedWindow->removeButton()->click();

    // Ten million records: built in memory, since a 640 MB file would only time the disk.
    ZoomRepaint tenMillionZoom;
    {
        std::vector<LogSample> samples(10000000);
        for (size_t i = 0; i < samples.size(); ++i)
            for (int k = 0; k < kChannelCount; ++k)
                samples[i].values[k] = qint16((i * (7 + k) + size_t(k) * 131) % 30000);
        CLogscopeDoc doc;
        doc.adopt(LoadedLog{std::move(samples), {}}, QStringLiteral("ten-million.fu1"));
        CLogscopeView view(doc, bench.numberFormat());
        view.resize(kViewWidth, kViewHeight);
        for (int k = 0; k < kChannelCount; ++k)
            if (!view.lineOptions()->visibleBox(k)->isChecked())
                view.lineOptions()->visibleBox(k)->click();
        view.show();
        view.documentLoaded();
        tenMillionZoom = repaintAtEveryZoom(&view, doc.sampleCount());
    }

    // logscope --plot of the million-record log to PNG, run in this process.
    StepTimer plotTimer;
    PlotRequest plotRequest;
    plotRequest.logs = {million};
    plotRequest.plotPath = dir.filePath(QStringLiteral("million.png"));
    const QString plotFailure = plotLogFiles(plotRequest).failure;
    const Timing plot = taken(plotTimer);
    if (!plotFailure.isEmpty())
        std::fprintf(stderr, "plot failed: %s\n", qPrintable(plotFailure));

    double load[3] = {};
    getloadavg(load, 3);
    std::printf("machine load average %.1f on %d cores; targets are judged on CPU time\n", load[0],
                QThread::idealThreadCount());
    const auto whole = [](const char *what, Timing timing, double targetMs) {
        std::printf("  %-18s %8.1f ms wall, %8.1f ms CPU   target <= %.0f ms CPU: %s\n", what, timing.wallMs,
                    timing.cpuMs, targetMs, timing.cpuMs <= targetMs ? "met" : "MISSED");
    };
    for (const auto &[name, f, openTargetMs] :
         {std::tuple{"86 400 records (one day)", dayLog, 50.0}, std::tuple{"1 000 000 records", big, 400.0}}) {
        std::printf("%s (%.1f MB)\n", name, f.fileMB);
        whole("open to first paint", f.open, openTargetMs);
        throughput("CSV export", f.csvMB, f.csvExport, 50);
    }
    const double ratio = big.repaintMs / tiny.repaintMs;
    std::printf("repaint of the visible window (median of 21, window thread's CPU)\n");
    std::printf("  at 1 000 samples      %8.3f ms\n", tiny.repaintMs);
    std::printf("  at 1 000 000 samples  %8.3f ms\n", big.repaintMs);
    std::printf("  ratio                 %8.2f      target <= 2: %s\n", ratio, ratio <= 2 ? "met" : "MISSED");
    std::printf(
        "repaint at every zoom, 1 pixel a sample out to the whole log (median of 21 each, window thread's CPU)\n");
    for (const auto &[name, zoom] :
         {std::pair{"1 000 000 samples", millionZoom}, std::pair{"10 000 000 samples", tenMillionZoom}}) {
        std::printf("  %-20s %2d steps, slowest %6.2f ms, whole log %6.2f ms   target <= 5 ms: %s\n", name, zoom.steps,
                    zoom.worstMs, zoom.wholeLogMs, std::max(zoom.worstMs, zoom.wholeLogMs) <= 5 ? "met" : "MISSED");
    }
    std::printf("whole-log repaint of two 1 000 000-record logs overlaid (median of 21, window thread's CPU)\n");
    std::printf("  %8.2f ms   target <= 6 ms: %s\n", overlaidMs, overlaidMs <= 6 ? "met" : "MISSED");
    std::printf("extremes pyramid (1 000 000 records)\n");
    std::printf("  build               %8.1f ms wall, %8.1f ms CPU (part of the open: %.1f ms CPU in all)\n",
                pyramidBuild.wallMs, pyramidBuild.cpuMs, again.open.cpuMs);
    std::printf("  memory              %8.1f %% of the samples   target <= 10 %%: %s\n", 100 * pyramidShare,
                pyramidShare <= 0.1 ? "met" : "MISSED");
    std::printf("derived channel over 1 000 000 samples\n");
    for (const DerivedFigure &figure : derivedFigures)
        whole(figure.name, figure.compute, 50.0);
    std::printf("  memory              %8.1f %% of the samples   target <= 10 %%: %s\n", 100 * derivedShare,
                derivedShare <= 0.1 ? "met" : "MISSED");
    std::printf("  whole-log repaint   %8.2f ms without, %6.2f ms with one derived channel (window thread's CPU)\n",
                wholeLogPlain, wholeLogDerived);
    std::printf("--plot of 1 000 000 records to PNG (%dx%d)\n", kDefaultPlotSize.width(), kDefaultPlotSize.height());
    whole("read, draw and save", plot, 500.0);
    std::printf("memory\n");
    std::printf("  peak per sample (1 000 000 records) %6.1f bytes   target <= 120: %s\n", bytesPerSample,
                bytesPerSample <= 120 ? "met" : "MISSED");
    return 0;
}
