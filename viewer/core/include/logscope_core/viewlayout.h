#pragma once

#include "logscope_core/channeltable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace logscope {

class LineSettings;

// How one channel is drawn: shown or not, its range in engineering units as
// typed in Line options, and its palette entry.
struct ChannelLayout {
    bool visible = false;
    qint32 low = 0;
    qint32 high = 0;
    int colourIndex = 0;

    friend bool operator==(const ChannelLayout &, const ChannelLayout &) = default;
};

// What a layout file keeps: every channel's look and whether the graph shows
// each channel in a lane of its own.
struct ViewLayout {
    std::array<ChannelLayout, kChannelCount> channels{};
    bool lanes = false;

    friend bool operator==(const ViewLayout &, const ViewLayout &) = default;
};

inline constexpr int kLayoutVersion = 1;
// The bounds a layout may hold: what fits the 8 characters a bound field reads.
inline constexpr qint32 kLowestLayoutBound = -9999999;
inline constexpr qint32 kHighestLayoutBound = 99999999;
// A layout file is a few hundred bytes; anything far larger is no layout.
inline constexpr qint64 kMaxLayoutFileBytes = 64 * 1024;

// The look of the curves as `lines` holds it, bounds turned back into the
// engineering units they were typed in.
ViewLayout layoutOf(const LineSettings &lines, bool lanes);

// Line settings with the look of `layout`, bounds read as the Line options
// read them from their fields.
LineSettings lineSettingsOf(const ViewLayout &layout);

// The layout as text:
//     logscope-layout 1
//     lanes no
//     channel 0 visible yes range 0 150 colour 0
//     ... one line per channel, 0 to 21
QByteArray layoutText(const ViewLayout &layout);

enum class LayoutRefusal {
    Unreadable,  // the file could not be opened or read
    NotALayout,  // no layout heading, or far too large
    NewerFormat, // a version this program does not read
    Damaged,     // a line or value that is not allowed, or one missing
};

struct LayoutReadResult {
    std::optional<ViewLayout> layout; // set when the text was accepted whole
    LayoutRefusal refusal = LayoutRefusal::Damaged;
    QString error; // why it was refused, naming the line
};

// Reads the lines a layout is made of, one at a time, for a layout file and
// for a session, which holds the same lines among its own.
class LayoutLineReader {
public:
    // Whether the line is one of a layout's ("lanes ..." or "channel ...").
    static bool isLayoutLine(const QList<QByteArray> &words);
    // Reads one such line; the reason when it is wrong.
    QString read(const QList<QByteArray> &words);
    // The reason the lines read so far are no whole layout: a line missing,
    // or two channels on one palette entry; empty when they are one.
    QString incomplete() const;
    const ViewLayout &layout() const { return m_layout; }

private:
    ViewLayout m_layout;
    std::array<bool, kChannelCount> m_seen{};
    bool m_lanesRead = false;
};

// Reads a layout text. Every field is checked: the heading and its version,
// one "lanes" line, each channel exactly once with "yes"/"no", bounds within
// kLowestLayoutBound..kHighestLayoutBound and palette entries 0..27 that no
// two channels share. Blank lines and line ends of "\r\n" are allowed.
LayoutReadResult parseLayout(QByteArrayView text);

// Reads a layout file (a regular file only); the error names the file.
LayoutReadResult readLayoutFile(const QString &path);

// Saves the layout as a file, replacing an old one only when complete.
// Returns the failure, naming the file and the cause.
std::optional<QString> saveLayoutFile(const QString &path, const ViewLayout &layout);

} // namespace logscope
