#pragma once

#include "logscope_core/derivedchannel.h"
#include "logscope_ui/graphpainter.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <span>

namespace logscope {

class CLogscopeDoc;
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

// What a plot drawn without a window shows.
struct PlotRequest {
    QStringList logs; // drawn on one time axis; none: the session's
    QString plotPath; // .png or .svg
    QSize size = kDefaultPlotSize;
    QString sessionPath; // its logs, channels' look, lanes and markers; none: the start look
    QString channels;    // only these channels (CSV names or indexes, by commas); none: as the look has them
    std::vector<DerivedDefinition> derived; // added to every log, after a session's own
};

struct PlotResult {
    QString failure;     // why no plot was written; empty when it was
    QStringList leftOut; // the session's logs that could not be read; the plot shows the others
};

// Reads the logs (or the session's) and saves a plot of all of them, whole,
// with no cursor, for use without a window. A log that cannot be read or
// holds no whole record is refused; of a session's logs, those that cannot
// be read are left out and named, as long as one is left. Needs a
// QGuiApplication.
PlotResult plotLogFiles(const PlotRequest &request);

} // namespace logscope
