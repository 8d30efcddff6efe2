/*
 * Writes a map file to disk and turns a failure into one sentence, which is logged and returned.
 * An empty return means the file was saved.
 */
#include "mapforge_core/MapFileSaver.h"

#include "mapforge_core/Logging.h"
#include "safefile/SafeSave.h"

#include <QDir>

namespace mapforge {

QString saveMapFile(const QString &path, const QByteArray &bytes)
{
    const auto failed = safefile::saveFile(path, bytes);
    if (!failed)
        return {};
    QString message = QStringLiteral("The map file \"%1\" could not be written: %2.")
                          .arg(QDir::toNativeSeparators(path), failed->reason);
    qCInfo(lcMapforge).noquote() << message;
    return message;
}

} // namespace mapforge
