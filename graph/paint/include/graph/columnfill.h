#pragma once

#include "graph/columnspan.h"

#include <QRgb>

#include <vector>

class QImage;

namespace graph {

// One curve's pixel columns, for fillColumns.
struct ColumnCurve {
    const ColumnSpan *spans; // one per column, rows counted from `top`
    QRgb colour;
    int top;   // the picture row of the spans' row 0
    int first; // the picture rows the curve may light, first to last
    int last;
};

// Fills `columns` pixel columns of an RGB32 picture, from column `left` on,
// with the curves' spans; `curves` lists the curve drawn on top first. Each
// pixel is written once however many curves cover it.
void fillColumns(QImage &image, int left, int columns, const std::vector<ColumnCurve> &curves);

} // namespace graph
