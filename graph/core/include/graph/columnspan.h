#pragma once

namespace graph {

// The rows one pixel column of a curve lights, from its highest value (top)
// to its lowest (bottom); top <= bottom.
struct ColumnSpan {
    int top;
    int bottom;
};

} // namespace graph
