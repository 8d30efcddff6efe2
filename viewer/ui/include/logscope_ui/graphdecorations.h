#pragma once

#include "logscope_core/logsample.h"

#include <QColor>

class LineSettings;
class NumberFormat;
class QPainter;
class QRect;

inline const QColor kGridColour(48, 48, 48);
inline const QColor kAxisTextColour(160, 160, 160);

// The light vertical grid lines of the time axis, at round steps of seconds
// and far enough apart for their labels, over a graph of `xStep` pixels a
// second scrolled by `scroll` pixels.
void drawTimeGrid(QPainter &painter, const QRect &graph, int xStep, int scroll);
// The time of each grid line, along the graph's bottom edge.
void drawTimeLabels(QPainter &painter, const QRect &graph, int xStep, int scroll);

// A box in the graph's top-right corner listing each visible channel's
// colour, name and value in `sample`.
void drawLegend(QPainter &painter, const QRect &graph, const LogSample &sample, const LineSettings &lines,
                const NumberFormat &format);
