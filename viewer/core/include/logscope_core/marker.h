#pragma once

#include <QString>

namespace logscope {

// A moment of the time axis marked by the user, with a short note.
struct Marker {
    qint64 position = 0; // on the shared time axis
    QString note;

    friend bool operator==(const Marker &, const Marker &) = default;
};

// The longest note a marker keeps; it labels a line in the graph.
inline constexpr int kMaxMarkerNote = 200;

} // namespace logscope
