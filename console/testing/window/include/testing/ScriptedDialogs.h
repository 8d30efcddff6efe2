#pragma once

#include "window/ConsoleDialogs.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <functional>

class QWidget;

namespace orbanex {

// The console's message boxes answered from a script, for tests: each Yes/No
// question takes the next queued answer (No once the queue is empty), and every
// box shown is recorded with its text, icon and owner. `onBox` runs while a box
// is "open", after it was recorded and before it answers, as a user would act.
class ScriptedDialogs : public ConsoleDialogs {
public:
    struct Box {
        QString text;
        Icon icon = Icon::None;
        QWidget *parent = nullptr;
        // Questions only.
        Default defaultAnswer = Default::Yes;
    };

    std::deque<bool> answers;
    QList<Box> questions;
    QList<Box> told;
    std::function<void()> onBox;

    bool AskYesNo(QWidget *parent, const QString &text, Icon icon, Default defaultAnswer) override
    {
        questions.append({text, icon, parent, defaultAnswer});
        if (onBox)
            onBox();
        if (answers.empty())
            return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
    void Tell(QWidget *parent, const QString &text, Icon icon) override
    {
        told.append({text, icon, parent});
        if (onBox)
            onBox();
    }

    QStringList questionTexts() const { return textsOf(questions); }
    QStringList toldTexts() const { return textsOf(told); }

private:
    static QStringList textsOf(const QList<Box> &boxes)
    {
        QStringList texts;
        for (const Box &box : boxes)
            texts.append(box.text);
        return texts;
    }
};

} // namespace orbanex
