#pragma once

#include <QString>

#include <vector>

namespace graph {

struct ValueTick {
    double value; // engineering units
    int y;        // row in the band: bandHeight at lowRaw, 0 at highRaw
    QString text;
};

// The ticks of a channel's value axis over a band `bandHeight` rows high that
// spans the raw bounds lowRaw (bottom) to highRaw (top): round engineering
// values (1, 2 or 5 × 10^n, not finer than one raw step) at least `minSpacing`
// rows apart, each labelled with as many decimals as the step needs and
// `decimalPoint` as the separator. None when the band is too low for two ticks.
std::vector<ValueTick> valueTicks(qint32 lowRaw, qint32 highRaw, int divisor, int bandHeight, int minSpacing,
                                  const QString &decimalPoint);

// The same for a curve whose values are not raw steps: the band spans `low`
// (bottom) to `high` (top), and ticks may be as fine as the band allows.
// None when the range is empty or not finite.
std::vector<ValueTick> valueTicks(double low, double high, int bandHeight, int minSpacing, const QString &decimalPoint);

} // namespace graph
