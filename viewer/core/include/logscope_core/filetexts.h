#pragma once

#include <QString>

namespace safefile {
struct SaveFailure;
}

namespace logscope {

// A file as logscope's messages name it: its absolute path, in double quotes.
QString quotedPath(const QString &path);

// What the user is told when a file could not be saved: "Cannot <action> "<path>": <reason>."
QString saveFailureText(const safefile::SaveFailure &failed, const QString &path);

} // namespace logscope
