/*
 * Writes the plain-text tables and labels that show sample values at one or two cursors or in
 * several labelled columns. Table rows start with a name and " = "; small helpers format the
 * single values, and appendColumns pads them and ends the line. The columns line up only while the
 * name part is 19 characters wide, because the heading rows indent by that much. Sample indices
 * are read as seconds, one sample per second.
 */
#include "logscope_core/valuestext.h"

#include "logscope_core/channeltable.h"
#include "logscope_core/derivedchannel.h"
#include "logscope_core/numberformat.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace logscope {

namespace {

// Appends the fields right-justified in their columns, and the line's end. A field wider
// than its column keeps all its characters.
template <typename Fields>
void appendColumns(QByteArray &text, const Fields &fields)
{
    for (const QByteArrayView field : fields) {
        if (field.size() < kPanelColumnWidth)
            text.append(kPanelColumnWidth - field.size(), ' ');
        text.append(field);
    }
    text.append("\r\n");
}

// The template cannot deduce its type from a braced list, so this overload takes it. The explicit
// template argument matters: a plain call would pick this overload again and recurse without end.
void appendColumns(QByteArray &text, std::initializer_list<QByteArrayView> fields)
{
    appendColumns<std::initializer_list<QByteArrayView>>(text, fields);
}

} // namespace

QByteArray panelValueText(int channel, qint32 raw, const NumberFormat &format)
{
    const int divisor = channelInfo(channel).divisor;
    char number[400];
    // Divides in single precision before widening to double, so the digits are those of the
    // nearest float; dividing as double could print a different text.
    const char *end = divisor == 1 ? NumberFormat::writeSigned(number, raw)
                                   : format.writeFixed(number, double(float(raw) / float(divisor)), 0);
    return QByteArray(number, end - number);
}

QByteArray engineeringText(int channel, qint32 raw, const NumberFormat &format)
{
    char number[40];
    const char *end = format.writeResolution(number, raw, channelInfo(channel).divisor);
    return QByteArray(number, end - number);
}

QByteArray panelMeanText(int channel, double rawMean, const NumberFormat &format)
{
    // One decimal more than the divisor has zeros: a divisor of 1 gives 1, 10 gives 2 and 100
    // gives 3.
    int decimals = 1;
    for (int rest = channelInfo(channel).divisor; rest >= 10; rest /= 10)
        ++decimals;
    char number[400];
    const char *end = format.writeDecimals(number, rawMean / channelInfo(channel).divisor, decimals);
    return QByteArray(number, end - number);
}

QByteArray clockText(qint64 seconds)
{
    // The sign is split off so that it stands once, in front: -75 gives "-00:01:15". Hours do not
    // wrap at a day, so 90061 gives "25:01:01".
    const quint64 magnitude = quint64(seconds < 0 ? -seconds : seconds);
    return QByteArray(seconds < 0 ? "-" : "")
           + QString::asprintf("%02llu:%02llu:%02llu", magnitude / 3600, magnitude % 3600 / 60, magnitude % 60)
                 .toLatin1();
}

QByteArray valuesPanelText(const LogSample &sample, const NumberFormat &format)
{
    QByteArray text;
    for (int k = 0; k < kChannelCount; ++k) {
        const ChannelInfo &channel = channelInfo(k);
        text += channel.panelName;
        text += " = ";
        text += panelValueText(k, sample[k], format);
        text += "\r\n";
    }
    return text;
}

QByteArray valuesPanelText(qint32 firstIndex, const LogSample &first, qint32 secondIndex, const LogSample &second,
                           const std::optional<RangeStatistics> &between, const NumberFormat &format)
{
    QByteArray text;
    // Room for a heading row, a time row and one row per channel, with 19 characters of name, six
    // columns and the line end. This only avoids regrowth; wider fields still fit.
    text.reserve((kChannelCount + 2) * (19 + 6 * kPanelColumnWidth + 2));
    text.append(19, ' ');
    appendColumns(text, {"Cursor 1", "Cursor 2", "Difference", "Minimum", "Maximum", "Mean"});
    text += "Time             = ";
    // The index is widened before subtracting, so indices far apart cannot overflow. The
    // difference is second minus first and turns negative when cursor 2 lies earlier. The
    // temporary texts live until the call returns, so the views on them stay valid.
    appendColumns(text, {clockText(firstIndex), clockText(secondIndex), clockText(qint64(secondIndex) - firstIndex)});
    for (int k = 0; k < kChannelCount; ++k) {
        const ChannelInfo &channel = channelInfo(k);
        text += channel.panelName;
        text += " = ";
        const QByteArray atFirst = engineeringText(k, first[k], format);
        const QByteArray atSecond = engineeringText(k, second[k], format);
        const QByteArray difference = engineeringText(k, qint32(second[k]) - qint32(first[k]), format);
        // Without range statistics the row ends after the difference, and the last three headings
        // have no values below them.
        if (between) {
            const ChannelStatistics &stats = between->channels[size_t(k)];
            appendColumns(text, {atFirst, atSecond, difference, engineeringText(k, stats.minimum, format),
                                 engineeringText(k, stats.maximum, format), panelMeanText(k, stats.mean, format)});
        } else {
            appendColumns(text, {atFirst, atSecond, difference});
        }
    }
    return text;
}

