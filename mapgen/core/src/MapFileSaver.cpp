#include "mapforge_core/MapFileSaver.h"

#include <QDir>
#include <QSaveFile>

namespace {

QString failure(const QString &path, const QString &cause)
{
    return QStringLiteral("The map file \"%1\" could not be written: %2.").arg(QDir::toNativeSeparators(path), cause);
}

} // namespace

QString saveMapFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failure(path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString cause = file.errorString();
        file.cancelWriting();
        return failure(path, cause);
    }
    if (!file.commit())
        return failure(path, file.errorString());
    return {};
}
