#pragma once

#include "logscope_core/channeltable.h"

#include <QRect>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace logscope {

// The start bounds of every channel, in engineering units: "L<low>H<high>"
// per channel, ended by ".".
inline constexpr char kDefaultBoundsText[] = "L0H150L0H5000L-2000H2000L0H15L0H6L0H6L0H6L0H6L50H150L0H700L-20H100L50H300"
                                             "L-20H150L-20H150L0H250L0H250L0H250L-25H25L-25H25L-25H25L-25H25L-25H25.";

struct BoundTexts {
    QString low;
    QString high;
};

// Splits the defaults text into each channel's low and high texts.
std::array<BoundTexts, kChannelCount> parseDefaultBounds(QStringView text);

// Reads a bound typed in engineering units: the leading decimal integer of the
// field's first 8 characters (blanks skipped, optional sign), times `factor`,
// saturated to 32 bits. Nothing when no integer is there (empty, "-", "x").
std::optional<qint32> readBound(QStringView fieldText, int factor);

// Where palette entry `entry` is drawn in the colour selection, in client
// pixels: two rows of 14 blocks of 24 x 16, 6 pixels apart in a row and 8
// between the rows, room for the selection and focus marks around them.
QRect colourSwatchRect(int entry);

// Picks in the colour selection: 0 = nothing, 1..28 = palette entry + 1.
// Hits exactly the drawn blocks; an x outside every column counts as the
// last column.
int colourSelectionAt(int x, int y);

// Per-channel range, visibility and colour of the curves.
class LineSettings {
public:
    LineSettings();

    qint32 lowBound(int channel) const { return m_low.at(channel); }
    qint32 highBound(int channel) const { return m_high.at(channel); }
    bool isVisible(int channel) const { return m_visible.at(channel); }
    int colourIndex(int channel) const { return m_colourIndex.at(channel); }
    Rgb colour(int channel) const { return paletteColours().at(m_colourIndex.at(channel)); }

    // Re-reads one channel's bounds from its two field texts; a field without
    // an integer keeps its bound. Equal bounds would leave the curve no height
    // and are not taken: both bounds stay and the result is false. A low bound
    // above the high one is taken and draws the curve upside down.
    bool readBounds(int channel, QStringView lowText, QStringView highText);
    void setVisible(int channel, bool visible) { m_visible.at(channel) = visible; }

    // Gives `channel` palette entry selection - 1 and hands its old entry to
    // the next channel (k+1, ..., 21, 0, ..., k-1) holding the new one, so no
    // two channels share an entry. Selection 0 changes nothing.
    void applyColourPick(int channel, int selection);
    // Gives each channel its palette entry; the entries must be valid and
    // distinct, as a layout read with parseLayout() holds them.
    void setColourIndices(const std::array<int, kChannelCount> &entries) { m_colourIndex = entries; }

private:
    std::array<qint32, kChannelCount> m_low{};
    std::array<qint32, kChannelCount> m_high{};
    std::array<bool, kChannelCount> m_visible{};
    std::array<int, kChannelCount> m_colourIndex{};
};

} // namespace logscope
