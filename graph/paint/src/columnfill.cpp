#include "graph/columnfill.h"

#include <QImage>

#include <algorithm>

namespace graph {

namespace {

// One pixel column of an RGB32 picture.
struct PictureColumn {
    uchar *top; // the pixel in row 0
    qsizetype stride;

    void fill(int first, int end, QRgb colour) const
    {
        for (uchar *pixel = top + first * stride; first < end; ++first, pixel += stride)
            *reinterpret_cast<QRgb *>(pixel) = colour;
    }
};

// The rows of one picture column already painted by curves on top, as
// sorted runs that neither overlap nor touch.
class PaintedRuns {
public:
    explicit PaintedRuns(size_t curves) : m_runs(curves) {}

    void clear() { m_count = 0; }

    // Paints rows from..to of `column` in `colour` where nothing is painted
    // yet, and counts them as painted.
    void paintUnder(const PictureColumn &column, int from, int to, QRgb colour)
    {
        int run = 0;
        while (run < m_count && m_runs[size_t(run)].last < from - 1)
            ++run;
        Rows merged{from, to};
        int next = from; // the first row not yet painted or skipped
        int end = run;
        for (; end < m_count && m_runs[size_t(end)].first <= to + 1; ++end) {
            const Rows &painted = m_runs[size_t(end)];
            if (painted.first > next)
                column.fill(next, painted.first, colour);
            next = std::max(next, painted.last + 1);
            merged.first = std::min(merged.first, painted.first);
            merged.last = std::max(merged.last, painted.last);
        }
        if (next <= to)
            column.fill(next, to + 1, colour);
        // The runs run..end-1 become the one merged run.
        const int removed = end - run;
        if (removed == 0) {
            std::move_backward(m_runs.begin() + run, m_runs.begin() + m_count, m_runs.begin() + m_count + 1);
            ++m_count;
        } else if (removed > 1) {
            std::move(m_runs.begin() + end, m_runs.begin() + m_count, m_runs.begin() + run + 1);
            m_count -= removed - 1;
        }
        m_runs[size_t(run)] = merged;
    }

private:
    struct Rows {
        int first;
        int last;
    };
    std::vector<Rows> m_runs; // room for one run per curve
    int m_count = 0;
};

} // namespace

void fillColumns(QImage &image, int left, int columns, const std::vector<ColumnCurve> &curves)
{
    // Column by column, the curves are taken from the one on top down, and each
    // paints only the rows no curve above it has painted. A zoomed-out view
    // whose every curve spans the whole band so costs its pixels, not its
    // pixels times its curves, as a painter would; neighbouring columns share
    // their rows' cache lines.
    if (curves.empty() || columns <= 0)
        return;
    // bits() once: scanLine() on a picture that is not const checks for a shared copy at every call.
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    PaintedRuns painted(curves.size());
    for (int c = 0; c < columns; ++c) {
        const PictureColumn column{bits + (left + c) * qsizetype(sizeof(QRgb)), stride};
        painted.clear();
        for (const ColumnCurve &curve : curves) {
            const ColumnSpan &span = curve.spans[c];
            const int from = std::max(curve.top + span.top, curve.first);
            const int to = std::min(curve.top + span.bottom, curve.last);
            if (from <= to)
                painted.paintUnder(column, from, to, curve.colour);
        }
    }
}

} // namespace graph
