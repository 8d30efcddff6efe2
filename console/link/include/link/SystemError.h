#pragma once

#include <QString>

namespace orbanex {

// A failure the system reported: its error number (an errno value) and its message for
// that number in the user's locale. Code decides on the number; the text is for people.
struct SystemError {
    int code = 0; // 0: no failure
    QString text;

    // The error for errno value `code`, with the system's message for it.
    static SystemError fromCode(int code);
};

} // namespace orbanex
