#pragma once

#include <QtGlobal>

#include <vector>

namespace graph {

// The spacing of the time axis's ticks: the smallest of 1, 2 and 5 × 10^n
// seconds (n ≥ 0) that is at least `minSeconds`, so neighbouring labels never
// overlap and the steps read as round numbers.
qint64 timeTickStep(double minSeconds);

// The multiples of `step` from `from` to `to`, both included.
std::vector<qint64> timeTicks(qint64 from, qint64 to, qint64 step);

} // namespace graph
