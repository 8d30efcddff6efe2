// The console program: its one window, run until it is closed.
#include "suite/version.h"
#include "supervision/SystemHotplugMonitor.h"
#include "supervision/SystemPortDiscovery.h"
#include "supervision/UnitIdentity.h"
#include "widgets/kiroaccessible.h"
#include "window/COrbanexNewDlg.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstdlib>

using namespace orbanex;

namespace {

struct CommandLine {
    QString device;     // to open instead of the configured port
    QString recordPath; // where to record the value boxes' updates from the start
};

// The device to open instead of the configured port (--device, else ORBANEX_DEVICE)
// and the recording asked for. Read before the window system is reached, so --help
// and --version work without a display.
CommandLine readCommandLine(int argc, char *argv[])
{
    QCoreApplication commandLine(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Console for the Orbanex handheld diagnostic unit of Td5 diesel engines: shows the unit's "
                       "menus and pages and stores and fetches files for it."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption device(
        QStringLiteral("device"),
        QStringLiteral("Open the serial device PATH (for example /dev/ttyUSB0) instead of the configured port; "
                       "the same as the environment variable ORBANEX_DEVICE."),
        QStringLiteral("PATH"));
    parser.addOption(device);
    const QCommandLineOption record(
        QStringLiteral("record"),
        QStringLiteral("Record every update of the value boxes of the pages shown to FILE, semicolon-separated, from "
                       "the first page on; the file is replaced."),
        QStringLiteral("FILE"));
    parser.addOption(record);
    parser.process(commandLine);
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "orbanex: Unexpected argument '%s'.\n",
                     qPrintable(parser.positionalArguments().constFirst()));
        std::exit(1);
    }
    return {parser.isSet(device) ? parser.value(device)
                                 : orbanex::ConnectionSupervisor::DeviceOverrideFromEnvironment(),
            parser.value(record)};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("orbanex"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SUITE_VERSION));
    const CommandLine commandLine = readCommandLine(argc, argv);
    QApplication app(argc, argv);
    kiro::installAccessibleInterfaces();

    orbanex::SystemPortDiscovery discovery;
    orbanex::SystemHotplugMonitor hotplug(discovery, orbanex::UnitIdentity::kVendorId,
                                          orbanex::UnitIdentity::kProductId);
    MessageBoxDialogs dialogs;
    auto window = std::make_unique<COrbanexNewDlg>(ConsoleContext{orbanex::makeTermiosPort(), discovery, hotplug,
                                                                  dialogs, orbanex::ConfigFile(), commandLine.device,
                                                                  nullptr, commandLine.recordPath});
    window->DoModal();
    // The session stops its reader and closes the port first of all.
    window.reset();
    return 0;
}
