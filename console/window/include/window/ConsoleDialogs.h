#pragma once

#include <QString>

class QWidget;

namespace orbanex {

// The console window's standard message boxes, behind an interface so a test
// can answer them. Every box is titled with the program's name.
class ConsoleDialogs {
public:
    enum class Icon { None, Information };
    // The answer Enter gives while the user has not moved the focus.
    enum class Default { Yes, No };

    virtual ~ConsoleDialogs() = default;

    // A box with Yes and No; true for Yes.
    virtual bool AskYesNo(QWidget *parent, const QString &text, Icon icon, Default defaultAnswer) = 0;
    // A box with OK.
    virtual void Tell(QWidget *parent, const QString &text, Icon icon) = 0;
};

// The platform's message boxes.
class MessageBoxDialogs : public ConsoleDialogs {
public:
    bool AskYesNo(QWidget *parent, const QString &text, Icon icon, Default defaultAnswer) override;
    void Tell(QWidget *parent, const QString &text, Icon icon) override;
};

} // namespace orbanex
