#pragma once

#include "FuzzCheck.h"
#include "safefile/SaveChoice.h"
#include "services/FileServices.h"

#include <QStringList>

// A file chooser playing a user who takes what is offered: a save dialog answers the
// proposed name (or "unit" when none is proposed) in `folder`, with the default suffix
// added to a bare name as the console's dialog does; an open dialog answers `openAnswer`
// (empty: cancelled); a chooser told to cancel saves cancels every save dialog.
// Messages are kept.
class ScratchChooser : public orbanex::FileChooser {
public:
    QString folder;
    bool cancelSaves = false;
    QString openAnswer;
    orbanex::FileDialogSetup saveSetup; // how the last save dialog was opened
    QString savedPath;                  // and its answer
    QStringList messages;

    QString chooseFileToOpen(const orbanex::FileDialogSetup &setup) override
    {
        require(!setup.filter.contains(QChar(u'\0')));
        return openAnswer;
    }
    safefile::DialogAnswer chooseFileToSave(const orbanex::FileDialogSetup &setup) override
    {
        require(!setup.filter.contains(QChar(u'\0')));
        saveSetup = setup;
        if (cancelSaves)
            return {};
        const QString name = setup.defaultName.isEmpty() ? QStringLiteral("unit") : setup.defaultName;
        savedPath = safefile::withDefaultSuffix(folder + u'/' + name, setup.defaultSuffix);
        return {savedPath, folder};
    }
    void tellUser(const QString &message) override { messages << message; }
};
