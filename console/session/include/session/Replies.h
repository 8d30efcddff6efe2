#pragma once

#include <QByteArray>

#include <variant>

namespace orbanex {

// What the console answers the unit with besides its status bytes.

// The selected line of a list box: its 1-based number, 0 when none, and its text.
struct ListSelection {
    int line = 0;
    QByteArray text;
};

// What the answer to the open request carries besides its state, by the kind of
// window that took it: the chosen line of the list window (1-based, 0 none), the text
// typed in the text window, or the file chosen for the unit to fetch.
struct ChosenLine {
    int number = 0;
};
struct TypedText {
    QByteArray text;
};
struct FileForUnit {
    QByteArray contents;
    QByteArray name;
};
using RequestReply = std::variant<std::monostate, ChosenLine, TypedText, FileForUnit>;

} // namespace orbanex
