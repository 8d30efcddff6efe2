#include "logscope_core/valuestext.h"

#include "logscope_core/channeltable.h"
#include "logscope_core/numberformat.h"

namespace {

QByteArray columns(const QByteArray &atFirst, const QByteArray &atSecond, const QByteArray &difference)
{
    return atFirst.rightJustified(kPanelColumnWidth) + atSecond.rightJustified(kPanelColumnWidth)
           + difference.rightJustified(kPanelColumnWidth) + "\r\n";
}

} // namespace

QByteArray panelValueText(int channel, qint32 raw, const NumberFormat &format)
{
    const int divisor = channelInfo(channel).divisor;
    char number[400];
    const char *end = divisor == 1 ? NumberFormat::writeSigned(number, raw)
                                   : format.writeFixed(number, double(float(raw) / float(divisor)), 0);
    return QByteArray(number, end - number);
}

QByteArray clockText(qint64 seconds)
{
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
                           const NumberFormat &format)
{
    QByteArray text = QByteArray(19, ' ') + columns("Cursor 1", "Cursor 2", "Difference");
    text += "Time             = "
            + columns(clockText(firstIndex), clockText(secondIndex), clockText(qint64(secondIndex) - firstIndex));
    for (int k = 0; k < kChannelCount; ++k) {
        const ChannelInfo &channel = channelInfo(k);
        text += channel.panelName;
        text += " = ";
        text += columns(panelValueText(k, first[k], format), panelValueText(k, second[k], format),
                        panelValueText(k, qint32(second[k]) - qint32(first[k]), format));
    }
    return text;
}

QString timeLabelText(qint32 sampleIndex)
{
    const quint32 seconds = quint32(sampleIndex);
    return QString::asprintf("Time = %02u:%02u:%02u", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}
