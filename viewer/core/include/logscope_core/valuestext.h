#pragma once

#include "logscope_core/logsample.h"
#include "logscope_core/rangestatistics.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace logscope {

class DerivedChannels;
class NumberFormat;

// The values panel's text for one sample: 22 lines "<16-character name> = <value>\r\n".
// Channels with divisor 1 show the raw value; the others the quotient rounded
// to single precision with six decimals.
QByteArray valuesPanelText(const LogSample &sample, const NumberFormat &format);

// The values panel's text for two cursors: a heading line, a time line and
// the 22 channel lines, each with the value at the first cursor, at the
// second, the second minus the first, and the minimum, maximum and mean of
// the samples between the cursors (`between`; those columns stay empty
// without it), right-aligned in columns of kPanelColumnWidth. The values are
// written to the channel's resolution (engineeringText()); a difference
// is taken of the signed raw values in 32 bits, so neither a value that
// wrapped when it was decoded (a temperature below 0 °C) nor a difference
// beyond 16 bits comes out wrong. The time line's difference is the time
// between the cursors.
QByteArray valuesPanelText(qint32 firstIndex, const LogSample &first, qint32 secondIndex, const LogSample &second,
                           const std::optional<RangeStatistics> &between, const NumberFormat &format);

// The lines the derived channels add to the values panel, in definition
// order: each name padded to 16 characters, " = ", then with one cursor the
// value and unit, with two the columns of the two-cursor text (the statistics
// over the samples that have a value). "no value" where the expression has none.
QByteArray derivedPanelText(const DerivedChannels &derived, qint32 firstIndex, std::optional<qint32> secondIndex,
                            const NumberFormat &format);

inline constexpr int kPanelColumnWidth = 14;

// The values panel's text for several logs at one cursor: a line of the logs'
// labels (cut to fit their columns), then the 22 channel lines with one value
// column per log, right-aligned in columns of kPanelColumnWidth; a log
// without a sample at the cursor (nullptr) leaves its column empty.
QByteArray valuesPanelText(const std::vector<QString> &labels, const std::vector<const LogSample *> &samples,
                           const NumberFormat &format);

// One channel's value as the one-cursor panel writes it.
QByteArray panelValueText(int channel, qint32 raw, const NumberFormat &format);
// One channel's value in engineering units to its resolution, as the legend,
// the readout and the two-cursor panel show it: as many decimals as the
// divisor has zeros.
QByteArray engineeringText(int channel, qint32 raw, const NumberFormat &format);
// A mean of raw values in engineering units, one decimal finer than the
// channel's resolution.
QByteArray panelMeanText(int channel, double rawMean, const NumberFormat &format);

// "hh:mm:ss" for a span of seconds, with a minus sign before a negative one.
QByteArray clockText(qint64 seconds);

// "Time = hh:mm:ss" for a sample index; the hours grow past two digits.
QString timeLabelText(qint32 sampleIndex);

} // namespace logscope
