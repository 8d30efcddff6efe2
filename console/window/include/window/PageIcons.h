#pragma once

#include <QIcon>

#include <cstdint>

namespace orbanex {

// The console's own pictures for the unit's 13 icon types (icon resources 152 to
// 164), drawn in the console's colours on a transparent square, at whatever size
// and device pixel ratio they are shown.
namespace PageIcons {

inline constexpr std::uint32_t FirstResource = 152;
inline constexpr std::uint32_t LastResource = 164;

// The icon for an icon resource; a null icon for any other number.
QIcon icon(std::uint32_t iconResource);

} // namespace PageIcons

} // namespace orbanex
