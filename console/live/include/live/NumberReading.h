#pragma once

#include <QByteArrayView>

#include <optional>

namespace orbanex::live {

// The number a value box's text starts with, as the unit writes it: leading
// blanks, an optional sign, digits with at most one decimal point or comma
// ("1,02" is 1.02), then the end or a unit ("850 rpm", "12.5%"). Nothing for a
// text that does not start with a number ("OK", "--", "rpm 850"), for one whose
// digits go on after a space or a second separator ("1 234", "1.234,5", which
// could be read more than one way), and for a number too large for a double.
std::optional<double> readNumber(QByteArrayView text);

} // namespace orbanex::live
