/*
 * Fetches an image by name from the resources built into the program, from a folder, or from two
 * sources in turn. A nullopt means the name is absent, while an image that exists but cannot be
 * used comes back without bytes, with its length or a refusal saying why. This lets the caller
 * tell missing images from invalid ones.
 */
#include "mapforge_core/ImageSource.h"

#include "mapforge_core/Logging.h"
#include "safefile/RegularFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace mapforge {

namespace {

const QString kBuiltInFolder = QStringLiteral(":/mapforge/images");

// The image in an open file: its bytes when its length is the expected one.
SourcedImage readSized(QFile &file, qint64 expectedSize)
{
    SourcedImage image;
    image.size = file.size();
    // Compared before reading, so a file of 64 GiB costs no memory: it comes back with its length
    // and no bytes.
    if (image.size != expectedSize)
        return image;
    image.bytes = file.read(expectedSize);
    if (file.error() != QFileDevice::NoError) {
        image.bytes.clear();
        image.refusal = file.errorString();
    }
    // A file that shrank meanwhile is reported at the length that was read.
    image.size = image.bytes.size();
    return image;
}

} // namespace

bool BuiltInImageSource::isEmpty() const
{
    return QDir(kBuiltInFolder).isEmpty();
}

std::optional<SourcedImage> BuiltInImageSource::image(const QString &name, qint64 expectedSize) const
{
    QFile file(kBuiltInFolder + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return readSized(file, expectedSize);
}

FolderImageSource::FolderImageSource(QString folder) : m_folder(std::move(folder)) {}

QString FolderImageSource::place() const
{
    return QStringLiteral("the folder \"%1\"").arg(QDir::toNativeSeparators(m_folder));
}

std::optional<SourcedImage> FolderImageSource::image(const QString &name, qint64 expectedSize) const
{
    const QString path = m_folder + u'/' + name;
    struct stat status {};
    // ENOENT alone counts as absent, which includes a dangling link since stat follows links;
    // other failures go on to openRegularFile for a reason.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 && errno == ENOENT)
        return std::nullopt;
    QFile file;
    QString refusal = safefile::openRegularFile(file, path);
    // A socket cannot even be opened; say what it is rather than why not.
    if (S_ISSOCK(status.st_mode) || S_ISDIR(status.st_mode))
        refusal = safefile::kNotRegularFile;
    if (!refusal.isEmpty()) {
        qCInfo(lcMapforge).noquote() << QStringLiteral("The image \"%1\" cannot be read: %2.").arg(path, refusal);
        return SourcedImage{{}, 0, refusal, QDir::toNativeSeparators(path)};
    }
    SourcedImage image = readSized(file, expectedSize);
    image.location = QDir::toNativeSeparators(path);
    return image;
}

PreferringImageSource::PreferringImageSource(const ImageSource &first, const ImageSource &second)
    : m_first(first), m_second(second)
{
}

// The second source is asked only when the first has no such name. A damaged image in the first is
// returned as it is, so a good copy in the second does not replace it.
std::optional<SourcedImage> PreferringImageSource::image(const QString &name, qint64 expectedSize) const
{
    if (std::optional<SourcedImage> found = m_first.image(name, expectedSize))
        return found;
    return m_second.image(name, expectedSize);
}

QString PreferringImageSource::place() const
{
    return m_first.place() + QStringLiteral(" and from ") + m_second.place();
}

} // namespace mapforge
