// The simulated handheld unit: creates a pseudo-terminal pair, prints the path the
// console should open as its serial port on the first line of standard output, and
// plays the demo on the other side until it is stopped or the console went away.
#include "simunit/DemoScenario.h"
#include "simunit/PtyLine.h"

#include <QCoreApplication>
#include <QTextStream>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

std::atomic<bool> g_stop{false};

void requestStop(int)
{
    g_stop.store(true);
}

constexpr auto kConsoleGoneAfter = std::chrono::seconds(10);

const char kUsage[] = "usage: simunit [--demo]\n"
                      "Creates a pseudo-terminal, prints the path the console should open (for example\n"
                      "ORBANEX_DEVICE=<path> orbanex) and plays the demo unit on it. Progress goes to\n"
                      "standard error. Ends on Ctrl+C, or 10 s after the console closed the line.\n";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (!arguments.isEmpty() && arguments != QStringList{QStringLiteral("--demo")}) {
        std::fputs(kUsage, arguments.contains(QStringLiteral("--help")) ? stdout : stderr);
        return arguments.contains(QStringLiteral("--help")) ? 0 : 2;
    }

    simunit::PtyLine line;
    if (!line.open()) {
        std::fprintf(stderr, "simunit: cannot create a pseudo-terminal: %s\n", qPrintable(line.errorText()));
        return 1;
    }
    // Only this line goes to standard output: the caller may read just the first line
    // and never drain the pipe afterwards.
    std::printf("%s\n", qPrintable(line.slavePath()));
    std::fflush(stdout);

    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    std::signal(SIGHUP, requestStop);

    QTextStream err(stderr);
    simunit::DemoScenario demo(line, g_stop,
                               [&err](const QString &message) { err << "simunit: " << message << Qt::endl; });
    return demo.run(kConsoleGoneAfter);
}
