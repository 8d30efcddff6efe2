#pragma once

#include <QString>

#include <array>

namespace orbanex {

// The values a choice box steps through: up to 20 texts taken from the unit's
// '|'-separated list, and the 1-based number of the one shown.
class ChoiceList {
public:
    static constexpr int kMaxChoices = 20;

    // Splits text at '|' up to its first '^'. Empty choices count; parts
    // beyond the twentieth are ignored. The current choice goes back to 1.
    void SetChoices(const QString &text);

    // Makes the last choice equal to text (letter case counting) the current
    // one; false, and nothing changes, when no choice equals it.
    bool Select(const QString &text);

    // Steps to the next choice, wrapping after the last; false when there is
    // nothing to step through (fewer than two choices).
    bool Next();

    int count() const { return m_count; }
    int index() const { return m_index; }
    // The text of choice number (1-based); empty outside 1..count.
    QString choice(int number) const;
    QString current() const { return choice(m_index); }

private:
    std::array<QString, kMaxChoices> m_choices;
    int m_count = 0;
    int m_index = 1;
};

} // namespace orbanex
