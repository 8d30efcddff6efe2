#pragma once

#include "logscope_core/channeltable.h"

#include <QString>

#include <vector>

namespace logscope {

class LineSettings;
class NumberFormat;

struct LegendEntry {
    Rgb colour;
    QString name;  // the channel's label in the Line options
    QString value; // as the values panel writes it
};

// The legend over the graph: each visible channel, in channel order, with its
// value in `sample`.
std::vector<LegendEntry> legendEntries(const LogSample &sample, const LineSettings &lines, const NumberFormat &format);

} // namespace logscope
