#pragma once

#include "logscope_core/channeltable.h"

#include <QString>

#include <vector>

namespace logscope {

class LineSettings;
class NumberFormat;

struct LegendEntry {
    Rgb colour;
    QString name;                // the channel's label in the Line options
    std::vector<QString> values; // one per log, as the values panel writes it; empty where a log has no sample
};

// The legend over the graph: each visible channel, in channel order, with its
// value in `sample`.
std::vector<LegendEntry> legendEntries(const LogSample &sample, const LineSettings &lines, const NumberFormat &format);
// The same for several logs side by side: one value per log, in log order;
// a log without a sample there (nullptr) gets an empty value.
std::vector<LegendEntry> legendEntries(const std::vector<const LogSample *> &samples, const LineSettings &lines,
                                       const NumberFormat &format);

} // namespace logscope
