#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

namespace graph {

// The spacing of the time axis's ticks in seconds: the smallest round clock
// unit (1, 2, 5, 10, 15 or 30 s; 1, 2, 5, 10, 15 or 30 min; 1, 2, 3, 6 or 12 h;
// 1, 2 or 5 × 10^n days) that is at least `minSeconds`, so neighbouring labels
// never overlap and the ticks fall on times a clock shows.
qint64 timeTickStep(double minSeconds);

// The multiples of `step` from `from` to `to`, both included.
std::vector<qint64> timeTicks(qint64 from, qint64 to, qint64 step);

// The label of the tick at `seconds` on an axis whose ticks are `step` apart:
// "01:02:03" below a day; from a day on the days before the clock, "2 d 03:00",
// with the seconds only where the step needs them ("2 d 03:00:30").
QString timeLabel(qint64 seconds, qint64 step);

} // namespace graph
