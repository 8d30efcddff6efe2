// mapforge's picture: the catalogue with one variant chosen, over the synthetic images
// (so the window also shows its test-data warning).
#include "pictures.h"

#include "mapforge_synth/SyntheticImages.h"
#include "mapforge_window/DialogUnits.h"
#include "mapforge_window/ImageFolderChooser.h"
#include "mapforge_window/MapforgeWindow.h"
#include "mapforge_window/SaveFileChooser.h"

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>

#include <cstdio>

using namespace mapforge;

bool takeMapforgePictures(PictureBook &book)
{
    const QTemporaryDir folder;
    // Both sources of failure share one string; an empty one means the images are in place.
    const QString failure = folder.isValid() ? SyntheticImages::writeSet(folder.path()) : folder.errorString();
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "guide_pictures: mapforge: %s\n", qPrintable(failure));
        return false;
    }
    const QFont font = QApplication::font();
    // Set before the window is built so that it starts with this font, and put back afterwards for
    // later windows of this process.
    QApplication::setFont(DialogUnits::dialogFont());
    DialogSaveFileChooser saveChooser;
    DialogImageFolderChooser folderChooser;
    MapforgeWindow window(saveChooser, folderChooser, folder.path());
    window.show();
    // Rows count from 0, so this is the fourth; if there is no list, the picture is still taken.
    if (auto *list = window.findChild<QListWidget *>())
        list->setCurrentRow(3);
    book.take(window, QStringLiteral("mapforge-main"));
    QApplication::setFont(font);
    // Also false when an earlier picture of the same book failed.
    return book.ok();
}
