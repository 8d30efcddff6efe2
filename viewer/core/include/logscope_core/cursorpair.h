#pragma once

#include <QtGlobal>

#include <optional>
#include <utility>

namespace logscope {

// A first and last sample index, both included.
using SampleRange = std::pair<qint32, qint32>;

// The graph's cursors: the main one, moved by clicks and the arrow keys, and
// an optional second one, set with Shift, that marks a stretch of the log.
struct CursorPair {
    qint32 main = 1;
    std::optional<qint32> second;

    // The samples between the two cursors, both included, whichever is the
    // earlier; nothing while there is one cursor.
    std::optional<SampleRange> between() const;

    friend bool operator==(const CursorPair &, const CursorPair &) = default;
};

// What Export range writes: the stretch between two cursors, else the samples on screen.
SampleRange exportedRange(const CursorPair &cursors, SampleRange visible);

} // namespace logscope
