#pragma once

#include "logscope_core/logsample.h"

#include <QtGlobal>

#include <array>

namespace logscope {

// How the CSV export writes a channel's column.
enum class CsvConversion {
    Unsigned, // raw value widened to 32 bits, written as unsigned ("%u")
    Signed,   // raw value as signed decimal ("%d")
    Fixed,    // raw / divisor in double precision, "%10.6f"
};

struct ChannelInfo {
    const char *label;     // check box text in the Line options window
    const char *panelName; // exactly 16 characters, for the values panel
    const char *csvName;
    int divisor;    // raw / divisor is the engineering value; also the range factor
    int defaultLow; // engineering units
    int defaultHigh;
    bool visibleAtStart;
    int startColour; // palette entry
    CsvConversion csv;
};

struct Rgb {
    quint8 red;
    quint8 green;
    quint8 blue;

    friend bool operator==(const Rgb &, const Rgb &) = default;
};

inline constexpr int kPaletteSize = 28;

// Every view of the log reads its names, scales and start state from here.
const std::array<ChannelInfo, kChannelCount> &channelTable();
const ChannelInfo &channelInfo(int channel);

// The contrast of `colour` against the black ground, 1 to 21, as the
// accessibility guidelines measure it from relative luminance.
double contrastOnBlack(Rgb colour);
// `colour` itself when it reaches a contrast of 4.5 on black, else the least
// mix of it with white that does: for text drawn in a channel's colour.
Rgb readableOnBlack(Rgb colour);

// The colours offered by the colour selection; entry 27 is the graph's black ground.
const std::array<Rgb, kPaletteSize> &paletteColours();

} // namespace logscope
