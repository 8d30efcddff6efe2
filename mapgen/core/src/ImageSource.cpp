#include "mapforge_core/ImageSource.h"

#include <QFile>

namespace mapforge {

FolderImageSource::FolderImageSource(QString folder) : m_folder(std::move(folder)) {}

std::optional<QByteArray> FolderImageSource::image(const QString &name) const
{
    QFile file(m_folder + u'/' + name);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace mapforge
