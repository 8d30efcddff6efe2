#pragma once

#include <QtGlobal>

#include <array>

namespace logscope {

inline constexpr int kChannelCount = 22;

// One decoded log record: the 22 channel values in channel order, each the
// 16-bit result of the decoding read as signed.
struct LogSample {
    std::array<qint16, kChannelCount> values{};

    qint16 operator[](int channel) const { return values.at(channel); }
};

} // namespace logscope
