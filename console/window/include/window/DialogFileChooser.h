#pragma once

#include "services/FileServices.h"

#include <functional>

class QWidget;

// The platform's open and save dialogs, run modally over the console window.
// Messages go to `tell` when given (the window's own message boxes), else to a
// standard message box titled with the program's name.
class DialogFileChooser : public orbanex::FileChooser {
public:
    explicit DialogFileChooser(QWidget *parent, std::function<void(const QString &)> tell = {});

    QString chooseFileToOpen(const orbanex::FileDialogSetup &setup) override;
    QString chooseFileToSave(const orbanex::FileDialogSetup &setup) override;
    void tellUser(const QString &message) override;

private:
    QString run(const orbanex::FileDialogSetup &setup, bool save);

    QWidget *m_parent = nullptr;
    std::function<void(const QString &)> m_tell;
};
