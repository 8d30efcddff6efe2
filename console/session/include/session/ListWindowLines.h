#pragma once

#include "session/DeviceEvents.h"

namespace orbanex {

// The list window keeps the newest lines the unit sent, at most this many; older ones
// are dropped and only counted. A unit that keeps appending can then neither fill the
// memory nor slow the window down.
inline constexpr qsizetype kListWindowLines = 100000;

// Appends `more` (lines for the list window) to `into` and drops the oldest lines
// beyond kListWindowLines, counting them in `into.droppedBefore`.
void appendListWindowLines(ListContent &into, const ListContent &more);

} // namespace orbanex
