#pragma once

#include "logscope_core/logsample.h"

#include <QString>

#include <array>
#include <optional>

namespace logscope {

struct ChannelListResult {
    std::optional<std::array<bool, kChannelCount>> chosen; // set when every item named a channel
    QString error;                                         // the item that names none, and why
};

// Reads a list of channels separated by commas: each item a CSV column name
// (letter case ignored, blanks around it too) or a channel index 0..21.
// An empty list or item chooses nothing and is refused.
ChannelListResult parseChannelList(const QString &list);

} // namespace logscope
