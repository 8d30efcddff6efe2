#include "mapforge_core/ImageSource.h"

#include "mapforge_core/Logging.h"
#include "safefile/RegularFile.h"

#include <QDir>
#include <QFile>

namespace mapforge {

namespace {

const QString kBuiltInFolder = QStringLiteral(":/mapforge/images");

} // namespace

bool BuiltInImageSource::isEmpty() const
{
    return QDir(kBuiltInFolder).isEmpty();
}

std::optional<QByteArray> BuiltInImageSource::image(const QString &name) const
{
    QFile file(kBuiltInFolder + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

FolderImageSource::FolderImageSource(QString folder) : m_folder(std::move(folder)) {}

QString FolderImageSource::place() const
{
    return QStringLiteral("the folder \"%1\"").arg(QDir::toNativeSeparators(m_folder));
}

std::optional<QByteArray> FolderImageSource::image(const QString &name) const
{
    QFile file;
    const QString path = m_folder + u'/' + name;
    if (const QString reason = safefile::openRegularFile(file, path); !reason.isEmpty()) {
        if (QFile::exists(path))
            qCInfo(lcMapforge).noquote() << QStringLiteral("The image \"%1\" cannot be read: %2.").arg(path, reason);
        return std::nullopt;
    }
    return file.readAll();
}

PreferringImageSource::PreferringImageSource(const ImageSource &first, const ImageSource &second)
    : m_first(first), m_second(second)
{
}

std::optional<QByteArray> PreferringImageSource::image(const QString &name) const
{
    if (std::optional<QByteArray> found = m_first.image(name))
        return found;
    return m_second.image(name);
}

QString PreferringImageSource::place() const
{
    return m_first.place() + QStringLiteral(" and from ") + m_second.place();
}

} // namespace mapforge
