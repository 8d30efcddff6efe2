#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

namespace orbanex {

// Keeps what the user types within the characters the unit shows (one byte each,
// Latin-1): typographic dashes, quotes, ellipses and spaces become their plain forms,
// and any other character outside the set is refused, so nothing reaches the unit
// changed behind the user's back. refused() names the characters turned away.
class UnitTextValidator : public QValidator {
    Q_OBJECT

public:
    explicit UnitTextValidator(QObject *parent = nullptr);

    // Gives the field a validator whose refusals show as a tip under the field.
    static void attachTo(QLineEdit &field);
    // What the tip says when `characters` were refused.
    static QString refusalText(const QString &characters);

    // The text with the plain forms put in; the characters that have none are left as they are.
    static QString plainForms(const QString &text);
    // The characters of `text` outside the unit's set, each once, in order.
    static QString outsideSet(const QString &text);

    State validate(QString &input, int &pos) const override;

signals:
    // A text was turned away for these characters.
    void refused(const QString &characters) const;
};

} // namespace orbanex
