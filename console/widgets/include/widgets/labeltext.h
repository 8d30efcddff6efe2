#pragma once

#include <QList>
#include <QString>

namespace orbanex {

// How a label shows its text: at most the first 198 characters, a new line at
// every line break (CR LF, CR or LF), and prefix handling: "&x" shows x
// underlined, "&&" shows one "&", a lone "&" at the end shows nothing.
struct LabelLine {
    QString text;
    QList<qsizetype> underlined; // indexes into text of the underlined characters

    friend bool operator==(const LabelLine &, const LabelLine &) = default;
};

inline constexpr qsizetype LabelTextLimit = 198;

QList<LabelLine> layoutLabelText(const QString &windowText);

} // namespace orbanex
