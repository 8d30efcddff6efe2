#include "window/ChoiceList.h"

namespace orbanex {

void ChoiceList::SetChoices(const QString &text)
{
    for (QString &choice : m_choices)
        choice.clear();
    m_index = 1;
    int filled = 0; // '|' seen so far: the text goes to choice filled + 1
    for (const QChar c : text) {
        if (c == QLatin1Char('^'))
            break;
        if (c == QLatin1Char('|')) {
            // A separator after the twentieth choice ends the list; the
            // twentieth keeps its own text.
            if (filled + 1 >= kMaxChoices)
                break;
            ++filled;
            continue;
        }
        m_choices[std::size_t(filled)].append(c);
    }
    m_count = filled + 1;
}

bool ChoiceList::Select(const QString &text)
{
    int found = 0;
    for (int number = 1; number <= m_count; ++number) {
        if (m_choices[std::size_t(number - 1)] == text)
            found = number;
    }
    if (found == 0)
        return false;
    m_index = found;
    return true;
}

bool ChoiceList::Next()
{
    if (m_count < 2)
        return false;
    m_index = m_index >= m_count ? 1 : m_index + 1;
    return true;
}

QString ChoiceList::choice(int number) const
{
    if (number < 1 || number > m_count)
        return {};
    return m_choices[std::size_t(number - 1)];
}

} // namespace orbanex
