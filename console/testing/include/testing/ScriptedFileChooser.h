#pragma once

#include "services/FileServices.h"

#include <QFileInfo>
#include <QList>
#include <QStringList>

#include <functional>

namespace orbanex {

// A file chooser that answers from a script, for tests: each dialog takes the next
// answer (a path, or an empty text for cancel; cancel once the script is empty) and
// remembers how it was opened; messages are recorded. A save dialog reports the
// answer's own folder as the one it showed, unless `shownFolder` is set.
// `onDialog` runs while a dialog is "open", as user interaction would, before it
// answers.
class ScriptedFileChooser : public FileChooser {
public:
    QStringList answers;
    QList<FileDialogSetup> openSetups;
    QList<FileDialogSetup> saveSetups;
    QStringList messages;
    QString shownFolder;
    std::function<void()> onDialog;

    QString chooseFileToOpen(const FileDialogSetup &setup) override
    {
        openSetups << setup;
        return answer();
    }
    safefile::DialogAnswer chooseFileToSave(const FileDialogSetup &setup) override
    {
        saveSetups << setup;
        const QString path = answer();
        return {path, shownFolder.isEmpty() ? QFileInfo(path).absolutePath() : shownFolder};
    }
    void tellUser(const QString &message) override { messages << message; }

private:
    QString answer()
    {
        if (onDialog)
            onDialog();
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

} // namespace orbanex
