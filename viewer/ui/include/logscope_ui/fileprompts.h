#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace logscope {

// The questions and messages the main window puts to the user. The program
// uses real dialogs; tests script the answers.
class FilePrompts {
public:
    virtual ~FilePrompts() = default;

    // An existing log to open (filters *.fu1, *.fue, *.*), shown in `folder`
    // (the dialog's own choice when empty); empty when cancelled.
    virtual QString logToOpen(QWidget *parent, const QString &folder) = 0;
    // A CSV file to write, offering `proposedPath`, ".csv" added to a bare
    // name, confirmed when it exists; empty when cancelled.
    virtual QString csvToSave(QWidget *parent, const QString &proposedPath) = 0;
    // A layout file to load, shown in `folder`; empty when cancelled.
    virtual QString layoutToOpen(QWidget *parent, const QString &folder) = 0;
    // A layout file to write, offering `proposedPath`, ".layout" added to a
    // bare name, confirmed when it exists; empty when cancelled.
    virtual QString layoutToSave(QWidget *parent, const QString &proposedPath) = 0;
    // A session file to open, shown in `folder`; empty when cancelled.
    virtual QString sessionToOpen(QWidget *parent, const QString &folder) = 0;
    // A session file to write, offering `proposedPath`, ".session" added to a
    // bare name, confirmed when it exists; empty when cancelled.
    virtual QString sessionToSave(QWidget *parent, const QString &proposedPath) = 0;
    // A marker's note, offering `note`; nothing when cancelled.
    virtual std::optional<QString> markerNote(QWidget *parent, const QString &note) = 0;
    // A failure, in a message box titled with the program's name, shown as
    // plain text whatever names it carries.
    virtual void showError(QWidget *parent, const QString &message) = 0;
};

class DialogFilePrompts : public FilePrompts {
public:
    QString logToOpen(QWidget *parent, const QString &folder) override;
    QString csvToSave(QWidget *parent, const QString &proposedPath) override;
    QString layoutToOpen(QWidget *parent, const QString &folder) override;
    QString layoutToSave(QWidget *parent, const QString &proposedPath) override;
    QString sessionToOpen(QWidget *parent, const QString &folder) override;
    QString sessionToSave(QWidget *parent, const QString &proposedPath) override;
    std::optional<QString> markerNote(QWidget *parent, const QString &note) override;
    void showError(QWidget *parent, const QString &message) override;
};

} // namespace logscope
