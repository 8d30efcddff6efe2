#pragma once

#include "window/ConsoleDialogs.h"
#include "window/TraceFileChooser.h"

#include <QStringList>

// Message boxes whose answers a test sets; every text shown is kept.
class ScriptedConsoleDialogs : public ConsoleDialogs {
public:
    bool answerYes = true;
    QStringList questions;
    QStringList told;
    QList<Icon> toldIcons;

    bool AskYesNo(QWidget *, const QString &text, Icon) override
    {
        questions.append(text);
        return answerYes;
    }
    void Tell(QWidget *, const QString &text, Icon icon) override
    {
        told.append(text);
        toldIcons.append(icon);
    }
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
