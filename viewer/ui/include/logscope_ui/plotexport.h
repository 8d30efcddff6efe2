#pragma once

#include "logscope_ui/graphpainter.h"

#include <QSize>
#include <QString>
#include <QStringView>

#include <optional>
#include <span>

namespace logscope {

class CLogscopeDoc;
struct DerivedDefinition;
class LineSettings;
class NumberFormat;

enum class PlotFormat { Png, Svg };

inline constexpr QSize kDefaultPlotSize(1600, 900);

// The picture format a file name asks for by its suffix (.png or .svg, any
// case); nothing for any other name.
std::optional<PlotFormat> plotFormatOf(const QString &path);

// "WxH" with both sides 16 to 10000 pixels; nothing for anything else.
std::optional<QSize> parsePlotSize(QStringView text);

// `frame` changed to show the whole log on a picture `width` pixels wide.
GraphFrame wholeLogFrame(GraphFrame frame, qint32 sampleCount, int width);

// Draws `frame` on a picture of `size` and saves it as the file `path`, in
// the format its suffix names; an existing file is replaced only by the
// complete new one. Returns the failure, naming the file and the cause, or
// an empty text when the file was written.
QString writePlot(const QString &path, QSize size, const CLogscopeDoc &doc, const LineSettings &lines,
                  const NumberFormat &format, const GraphFrame &frame);

// Reads the log file and saves a plot of all of it, with the channels and
// ranges shown at start, the `derived` channels, and no cursor, for use
// without a window. Needs a QGuiApplication. Returns the failure or an empty
// text; a log without a whole record is refused and nothing is written.
QString plotLogFile(const QString &logPath, const QString &plotPath, QSize size,
                    std::span<const DerivedDefinition> derived = {});

} // namespace logscope
