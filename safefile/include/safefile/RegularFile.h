#pragma once

#include <QIODevice>
#include <QString>

class QFile;

namespace safefile {

// Opens path for reading when it is a regular file. A named pipe or a device
// would block the caller until some other program writes to it, or never end, so
// it is refused without waiting. Returns an empty text when `file` is open,
// else the reason ("No such file or directory", "Not a regular file", ...).
QString openRegularFile(QFile &file, const QString &path, QIODevice::OpenMode mode = QIODevice::ReadOnly);

inline const QString kNotRegularFile = QStringLiteral("Not a regular file");

} // namespace safefile
