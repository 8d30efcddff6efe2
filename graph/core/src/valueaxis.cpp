#include "graph/valueaxis.h"

#include <algorithm>
#include <cmath>

namespace graph {

std::vector<ValueTick> valueTicks(qint32 lowRaw, qint32 highRaw, int divisor, int bandHeight, int minSpacing,
                                  const QString &decimalPoint)
{
    std::vector<ValueTick> ticks;
    if (bandHeight <= 0 || divisor <= 0)
        return ticks;
    // As PlotPoints::plotY: equal bounds count as one raw step apart, and a low
    // bound above the high one runs the axis downwards.
    const double span = highRaw == lowRaw ? 1.0 : double(highRaw) - double(lowRaw);
    const double rowsPerUnit = bandHeight * divisor / std::abs(span);
    const double wanted = std::max(double(minSpacing), 1.0) / rowsPerUnit;
    int exponent = int(std::floor(std::log10(1.0 / divisor)));
    double step = 0;
    int decimals = 0;
    for (;; ++exponent) {
        const double decade = std::pow(10.0, exponent);
        const double found = [&] {
            for (const int factor : {1, 2, 5})
                if (factor * decade >= wanted && factor * decade * divisor >= 1 - 1e-9)
                    return factor * decade;
            return 0.0;
        }();
        if (found > 0) {
            step = found;
            decimals = std::max(-exponent, 0);
            break;
        }
    }
    const double low = std::min(lowRaw, highRaw) / double(divisor);
    const double high = std::max(lowRaw, highRaw) / double(divisor);
    const auto firstIndex = qint64(std::ceil(low / step - 1e-9));
    const auto lastIndex = qint64(std::floor(high / step + 1e-9));
    if (lastIndex - firstIndex < 1 || lastIndex - firstIndex > bandHeight)
        return ticks;
    for (qint64 i = firstIndex; i <= lastIndex; ++i) {
        const double value = double(i) * step;
        const double rows = (value * divisor - lowRaw) * bandHeight / span;
        QString text = QString::number(value == 0 ? 0.0 : value, 'f', decimals);
        text.replace(u'.', decimalPoint);
        ticks.push_back({value, int(std::lround(bandHeight - rows)), text});
    }
    return ticks;
}

} // namespace graph
