#pragma once

#include <QRect>
#include <QString>

#include <vector>

namespace orbanex {

// A label's text and where the page shows it.
struct PlacedCaption {
    QRect rect;
    QString text;
};

// The caption a page control is read with, found the way a reader pairs a field with
// its label: the nearest caption wholly left of the control on its row, else the
// nearest one wholly above it, over its columns and at most kAboveReach pixels away
// (of two as near, the one further left). Captions without text are passed over.
// Empty when there is none.
class NearestCaption {
public:
    static constexpr int kAboveReach = 24;

    static QString before(const QRect &control, const std::vector<PlacedCaption> &captions);
};

} // namespace orbanex
