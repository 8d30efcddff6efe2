#pragma once

#include <QString>

class QWidget;

// The questions and messages the main window puts to the user. The program
// uses real dialogs; tests script the answers.
class FilePrompts {
public:
    virtual ~FilePrompts() = default;

    // An existing log to open (filters *.fu1, *.fue, *.*); empty when cancelled.
    virtual QString logToOpen(QWidget *parent) = 0;
    // A CSV file to write, ".csv" added to a bare name, confirmed when it
    // exists; empty when cancelled.
    virtual QString csvToSave(QWidget *parent) = 0;
    // A failure, in a message box titled with the program's name.
    virtual void showError(QWidget *parent, const QString &message) = 0;
};

class DialogFilePrompts : public FilePrompts {
public:
    QString logToOpen(QWidget *parent) override;
    QString csvToSave(QWidget *parent) override;
    void showError(QWidget *parent, const QString &message) override;
};
