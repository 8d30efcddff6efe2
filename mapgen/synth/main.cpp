// mapforge-synth-images FOLDER: writes a synthetic calibration image set for
// building and trying mapforge without the real images.
#include "mapforge_synth/SyntheticImages.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

using namespace mapforge;

// Takes exactly one folder from the command line, has SyntheticImages::writeSet fill it and
// reports the outcome. The application object must exist before the parser processes the
// arguments. Messages about failure go to stderr and the success line to stdout, with status 0 for
// success, 1 for a failed write and 2 for a wrong number of folders.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mapforge-synth-images"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes %1 synthetic variant images and %2 synthetic main images into FOLDER, for building and "
                       "trying mapforge without the real calibration images. Never load a map made from them "
                       "into a unit.")
            .arg(QString::number(MapCatalogue::kEntryCount), QString::number(MapCatalogue::kMainImageCount)));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("FOLDER"),
                                 QStringLiteral("The folder to write the images into; made when missing. A folder "
                                                "whose name starts with '-' is given after --."));
    // An unknown option is refused rather than taken as the folder to write into.
    parser.process(app);
    const QStringList folders = parser.positionalArguments();
    QTextStream err(stderr);
    if (folders.size() != 1) {
        err << "usage: mapforge-synth-images FOLDER (--help tells more)\n";
        return 2;
    }
    const QString &folder = folders.first();
    // The returned text doubles as the status: empty means the set was written.
    if (const QString error = SyntheticImages::writeSet(folder); !error.isEmpty()) {
        err << "mapforge-synth-images: " << error << '\n';
        return 1;
    }
    // The total is 49 + 13 = 62 images. The path is made absolute so that a relative argument
    // still shows where they went.
    QTextStream(stdout) << "Wrote " << MapCatalogue::kEntryCount + MapCatalogue::kMainImageCount
                        << " synthetic images to " << QDir(folder).absolutePath() << '\n';
    return 0;
}
