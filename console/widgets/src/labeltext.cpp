/*
 * Cuts the text at LabelTextLimit UTF-16 units and splits it at CR, LF or CR LF, so "a\r\nb" gives
 * two lines and empty text one empty line.
 */
#include "widgets/labeltext.h"

namespace orbanex {

QStringList layoutLabelText(const QString &windowText)
{
    const QString text = windowText.left(LabelTextLimit);
    QStringList lines(1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            lines.append(QString());
            continue;
        }
        lines.last().append(c);
    }
    return lines;
}

} // namespace orbanex
