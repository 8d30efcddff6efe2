#include "widgets/labeltext.h"

namespace orbanex {

QList<LabelLine> layoutLabelText(const QString &windowText)
{
    const QString text = windowText.left(LabelTextLimit);
    QList<LabelLine> lines(1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            lines.append(LabelLine{});
            continue;
        }
        LabelLine &line = lines.last();
        if (c == u'&') {
            if (i + 1 >= text.size())
                break;
            const QChar next = text.at(++i);
            if (next != u'&' && next != u'\r' && next != u'\n')
                line.underlined.append(line.text.size());
            if (next == u'\r' || next == u'\n') {
                --i;
                continue;
            }
            line.text.append(next);
            continue;
        }
        line.text.append(c);
    }
    return lines;
}

} // namespace orbanex
