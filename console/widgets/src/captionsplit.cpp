/*
 * Splits a caption too wide for one line at its last space that leaves a fitting top line.
 */
#include "widgets/captionsplit.h"

#include <QFontMetrics>

namespace orbanex {

CaptionLines splitCaption(const QString &caption, int wrapWidth, const QFontMetrics &metrics)
{
    if (metrics.horizontalAdvance(caption) <= wrapWidth)
        return {caption, {}};
    // Stopping at 1 keeps a leading space from giving an empty top line.
    for (qsizetype b = caption.size() - 1; b >= 1; --b) {
        if (caption.at(b) == QLatin1Char(' ') && metrics.horizontalAdvance(caption.left(b)) < wrapWidth)
            return {caption.left(b), caption.mid(b + 1)};
    }
    return {{}, caption};
}

} // namespace orbanex
