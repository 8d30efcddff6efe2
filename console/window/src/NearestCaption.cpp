/*
 * Picks the caption that best labels a control. Each caption with visible text becomes a Distance,
 * or is dropped when it lies neither left of the control on its row nor close enough above it. The
 * running best is replaced only by a strictly nearer one, so on a full tie the caption earlier in
 * the vector wins.
 */
#include "window/NearestCaption.h"

#include <optional>

namespace orbanex {

namespace {

// Edges that only touch do not overlap: tops 0 and 10 with heights of 10 give 10 < 10, which is
// false.
bool rowsOverlap(const QRect &a, const QRect &b)
{
    return a.top() < b.top() + b.height() && b.top() < a.top() + a.height();
}

bool columnsOverlap(const QRect &a, const QRect &b)
{
    return a.left() < b.left() + b.width() && b.left() < a.left() + a.width();
}

// How far the caption lies before the control, left on its row (first) or above it.
struct Distance {
    bool onRow = false;
    int gap = 0;
    int left = 0;

    // Being on the row outranks any gap: a caption 80 to the left beats one 2 above. The smaller
    // left breaks equal gaps.
    bool nearerThan(const Distance &other) const
    {
        if (onRow != other.onRow)
            return onRow;
        if (gap != other.gap)
            return gap < other.gap;
        return left < other.left;
    }
};

std::optional<Distance> distanceBefore(const QRect &control, const QRect &caption)
{
    // Right and bottom are exclusive here, unlike QRect::right() and bottom(), so a caption
    // touching the control has gap 0.
    const int captionRight = caption.left() + caption.width();
    const int captionBottom = caption.top() + caption.height();
    if (rowsOverlap(control, caption) && captionRight <= control.left())
        return Distance{true, control.left() - captionRight, caption.left()};
    if (columnsOverlap(control, caption) && captionBottom <= control.top()
        && control.top() - captionBottom <= NearestCaption::kAboveReach)
        return Distance{false, control.top() - captionBottom, caption.left()};
    return std::nullopt;
}

} // namespace

QString NearestCaption::before(const QRect &control, const std::vector<PlacedCaption> &captions)
{
    const PlacedCaption *best = nullptr;
    Distance bestDistance;
    for (const PlacedCaption &caption : captions) {
        if (caption.text.trimmed().isEmpty())
            continue;
        const std::optional<Distance> distance = distanceBefore(control, caption.rect);
        if (distance && (!best || distance->nearerThan(bestDistance))) {
            best = &caption;
            bestDistance = *distance;
        }
    }
    return best ? best->text : QString();
}

} // namespace orbanex
