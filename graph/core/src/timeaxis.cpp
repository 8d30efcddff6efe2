/*
 * Chooses tick spacing for a time axis, lists the ticks in a range and writes their labels, all in
 * whole seconds. The functions share no state: the step chosen by the first is meant to be passed
 * to the other two, where it sets the tick positions and decides whether labels past a day show
 * seconds.
 */
#include "graph/timeaxis.h"

#include <limits>

namespace graph {

namespace {

constexpr qint64 kMinute = 60;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;

// Must stay in rising order, since the search returns the first step that is large enough.
constexpr qint64 kClockSteps[] = {1,       2,           5,           10,           15,           30,
                                  kMinute, 2 * kMinute, 5 * kMinute, 10 * kMinute, 15 * kMinute, 30 * kMinute,
                                  kHour,   2 * kHour,   3 * kHour,   6 * kHour,    12 * kHour};

} // namespace

qint64 timeTickStep(double minSeconds)
{
    for (const qint64 step : kClockSteps) {
        if (double(step) >= minSeconds)
            return step;
    }
    // Stops the growth before a product can overflow: a request of 1e30 ends at 86400 × 10^13
    // seconds, as does NaN, which no comparison satisfies.
    constexpr qint64 kLargest = std::numeric_limits<qint64>::max() / 10;
    for (qint64 days = kDay;; days *= 10) {
        for (const qint64 factor : {1, 2, 5}) {
            if (double(factor * days) >= minSeconds || days > kLargest / 5)
                return factor * days;
        }
    }
}

std::vector<qint64> timeTicks(qint64 from, qint64 to, qint64 step)
{
    std::vector<qint64> ticks;
    if (step <= 0)
        return ticks;
    // The first multiple at or after `from`, rounding toward +infinity for negative values too.
    qint64 tick = from / step * step;
    if (tick < from)
        tick += step;
    for (; tick <= to; tick += step)
        ticks.push_back(tick);
    return ticks;
}

QString timeLabel(qint64 seconds, qint64 step)
{
    const QString sign = seconds < 0 ? QStringLiteral("-") : QString();
    // Negating after the unsigned conversion keeps the lowest qint64 from overflowing.
    const quint64 magnitude = seconds < 0 ? 0 - quint64(seconds) : quint64(seconds);
    const quint64 clock = magnitude % kDay;
    const QString hoursMinutes = QStringLiteral("%1:%2")
                                     .arg(clock / kHour, 2, 10, QLatin1Char('0'))
                                     .arg(clock % kHour / kMinute, 2, 10, QLatin1Char('0'));
    const QString secondsText = QStringLiteral(":%1").arg(clock % kMinute, 2, 10, QLatin1Char('0'));
    if (magnitude < quint64(kDay))
        return sign + hoursMinutes + secondsText;
    // A time off the minute keeps its seconds even when the step is whole minutes, so the label
    // never hides part of the time.
    const bool withSeconds = step % kMinute != 0 || clock % kMinute != 0;
    return sign + QStringLiteral("%1 d ").arg(magnitude / kDay) + hoursMinutes
           + (withSeconds ? secondsText : QString());
}

} // namespace graph
