/*
 * Holds the fixed table that describes each channel and the palette of colours, and works out
 * whether a colour can be read on black. A channel's number is its row in the table, and other
 * code uses that number to index samples. readableOnBlack lightens a colour in steps until
 * contrastOnBlack reports enough contrast.
 */
#include "logscope_core/channeltable.h"

#include <cmath>

namespace logscope {

namespace {

using enum CsvConversion;

// Row order is part of the data format: the record decoder and the chN variables of derived
// expressions refer to rows by number, so a new order would attach values to the wrong channels.
// The CSV names are written to the export header and matched against what users type, so even an
// oddly spelled one must stay as it is.
constexpr std::array<ChannelInfo, kChannelCount> kChannels{{
    {"Road speed", "Road speed      ", "road_speed", 1, 0, 150, true, 0, Unsigned},
    {"Engine speed", "Engine speed    ", "rpm", 1, 0, 5000, true, 1, Unsigned},
    {"Engine idle speed", "Idle speed err. ", "rpm_error", 1, -2000, 2000, false, 2, Signed},
    {"Battery voltage", "Battery voltage ", "battery voltage", 1000, 0, 15, false, 3, Fixed},
    {"Pot 1", "Pot trottle 1   ", "pot 1", 1000, 0, 6, false, 4, Fixed},
    {"Pot 2", "Pot trottle 2   ", "pot 2", 1000, 0, 6, false, 5, Fixed},
    {"Pot 3", "Pot trottle 3   ", "pot 3", 1000, 0, 6, false, 6, Fixed},
    {"Pot supply", "Pot supply      ", "pot supply", 1000, 0, 6, false, 7, Fixed},
    {"Ambient pressure", "Ambient pressure", "ambient pressure", 100, 50, 150, false, 8, Fixed},
    {"Air flow", "Air flow        ", "air flow", 10, 0, 700, false, 9, Fixed},
    {"Air inlet temp.", "Air inlet temp. ", "air inlet temp", 10, -20, 100, false, 10, Fixed},
    {"Air inlet Pressure", "Air inlet press.", "mainfold pressure", 100, 50, 300, false, 11, Fixed},
    {"Coolant temp.", "Coolant temp.   ", "coolant temp", 10, -20, 150, false, 12, Fixed},
    {"Fuel temp.", "Fuel temp.      ", "fuel temp", 10, -20, 150, false, 13, Fixed},
    {"EGR modulator", "EGR modulator   ", "EGR mod.ratio", 100, 0, 250, false, 14, Fixed},
    {"EGR Inlet", "EGR inlet       ", "EGR inlet", 100, 0, 250, false, 15, Fixed},
    {"Turbo wastegate", "Turbo Wastegate ", "turbo ratio", 100, 0, 250, false, 16, Fixed},
    {"PWR balance 1", "Power balance 1 ", "PWR balance 1", 1, -25, 25, false, 17, Signed},
    {"PWR balance 2", "Power balance 2 ", "PWR balance 2", 1, -25, 25, false, 18, Signed},
    {"PWR balance 3", "Power balance 3 ", "PWR balance 3", 1, -25, 25, false, 19, Signed},
    {"PWR balance 4", "Power balance 4 ", "PWR balance 4", 1, -25, 25, false, 20, Signed},
    {"PWR balance 5", "Power balance 5 ", "PWR balance 5", 1, -25, 25, false, 21, Signed},
}};

constexpr std::array<Rgb, kPaletteSize> kPalette{{
    {64, 128, 255}, {128, 0, 255}, {255, 128, 128}, {255, 255, 128}, {128, 255, 0}, {128, 255, 255}, {255, 0, 255},
    {255, 0, 0},    {255, 255, 0}, {0, 255, 0},     {0, 255, 255},   {0, 0, 255},   {192, 192, 192}, {64, 128, 255},
    {0, 64, 128},   {255, 0, 128}, {128, 64, 0},    {255, 128, 0},   {64, 64, 0},   {64, 128, 128},  {128, 0, 128},
    {128, 0, 0},    {128, 128, 0}, {0, 128, 0},     {0, 128, 128},   {0, 0, 128},   {128, 128, 128}, {0, 0, 0},
}};

} // namespace

const std::array<ChannelInfo, kChannelCount> &channelTable()
{
    return kChannels;
}

const ChannelInfo &channelInfo(int channel)
{
    // at() throws std::out_of_range for a bad number; a negative one becomes a huge unsigned index
    // and is caught too.
    return kChannels.at(channel);
}

double contrastOnBlack(Rgb colour)
{
    // Undoes the sRGB gamma curve, because the luminance weights below apply to linear light.
    auto linear = [](quint8 value) {
        const double s = value / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const double luminance = 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
    // Black has luminance 0, so the WCAG contrast ratio has only its 0.05 offset below the line.
    // The result runs from 1 for black to 21 for white.
    return (luminance + 0.05) / 0.05;
}

Rgb readableOnBlack(Rgb colour)
{
    constexpr double kReadable = 4.5;
    constexpr int kSteps = 64;
    // Step 0 leaves the colour as it is, so one that is already readable comes back unchanged, and
    // step 64 is pure white. Stopping at the first step that passes keeps the result as close to
    // the original as the steps allow. At step 16 a component of 0 becomes 255 * 16 / 64 = 63.
    for (int step = 0; step <= kSteps; ++step) {
        auto toWhite = [step](quint8 value) { return quint8(value + (255 - value) * step / kSteps); };
        const Rgb mixed{toWhite(colour.red), toWhite(colour.green), toWhite(colour.blue)};
        if (contrastOnBlack(mixed) >= kReadable)
            return mixed;
    }
    return {255, 255, 255};
}

const std::array<Rgb, kPaletteSize> &paletteColours()
{
    return kPalette;
}

} // namespace logscope
