// Takes the user guide's pictures from the programs' real windows, drawn off screen:
// the console served by the simulated unit, logscope on a generated log, mapforge
// over the synthetic calibration images. Settings go to a scratch folder.
#include "pictures.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: guide_pictures FOLDER\nWrites the user guide's pictures as FOLDER/<name>.png.\n", stderr);
        return 2;
    }
    const QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "guide_pictures: no scratch folder: %s\n", qPrintable(home.errorString()));
        return 1;
    }
    // No user's settings are read or changed, and every run draws the same windows.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "guide_pictures: cannot create %s\n", qPrintable(folder));
        return 1;
    }
    PictureBook book(folder);
    const bool console = takeConsolePictures(book);
    const bool logscope = takeLogscopePictures(book);
    const bool mapforge = takeMapforgePictures(book);
    return console && logscope && mapforge && book.ok() ? 0 : 1;
}
