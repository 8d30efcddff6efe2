/*
 * Starts the map writer either as a window or as a command-line run that ends by itself. The
 * command line is first reduced to a CommandLine value, which then decides between
 * runWithoutWindow and the window set up in main. Errors that end a run go through refuse, giving
 * one line on stderr and status 1. The order matters because Qt allows one application object at a
 * time: the one used for parsing is gone before main creates the next.
 */
#include "mapforge_core/EntryCommands.h"
#include "mapforge_core/ImageLibrary.h"
#include "mapforge_window/DialogUnits.h"
#include "mapforge_window/ImageFolderChooser.h"
#include "mapforge_window/MapforgeWindow.h"
#include "mapforge_window/ProgramIcon.h"
#include "mapforge_window/SaveFileChooser.h"
#include "suite/version.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstdlib>

namespace mapforge {
namespace {

// Holds the result of parsing, with the window as the default task. entry and output are filled
// only for Write.
struct CommandLine {
    enum class Task { Window, List, Write };
    Task task = Task::Window;
    QString imageFolder; // from --images, else the remembered one
    // Kept apart from the folder itself because a folder named for this run is treated more
    // strictly than a remembered one, and only a named one is stored for later.
    bool imageFolderGiven = false;
    QString entry;  // with --write
    QString output; // with --write
};

// Never returns, so callers need no else branch after it. std::exit does not destroy the callers'
// local objects.
[[noreturn]] void refuse(const QString &text)
{
    std::fprintf(stderr, "mapforge: %s\n", qPrintable(text));
    std::exit(1);
}

// Read before the window system is reached, so --help, --version, --list and
// --write work without a display. A wrong command line ends the program with
// status 1.
CommandLine readCommandLine(int argc, char *argv[])
{
    // Lives only until this function returns, which leaves room for the application object main
    // creates afterwards.
    QCoreApplication commandLine(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Map writer for the Orbanex unit: writes the factory calibration of one of 49 Td5 ECU "
                       "variants as a .map file."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption images(
        QStringLiteral("images"),
        QStringLiteral("Take the calibration images this program lacks from the folder DIR, one file an image "
                       "named by its entry name or main-image code. The window remembers the folder for later "
                       "runs, which also use it without --images."),
        QStringLiteral("DIR"));
    const QCommandLineOption list(
        QStringLiteral("list"),
        QStringLiteral("Print the catalogue and end: one entry a line in catalogue order, with the tab-separated "
                       "fields name, ECU part number, date, vehicle, gearbox, market and images (valid, test data, "
                       "missing or invalid)."));
    const QCommandLineOption write(
        QStringLiteral("write"),
        QStringLiteral("Write the map file of the catalogue entry ENTRY to OUT.map without a window, as GENERATE "
                       "does. On failure the reason goes to standard error, no file is left behind and the exit "
                       "status is 1."),
        QStringLiteral("ENTRY"));
    parser.addOptions({images, list, write});
    parser.addPositionalArgument(QStringLiteral("OUT.map"), QStringLiteral("With --write, the map file to write."),
                                 QStringLiteral("[OUT.map]"));
    // Ends the program itself for --help, --version, unknown options and options lacking their
    // value, so the code below sees only a well-formed command line.
    parser.process(commandLine);

    CommandLine result;
    result.imageFolderGiven = parser.isSet(images);
    result.imageFolder = result.imageFolderGiven ? parser.value(images) : rememberedImageFolder();
    const QStringList files = parser.positionalArguments();
    // Tested first, because the --write branch below returns early and would silently ignore
    // --list.
    if (parser.isSet(list) && parser.isSet(write))
        refuse(QStringLiteral("Give either --list or --write."));
    if (parser.isSet(write)) {
        // A file name belongs to --write alone and must be given exactly once; for the other tasks
        // any positional argument is refused further down.
        if (files.size() != 1)
            refuse(QStringLiteral("usage: mapforge --write ENTRY OUT.map [--images DIR]"));
        result.task = CommandLine::Task::Write;
        result.entry = parser.value(write);
        result.output = files.first();
        return result;
    }
    if (!files.isEmpty())
        refuse(QStringLiteral("Unexpected argument '%1'.").arg(files.first()));
    if (parser.isSet(list))
        result.task = CommandLine::Task::List;
    return result;
}

// --list and --write: stdout carries the listing only; everything else goes
// to stderr.
int runWithoutWindow(const CommandLine &commandLine)
{
    const ImageLibrary library(commandLine.imageFolder);
    if (!library.folderProblem().isEmpty()) {
        // A bad folder named on the command line stops the run. A remembered one gives only a
        // warning, and the run goes on with the images the library has.
        if (commandLine.imageFolderGiven)
            refuse(library.folderProblem());
        std::fprintf(stderr, "mapforge: %s\n", qPrintable(library.folderProblem()));
    }
    if (commandLine.task == CommandLine::Task::List) {
        const QByteArray listing = catalogueListing(library.images()).toUtf8();
        std::fwrite(listing.constData(), 1, static_cast<size_t>(listing.size()), stdout);
        // Buffered output may reach its target only at the flush, so a full disk, for example, can
        // first show here and then gives status 1.
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    const EntryWriteResult result = writeEntryMap(library.images(), commandLine.entry, commandLine.output);
    if (!result.failure.isEmpty())
        refuse(result.failure);
    // A warning, not a failure: the file has been written and the status stays 0.
    if (result.testData) {
        std::fprintf(stderr,
                     "mapforge: TEST DATA: %s was written from images made for testing; never load it "
                     "into a unit.\n",
                     qPrintable(commandLine.output));
    }
    return 0;
}

} // namespace
} // namespace mapforge

int main(int argc, char *argv[])
{
    using namespace mapforge;
    // Name and version are set before parsing because --version prints them; these static setters
    // need no application object.
    QCoreApplication::setApplicationName(MapforgeWindow::programName());
    QCoreApplication::setApplicationVersion(QStringLiteral(SUITE_VERSION));
    const CommandLine commandLine = readCommandLine(argc, argv);
    if (commandLine.task != CommandLine::Task::Window) {
        // Created without the GUI part, so listing and writing need no display.
        const QCoreApplication app(argc, argv);
        return runWithoutWindow(commandLine);
    }

    QApplication app(argc, argv);
    QApplication::setWindowIcon(programIcon());
    // Icon and font are set before the window is constructed, so it is laid out with the dialog
    // font from the start.
    QApplication::setFont(DialogUnits::dialogFont());
    // Both choosers are declared before the window that uses them and are therefore destroyed
    // after it.
    DialogSaveFileChooser saveChooser;
    DialogImageFolderChooser folderChooser;
    MapforgeWindow window(saveChooser, folderChooser, commandLine.imageFolder);
    // Remembered only once the window has read the folder: a folder whose reading
    // went wrong is not tried again at every later start.
    if (commandLine.imageFolderGiven && imageFolderProblem(commandLine.imageFolder).isEmpty())
        rememberImageFolder(commandLine.imageFolder);
    window.show();
    return app.exec();
}
