#pragma once

#include "mapforge_core/CatalogueImages.h"

#include <QString>

namespace mapforge {

// The images the program works from: those built into it and, for the ones it
// lacks, those of an image folder the user chose. A built-in image wins over
// the folder's copy.
class ImageLibrary {
public:
    // folder: the image folder, empty for none; kept as an absolute path.
    explicit ImageLibrary(const QString &folder);

    const QString &folder() const { return m_folder; }
    // Why the folder cannot be used; empty when it can, or when there is none.
    const QString &folderProblem() const { return m_folderProblem; }
    const CatalogueImages &images() const { return m_images; }

private:
    QString m_folder;
    QString m_folderProblem;
    CatalogueImages m_images;
};

// Why a folder cannot serve as image folder ("The image folder "/x" does not
// exist."); empty for a readable folder.
QString imageFolderProblem(const QString &folder);

// The image folder of the last run that chose one; empty when none was chosen.
QString rememberedImageFolder();
void rememberImageFolder(const QString &folder);

} // namespace mapforge
