#pragma once

#include "ConsoleDialogs.h"

#include <QStringList>

// Message boxes whose answers a test sets; every text shown is kept.
class ScriptedConsoleMessages : public ConsoleMessages {
public:
    bool answerYes = true;
    QStringList questions;
    QStringList informations;
    QStringList errors;

    bool AskYesNo(const QString &question) override
    {
        questions.append(question);
        return answerYes;
    }
    void ShowInformation(const QString &text) override { informations.append(text); }
    void ShowError(const QString &text) override { errors.append(text); }
};

// A save-file dialog that answers with a set path, or cancels when none is set.
class ScriptedTraceFileChooser : public TraceFileChooser {
public:
    std::optional<QString> answer;
    int asked = 0;

    std::optional<QString> ChooseTraceFile(QWidget *) override
    {
        ++asked;
        return answer;
    }
};
