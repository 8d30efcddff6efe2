// A demo of the console's USB mode without hardware: plugs a mocked unit into a mocked
// USB bus, plays the demo unit on its terminal and starts the console, which finds the
// unit by its USB port as it would on a real machine. Standard input pulls the unit out
// and plugs it in again.
#include "simunit/DemoScenario.h"
#include "simunit/PtyLine.h"
#include "usbmock/MockedUsbBus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTextStream>

#include <atomic>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

const char kUsage[] = "usage: umockdev-wrapper usbdemo [CONSOLE]\n"
                      "Plugs a mocked unit into a mocked USB bus, plays the demo unit on its terminal and\n"
                      "starts CONSOLE (default: the console built beside this program) set to USB, with a\n"
                      "scratch configuration. Type u and Enter to pull the unit out, p to plug it in again,\n"
                      "q to quit. Needs the umockdev preload (Debian package umockdev).\n";

// The demo unit on the terminal of one plug-in, until the unit is pulled out.
class PluggedUnit {
public:
    // The device has to be plugged before its terminal can be asked for. If the line cannot be
    // adopted, no player thread starts, but the object still exists and its destructor still pulls
    // the device.
    PluggedUnit(usbmock::MockedUsbBus &bus, const usbmock::UsbSerialDevice &device) : m_bus(bus), m_device(device)
    {
        m_bus.plug(m_device);
        if (!m_line.adoptMaster(m_bus.terminalOf(m_device))) {
            std::fprintf(stderr, "usbdemo: no terminal for the unit: %s\n", qPrintable(m_line.errorText()));
            return;
        }
        m_player = std::thread([this] {
            simunit::DemoScenario demo(m_line, m_stop, [](const QString &message) {
                std::fprintf(stderr, "unit: %s\n", qPrintable(message));
            });
            demo.run(std::chrono::hours(24));
        });
    }
    // The order matters: the flag ends the demo long before its 24 hours are up, the join waits
    // until the thread has let go of the line and the flag, and only then is the device taken
    // away. The caller blocks for as long as the demo needs to notice the flag.
    ~PluggedUnit()
    {
        m_stop = true;
        if (m_player.joinable())
            m_player.join();
        m_bus.pull(m_device);
    }

private:
    usbmock::MockedUsbBus &m_bus;
    // A copy, because main passes a temporary and the destructor must pull the same device that
    // was plugged.
    usbmock::UsbSerialDevice m_device;
    simunit::PtyLine m_line;
    std::atomic<bool> m_stop{false};
    std::thread m_player;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() > 1 || arguments.contains(QStringLiteral("--help"))) {
        std::fputs(kUsage, arguments.contains(QStringLiteral("--help")) ? stdout : stderr);
        return arguments.contains(QStringLiteral("--help")) ? 0 : 2;
    }
    if (!usbmock::MockedUsbBus::preloaded()) {
        std::fprintf(stderr, "usbdemo: run it under the umockdev preload:\n  umockdev-wrapper %s\n",
                     qPrintable(app.applicationFilePath()));
        return 2;
    }
    // The default path is resolved from the program's own folder, so the current directory does
    // not matter.
    const QString console =
        arguments.value(0, QDir(app.applicationDirPath()).filePath(QStringLiteral("../../console/window/orbanex")));

    // The console's settings go to a scratch folder, set to USB.
    QTemporaryDir settings;
    QDir(settings.path()).mkpath(QStringLiteral("orbanex"));
    QFile config(settings.filePath(QStringLiteral("orbanex/orbanex.cfg")));
    // The text is 7 bytes long, so any other count means a failed write. Closing the file below
    // flushes it before the console starts.
    if (!config.open(QIODevice::WriteOnly) || config.write("COM00,0") != 7) {
        std::fprintf(stderr, "usbdemo: cannot write the scratch configuration\n");
        return 1;
    }
    config.close();

    // Declared before the unit, which keeps a reference to it, so the bus is destroyed after the
    // unit on return.
    usbmock::MockedUsbBus bus;
    bus.loadUnitDriver();
    int plugIns = 0;
    // The first unit takes plug-in 0 and the next one 1, so no device node is used twice.
    auto unit = std::make_unique<PluggedUnit>(bus, usbmock::unitDevice(plugIns++));

    QProcess consoleProcess;
    consoleProcess.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), settings.path());
    // A value inherited from the caller's shell would otherwise reach the console.
    environment.remove(QStringLiteral("ORBANEX_DEVICE"));
    consoleProcess.setProcessEnvironment(environment);
    QObject::connect(&consoleProcess, &QProcess::finished, &app, [&app] { app.quit(); });
    // A process that never started does not emit finished, so this case needs its own exit, with
    // status 1. A crash does emit finished and quits through the connection above.
    QObject::connect(&consoleProcess, &QProcess::errorOccurred, &app, [&app, &console](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        std::fprintf(stderr, "usbdemo: cannot start %s\n", qPrintable(console));
        app.exit(1);
    });
    consoleProcess.start(console, {});

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QTextStream in(stdin);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        const QString command = in.readLine().trimmed();
        // The checks on the pointer keep a second u from pulling a missing unit and a second p
        // from plugging another one beside the first.
        if (command == QStringLiteral("u") && unit) {
            unit.reset();
            std::fprintf(stderr, "usbdemo: the unit is pulled out\n");
        } else if (command == QStringLiteral("p") && !unit) {
            unit = std::make_unique<PluggedUnit>(bus, usbmock::unitDevice(plugIns++));
            std::fprintf(stderr, "usbdemo: the unit is plugged in\n");
        } else if (command == QStringLiteral("q") || in.atEnd()) {
            // This only asks the console to close; the event loop ends later, when finished
            // arrives.
            consoleProcess.terminate();
        }
    });
    const int status = app.exec();
    // Joins the player and pulls the unit while the bus still exists.
    unit.reset();
    consoleProcess.waitForFinished();
    return status;
}
