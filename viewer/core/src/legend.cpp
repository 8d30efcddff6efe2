#include "logscope_core/legend.h"

#include "logscope_core/linesettings.h"
#include "logscope_core/valuestext.h"

namespace logscope {

std::vector<LegendEntry> legendEntries(const LogSample &sample, const LineSettings &lines, const NumberFormat &format)
{
    std::vector<LegendEntry> entries;
    for (int k = 0; k < kChannelCount; ++k) {
        if (lines.isVisible(k))
            entries.push_back({lines.colour(k), QString::fromLatin1(channelInfo(k).label),
                               QString::fromUtf8(engineeringText(k, sample[k], format))});
    }
    return entries;
}

} // namespace logscope