QByteArray derivedPanelText(const DerivedChannels &derived, qint32 firstIndex, std::optional<qint32> secondIndex,
                            const NumberFormat &format)
{
    QByteArray text;
    for (int d = 0; d < derived.size(); ++d) {
        const DerivedChannel &channel = derived.at(d);
        const std::vector<float> &values = channel.values;
        // NaN stands for an index outside the channel's values; the difference between the cursors
        // then becomes NaN too.
        auto valueAt = [&](qint32 index) {
            return index >= 0 && size_t(index) < values.size() ? double(values[size_t(index)]) : std::nan("");
        };
        auto written = [&](double value) { return derivedValueText(value, QString(), format.decimalPoint()).toUtf8(); };
        text += channel.definition.name.leftJustified(16).toUtf8();
        text += " = ";
        if (!secondIndex) {
            text += derivedValueText(valueAt(firstIndex), channel.definition.unit, format.decimalPoint()).toUtf8();
            text += "\r\n";
            continue;
        }
        const double first = valueAt(firstIndex);
        const double second = valueAt(*secondIndex);
        // The range is half open and takes in both cursors in either order: 7 and 3 with ten
        // values give from 3 and to 8, five values. Clamping to the size leaves an empty range
        // when both cursors lie past the end. The + 1 is done in 64 bits so that the largest index
        // cannot overflow.
        const auto from = size_t(std::clamp<qint64>(std::min(firstIndex, *secondIndex), 0, qint64(values.size())));
        const auto to =
            size_t(std::clamp<qint64>(qint64(std::max(firstIndex, *secondIndex)) + 1, 0, qint64(values.size())));
        double low = std::nan("");
        double high = std::nan("");
        double sum = 0;
        qint64 counted = 0;
        for (size_t i = from; i < to; ++i) {
            const double value = values[i];
            if (!hasValue(value))
                continue;
            // The first counted value has to replace the NaN start: std::min and std::max return a
            // NaN first argument unchanged, since comparisons with it are false.
            low = counted == 0 ? value : std::min(low, value);
            high = counted == 0 ? value : std::max(high, value);
            sum += value;
            ++counted;
        }
        appendColumns(text, {written(first), written(second), written(second - first), written(low), written(high),
                             written(counted > 0 ? sum / double(counted) : std::nan(""))});
    }
    return text;
}

// Labels and samples run in parallel: the same position in both belongs to the same column. A null
// sample becomes an empty field, which appendColumns pads to a blank column so that later ones
// stay in place.
QByteArray valuesPanelText(const std::vector<QString> &labels, const std::vector<const LogSample *> &samples,
                           const NumberFormat &format)
{
    QByteArray text;
    text.append(19, ' ');
    std::vector<QByteArray> fields;
    fields.reserve(labels.size());
    for (const QString &label : labels)
        fields.push_back(label.left(kPanelColumnWidth - 1).toUtf8());
    appendColumns(text, fields);
    for (int k = 0; k < kChannelCount; ++k) {
        text += channelInfo(k).panelName;
        text += " = ";
        fields.clear();
        for (const LogSample *sample : samples)
            fields.push_back(sample ? engineeringText(k, (*sample)[k], format) : QByteArray());
        appendColumns(text, fields);
    }
    return text;
}

// Expects an index of zero or more, because the unsigned conversion has no sign to show: 3661
// gives "Time = 01:01:01".
QString timeLabelText(qint32 sampleIndex)
{
    const quint32 seconds = quint32(sampleIndex);
    return QString::asprintf("Time = %02u:%02u:%02u", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

} // namespace logscope
