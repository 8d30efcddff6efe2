#include "mapforge_core/CatalogueImages.h"
#include "mapforge_window/DialogUnits.h"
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

// Read before the window system is reached, so --help and --version work without a display.
void processCommandLine(int argc, char *argv[])
{
    QCoreApplication commandLine(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Map writer for the Orbanex unit: writes the factory calibration of one of 49 Td5 ECU "
                       "variants as a .map file."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(commandLine);
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "mapforge: Unexpected argument '%s'.\n",
                     qPrintable(parser.positionalArguments().constFirst()));
        std::exit(1);
    }
}

} // namespace
} // namespace mapforge

int main(int argc, char *argv[])
{
    using namespace mapforge;
    QCoreApplication::setApplicationName(MapforgeWindow::programName());
    QCoreApplication::setApplicationVersion(QStringLiteral(SUITE_VERSION));
    processCommandLine(argc, argv);
    QApplication app(argc, argv);
    QApplication::setWindowIcon(programIcon());
    QApplication::setFont(DialogUnits::dialogFont());

    const CatalogueImages images(FolderImageSource(QStringLiteral(":/mapforge/images")));
    DialogSaveFileChooser chooser;
    MapforgeWindow window(images, chooser);
    window.show();
    return app.exec();
}
