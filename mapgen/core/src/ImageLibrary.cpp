/*
 * Decides whether images come from the program, a folder or both, and keeps the result together
 * with any complaint about the folder. Construction makes the path absolute, checks it, reads the
 * images and logs the problems found. The chosen folder is stored in the settings by a separate
 * call.
 */
#include "mapforge_core/ImageLibrary.h"

#include "mapforge_core/Logging.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace mapforge {

namespace {

QString absoluteFolder(const QString &folder)
{
    return folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// A program built without images looks in the folder only, and says so when
// an image is missing there.
CatalogueImages readImages(const QString &folder, bool folderUsable)
{
    const BuiltInImageSource builtIn;
    if (folder.isEmpty() || !folderUsable)
        return CatalogueImages(builtIn);
    const FolderImageSource inFolder(folder);
    if (builtIn.isEmpty())
        return CatalogueImages(inFolder);
    return CatalogueImages(PreferringImageSource(builtIn, inFolder));
}

QSettings settings()
{
    return QSettings(QStringLiteral("orbanex"), QStringLiteral("mapforge"));
}

const QString kImageFolderKey = QStringLiteral("imageFolder");

} // namespace

// Members are initialised in the order the class declares them, so m_folder has to be declared
// before m_folderProblem and that before m_images, since each is computed from the earlier ones.
ImageLibrary::ImageLibrary(const QString &folder)
    : m_folder(absoluteFolder(folder)),
      m_folderProblem(imageFolderProblem(m_folder)),
      m_images(readImages(m_folder, m_folderProblem.isEmpty()))
{
    if (!m_folderProblem.isEmpty())
        qCInfo(lcMapforge).noquote() << m_folderProblem;
    // Without a folder the unavailable entries are not logged here; m_images still answers for
    // them.
    if (m_folder.isEmpty())
        return;
    for (int i = 0; i < MapCatalogue::kEntryCount; ++i) {
        if (!m_images.isAvailable(i))
            qCInfo(lcMapforge).noquote() << m_images.problem(i);
    }
}

QString imageFolderProblem(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    const QFileInfo info(folder);
    const QString shown = QDir::toNativeSeparators(folder);
    if (!info.exists())
        return QStringLiteral("The image folder \"%1\" does not exist.").arg(shown);
    if (!info.isDir())
        return QStringLiteral("The image folder \"%1\" is not a folder.").arg(shown);
    // On Unix a folder needs execute permission before files in it can be opened.
    if (!info.isReadable() || !info.isExecutable())
        return QStringLiteral("The image folder \"%1\" cannot be read.").arg(shown);
    return {};
}

QString rememberedImageFolder()
{
    return settings().value(kImageFolderKey).toString();
}

void rememberImageFolder(const QString &folder)
{
    settings().setValue(kImageFolderKey, absoluteFolder(folder));
}

} // namespace mapforge
