#pragma once

#include "services/FileServices.h"

#include <functional>

class QWidget;

namespace orbanex {

// The platform's open and save dialogs, run modally over the console window. The
// open dialog starts in the folder of the file opened last, if any. A
// save dialog's answer gets the default suffix afterwards, with a question when
// that names an existing file. Messages and questions go to `tell` and `ask`
// when given (the window's own message boxes), else to standard message boxes
// titled with the program's name.
class DialogFileChooser : public FileChooser {
public:
    explicit DialogFileChooser(QWidget *parent, std::function<void(const QString &)> tell = {},
                               std::function<bool(const QString &)> ask = {});

    QString chooseFileToOpen(const FileDialogSetup &setup) override;
    safefile::DialogAnswer chooseFileToSave(const FileDialogSetup &setup) override;
    void tellUser(const QString &message) override;

private:
    bool askToReplace(const QString &path);

    QWidget *m_parent = nullptr;
    // The folder of the file last opened: the next open dialog starts there.
    QString m_lastFolder;
    std::function<void(const QString &)> m_tell;
    std::function<bool(const QString &)> m_ask;
};

} // namespace orbanex
