// mapforge-synth-images FOLDER: writes a synthetic calibration image set for
// building and trying mapforge without the real images.
#include "mapforge_synth/SyntheticImages.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

using namespace mapforge;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: mapforge-synth-images FOLDER\n"
               "Writes 49 synthetic variant images and 13 synthetic main images into FOLDER.\n";
        return 2;
    }
    if (const QString error = SyntheticImages::writeSet(args.at(1)); !error.isEmpty()) {
        err << "mapforge-synth-images: " << error << '\n';
        return 1;
    }
    QTextStream(stdout) << "Wrote " << MapCatalogue::kEntryCount + MapCatalogue::kMainImageCount
                        << " synthetic images to " << QDir(args.at(1)).absolutePath() << '\n';
    return 0;
}
