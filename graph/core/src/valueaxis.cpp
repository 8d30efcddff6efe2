#include "graph/valueaxis.h"

#include <algorithm>
#include <cmath>

namespace graph {

namespace {

// Ticks from `low` (bottom) to `high` (top) of a band spanning `span` (high -
// low, negative when the axis runs downwards), at steps no finer than `finest`
// (0: no limit).
std::vector<ValueTick> ticksBetween(double low, double high, double span, double finest, int bandHeight, int minSpacing,
                                    const QString &decimalPoint)
{
    std::vector<ValueTick> ticks;
    const double rowsPerUnit = bandHeight / std::abs(span);
    const double wanted = std::max(double(minSpacing), 1.0) / rowsPerUnit;
    int exponent = int(std::floor(std::log10(finest > 0 ? finest : wanted))) - (finest > 0 ? 0 : 1);
    double step = 0;
    int decimals = 0;
    for (;; ++exponent) {
        const double decade = std::pow(10.0, exponent);
        const double found = [&] {
            for (const int factor : {1, 2, 5})
                if (factor * decade >= wanted && factor * decade >= finest * (1 - 1e-9))
                    return factor * decade;
            return 0.0;
        }();
        if (found > 0) {
            step = found;
            decimals = std::max(-exponent, 0);
            break;
        }
    }
    const double bottom = std::min(low, high);
    const double top = std::max(low, high);
    const auto firstIndex = qint64(std::ceil(bottom / step - 1e-9));
    const auto lastIndex = qint64(std::floor(top / step + 1e-9));
    if (lastIndex - firstIndex < 1 || lastIndex - firstIndex > bandHeight)
        return ticks;
    for (qint64 i = firstIndex; i <= lastIndex; ++i) {
        const double value = double(i) * step;
        const double rows = (value - low) * bandHeight / span;
        QString text = QString::number(value == 0 ? 0.0 : value, 'f', decimals);
        text.replace(u'.', decimalPoint);
        ticks.push_back({value, int(std::lround(bandHeight - rows)), text});
    }
    return ticks;
}

} // namespace

std::vector<ValueTick> valueTicks(qint32 lowRaw, qint32 highRaw, int divisor, int bandHeight, int minSpacing,
                                  const QString &decimalPoint)
{
    if (bandHeight <= 0 || divisor <= 0)
        return {};
    // As the curves' rows: equal bounds count as one raw step apart, and a low
    // bound above the high one runs the axis downwards.
    const double span = (highRaw == lowRaw ? 1.0 : double(highRaw) - double(lowRaw)) / divisor;
    return ticksBetween(lowRaw / double(divisor), highRaw / double(divisor), span, 1.0 / divisor, bandHeight,
                        minSpacing, decimalPoint);
}

std::vector<ValueTick> valueTicks(double low, double high, int bandHeight, int minSpacing, const QString &decimalPoint)
{
    const double span = high - low;
    if (bandHeight <= 0 || !std::isfinite(span) || span == 0)
        return {};
    return ticksBetween(low, high, span, 0, bandHeight, minSpacing, decimalPoint);
}

} // namespace graph
