#include "link/SystemError.h"

#include <cstring>

namespace orbanex {

SystemError SystemError::fromCode(int code)
{
    char buffer[256] = {};
    // GNU strerror_r may return a static string instead of filling the buffer.
    const char *text = strerror_r(code, buffer, sizeof buffer);
    return {code, QString::fromLocal8Bit(text ? text : buffer)};
}

} // namespace orbanex
