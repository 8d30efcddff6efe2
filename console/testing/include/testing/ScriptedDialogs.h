// Message boxes for main-window tests: every Yes/No question gets the same set answer, and every text shown is kept.
#pragma once

#include "window/ConsoleDialogs.h"

#include <QStringList>

class ScriptedDialogs : public ConsoleDialogs {
public:
    bool answerYes = true;
    QStringList questions;
    QStringList told;

    bool AskYesNo(QWidget *, const QString &text, Icon) override
    {
        questions << text;
        return answerYes;
    }
    void Tell(QWidget *, const QString &text, Icon) override { told << text; }
};
