#pragma once

#include <QString>

namespace safefile {

// A folder as it lies on disk: its deepest part that exists with every symbolic
// link resolved, the rest appended as written.
QString resolvedFolder(const QString &folder);

// The file a write to path reaches: its folder resolved, then a symbolic link as
// the file followed to its end, also when it points at nothing yet (the system
// creates the file the link names). Empty when the links go round in a loop.
QString finalPath(const QString &path);

// True when a final path (as finalPath gives it) names a file in the resolved folder
// (as resolvedFolder gives it) or in one of its subfolders.
bool liesUnder(const QString &finalPath, const QString &resolvedFolder);

} // namespace safefile
