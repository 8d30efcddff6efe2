#pragma once

#include <QString>

class QFontMetrics;

namespace orbanex {

// A value box caption as it is drawn: `line1` at the top, `line2` at the bottom.
struct CaptionLines {
    QString line1;
    QString line2;

    friend bool operator==(const CaptionLines &, const CaptionLines &) = default;
};

// Splits a caption for a line `wrapWidth` pixels wide, measured with `metrics`.
// A caption at most `wrapWidth` wide stays on the first line. A wider one
// breaks at the last space (not its first character) before which the text is
// narrower than `wrapWidth`; the space itself is dropped and the rest goes to
// the second line, unmeasured. Without such a space the whole caption goes to
// the second line.
CaptionLines splitCaption(const QString &caption, int wrapWidth, const QFontMetrics &metrics);

} // namespace orbanex
