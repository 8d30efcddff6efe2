#pragma once

#include <QByteArray>
#include <QString>

namespace mapforge {

// Writes a map file through a temporary file that replaces the target only once
// everything is on disk, so a failed write leaves an existing file as it was.
// Returns an empty string on success, otherwise a message that names the file
// and the system's reason.
QString saveMapFile(const QString &path, const QByteArray &bytes);

} // namespace mapforge
