#pragma once

#include <QString>

#include <cstring>

namespace safefile {

// The system's own words for an error number, in the user's language: what every
// message of a failed save or open ends with.
inline QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace safefile
