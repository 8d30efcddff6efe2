#pragma once

#include "safefile/SaveChoice.h"

#include <QString>

class QWidget;

namespace safefile {

// The platform's save dialog, modal over parent, offering a name (none when empty) with
// the name filters given as one text ("Logs (*.fu1);;(*.*)"); it adds no suffix of its
// own. Empty answer when cancelled.
DialogAnswer showSaveDialog(QWidget *parent, const QString &nameFilter, const QString &offeredName);

// Asks in a message box titled `title` whether the file at path may be replaced.
bool askToReplaceFile(QWidget *parent, const QString &title, const QString &path);

// The save dialog run through SaveChoice: the suffix is added after it, with the
// question when that names an existing file.
DialogAnswer chooseFileToSave(QWidget *parent, const QString &title, const QString &nameFilter,
                              const QString &defaultSuffix, const QString &offeredName);

} // namespace safefile
