/*
 * Chooses the samples to export: those between the two cursors, whichever comes first, or the
 * visible range if there is no second cursor.
 */
#include "logscope_core/cursorpair.h"

#include <algorithm>

namespace logscope {

std::optional<SampleRange> CursorPair::between() const
{
    if (!second)
        return std::nullopt;
    return SampleRange{std::min(main, *second), std::max(main, *second)};
}

SampleRange exportedRange(const CursorPair &cursors, SampleRange visible)
{
    return cursors.between().value_or(visible);
}

} // namespace logscope
