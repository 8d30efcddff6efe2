#include "live/NumberReading.h"

#include <charconv>
#include <cmath>
#include <string>

namespace orbanex::live {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSeparator(char c)
{
    return c == '.' || c == ',';
}

// Blanks as the unit writes them: space, tab and the Latin-1 no-break space.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\xA0';
}

} // namespace

std::optional<double> readNumber(QByteArrayView text)
{
    qsizetype at = 0;
    const qsizetype size = text.size();
    while (at < size && isBlank(text[at]))
        ++at;
    std::string number;
    if (at < size && (text[at] == '-' || text[at] == '+')) {
        if (text[at] == '-')
            number += '-';
        ++at;
    }
    bool digits = false;
    bool separator = false;
    for (; at < size; ++at) {
        const char c = text[at];
        if (isDigit(c)) {
            digits = true;
            number += c;
        } else if (isSeparator(c) && !separator) {
            separator = true;
            number += '.';
        } else {
            break;
        }
    }
    if (!digits)
        return std::nullopt;
    // What follows must not read as more of the number: digits after a blank or
    // after a further separator would be a grouping or a second number.
    qsizetype rest = at;
    while (rest < size && isBlank(text[rest]))
        ++rest;
    if (rest < size && isDigit(text[rest]))
        return std::nullopt;
    if (at < size && (isSeparator(text[at]) || text[at] == '\'') && at + 1 < size && isDigit(text[at + 1]))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace orbanex::live
