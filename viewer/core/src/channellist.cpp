/*
 * Turns a comma-separated list of channel numbers and CSV column names into one flag per channel.
 * The first item that matches neither ends the parse with an error, and the flags reach the result
 * only after the whole list has passed.
 */
#include "logscope_core/channellist.h"

#include "logscope_core/channeltable.h"

#include <QStringList>

namespace logscope {

ChannelListResult parseChannelList(const QString &list)
{
    ChannelListResult result;
    std::array<bool, kChannelCount> chosen{};
    for (const QString &rawItem : list.split(u',')) {
        const QString item = rawItem.trimmed();
        bool isIndex = false;
        const int index = item.toInt(&isIndex);
        int channel = -1;
        if (isIndex && index >= 0 && index < kChannelCount)
            channel = index;
        // Names are tried only for items that are not numbers, so a number out of range goes
        // straight to the error.
        for (int k = 0; k < kChannelCount && channel < 0 && !isIndex; ++k)
            if (item.compare(QLatin1String(channelInfo(k).csvName), Qt::CaseInsensitive) == 0)
                channel = k;
        if (channel < 0) {
            result.error = item.isEmpty() ? QStringLiteral("the channel list has an empty item")
                                          : QStringLiteral("\"%1\" is neither a CSV column name nor a channel index "
                                                           "0 to %2")
                                                .arg(item)
                                                .arg(kChannelCount - 1);
            return result;
        }
        // A channel listed twice, or once by name and once by number, sets the same flag again.
        chosen[size_t(channel)] = true;
    }
    result.chosen = chosen;
    return result;
}

} // namespace logscope
