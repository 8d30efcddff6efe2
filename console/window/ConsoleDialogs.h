#pragma once

#include <QString>

#include <optional>

class QWidget;

// The console's standard message boxes, titled with the program's name. The
// real one shows them; tests script the answers.
class ConsoleMessages {
public:
    virtual ~ConsoleMessages() = default;

    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(const QString &question) = 0;
    // A notice with the information icon.
    virtual void ShowInformation(const QString &text) = 0;
    // A failure the user has to know about (a file that cannot be written).
    virtual void ShowError(const QString &text) = 0;
};

// Asks the user where the traffic trace goes. The real one is the save-file
// dialog; tests script the answer.
class TraceFileChooser {
public:
    static constexpr const char *kDefaultName = "Verbose.txt";

    virtual ~TraceFileChooser() = default;

    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> ChooseTraceFile(QWidget *owner) = 0;
};

// Message boxes on screen, owned by `owner`.
class MessageBoxMessages : public ConsoleMessages {
public:
    explicit MessageBoxMessages(QWidget *owner = nullptr) : m_owner(owner) {}

    bool AskYesNo(const QString &question) override;
    void ShowInformation(const QString &text) override;
    void ShowError(const QString &text) override;

private:
    QWidget *m_owner = nullptr;
};

// The save-file dialog: default name "Verbose.txt", default extension "txt",
// filters "(*.txt)" and "(*.*)", and a question before an existing file is
// replaced.
class SaveDialogTraceFileChooser : public TraceFileChooser {
public:
    std::optional<QString> ChooseTraceFile(QWidget *owner) override;
};
