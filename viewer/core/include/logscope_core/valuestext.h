#pragma once

#include "logscope_core/logsample.h"

#include <QByteArray>
#include <QString>

class NumberFormat;

// The values panel's text for one sample: 22 lines "<16-character name> = <value>\r\n".
// Channels with divisor 1 show the raw value; the others the quotient rounded
// to single precision with six decimals.
QByteArray valuesPanelText(const LogSample &sample, const NumberFormat &format);

// "Time = hh:mm:ss" for a sample index; the hours grow past two digits.
QString timeLabelText(qint32 sampleIndex);
