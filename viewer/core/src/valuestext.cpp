#include "logscope_core/valuestext.h"

#include "logscope_core/channeltable.h"
#include "logscope_core/numberformat.h"

QByteArray valuesPanelText(const LogSample &sample, const NumberFormat &format)
{
    QByteArray text;
    char number[400];
    for (int k = 0; k < kChannelCount; ++k) {
        const ChannelInfo &channel = channelInfo(k);
        const char *end = channel.divisor == 1
                              ? NumberFormat::writeSigned(number, sample[k])
                              : format.writeFixed(number, double(float(sample[k]) / float(channel.divisor)), 0);
        text += channel.panelName;
        text += " = ";
        text.append(number, end - number);
        text += "\r\n";
    }
    return text;
}

QString timeLabelText(qint32 sampleIndex)
{
    const quint32 seconds = quint32(sampleIndex);
    return QString::asprintf("Time = %02u:%02u:%02u", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}
