/*
 * Turns log samples into legend rows, one for each visible channel, with one value text per sample
 * passed in. The single-sample overload wraps its sample in a one-element list and hands it to the
 * list overload, so both share one formatting path.
 */
#include "logscope_core/legend.h"

#include "logscope_core/linesettings.h"
#include "logscope_core/valuestext.h"

namespace logscope {

std::vector<LegendEntry> legendEntries(const LogSample &sample, const LineSettings &lines, const NumberFormat &format)
{
    return legendEntries(std::vector<const LogSample *>{&sample}, lines, format);
}

std::vector<LegendEntry> legendEntries(const std::vector<const LogSample *> &samples, const LineSettings &lines,
                                       const NumberFormat &format)
{
    std::vector<LegendEntry> entries;
    for (int k = 0; k < kChannelCount; ++k) {
        if (!lines.isVisible(k))
            continue;
        LegendEntry entry{lines.colour(k), QString::fromLatin1(channelInfo(k).label), {}};
        // A null sample still gets an empty text, so values[i] keeps matching samples[i].
        for (const LogSample *sample : samples)
            entry.values.push_back(sample ? QString::fromUtf8(engineeringText(k, (*sample)[k], format)) : QString());
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace logscope
