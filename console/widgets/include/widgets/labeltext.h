#pragma once

#include <QStringList>

namespace orbanex {

// How a label shows its text: at most the first 198 characters, a new line at
// every line break (CR LF, CR or LF). Every other character shows as written, "&"
// included: the unit's texts carry no keyboard mnemonics.

inline constexpr qsizetype LabelTextLimit = 198;

QStringList layoutLabelText(const QString &windowText);

} // namespace orbanex
