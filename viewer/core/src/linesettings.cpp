/*
 * Keeps display settings per channel: visibility, a low and a high bound in raw units, and a
 * palette index. It also parses bound texts and maps points on a swatch grid to colour selections.
 * The constructor sends the built-in bounds text through readBounds, so defaults follow the same
 * rules as other input.
 */
#include "logscope_core/linesettings.h"

#include <limits>

namespace logscope {

namespace {

constexpr qsizetype kBoundFieldChars = 8;
constexpr int kSelectionColumns = 14;

bool isBlank(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

// With two channels, "L0H250L-5H5." gives the pairs 0/250 and -5/5. A missing end letter makes
// that part run to the end of the text, and the parts after it come out empty.
std::array<BoundTexts, kChannelCount> parseDefaultBounds(QStringView text)
{
    std::array<BoundTexts, kChannelCount> bounds;
    qsizetype at = 1; // past the first "L"
    auto takeUntil = [&](QChar end) {
        const qsizetype stop = text.indexOf(end, at);
        const qsizetype last = stop < 0 ? text.size() : stop;
        const QString part = text.mid(at, last - at).toString();
        at = last + 1;
        return part;
    };
    for (int k = 0; k < kChannelCount; ++k) {
        bounds[k].low = takeUntil(u'H');
        bounds[k].high = takeUntil(k + 1 < kChannelCount ? u'L' : u'.');
    }
    return bounds;
}

// Only the first 8 characters count. Digits are read up to the first other character, so "12abc"
// with factor 10 gives 120; without a digit after the blanks and the sign there is no result.
std::optional<qint32> readBound(QStringView fieldText, int factor)
{
    const QStringView text = fieldText.left(kBoundFieldChars);
    qsizetype at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == u'-' || text[at] == u'+'))
        negative = text[at++] == u'-';
    if (at >= text.size() || !isDigit(text[at]))
        return std::nullopt;
    qint64 value = 0;
    for (; at < text.size() && isDigit(text[at]); ++at)
        value = value * 10 + (text[at].unicode() - '0'); // at most 8 digits
    value = (negative ? -value : value) * factor;
    // The product is formed in 64 bits and clamped: 99999999 with factor 1000 becomes 2147483647
    // instead of wrapping.
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

// Entries run left to right, 14 to a row: entry 15 is column 1 of row 1, so its swatch starts at
// (38, 32).
QRect colourSwatchRect(int entry)
{
    const int column = entry % kSelectionColumns;
    const int row = entry / kSelectionColumns;
    return QRect(8 + 30 * column, 8 + 24 * row, 24, 16);
}

// Selections count from 1, and 0 means that no row was hit. An x in a gap or beside the grid
// counts as the last column. The point (40, 10) lies in column 1 of row 0 and gives 2.
int colourSelectionAt(int x, int y)
{
    int column = kSelectionColumns - 1;
    for (int c = 0; c < kSelectionColumns; ++c) {
        const QRect swatch = colourSwatchRect(c);
        if (x >= swatch.left() && x <= swatch.right()) {
            column = c;
            break;
        }
    }
    for (int row = 0; row < kPaletteSize / kSelectionColumns; ++row) {
        const QRect swatch = colourSwatchRect(row * kSelectionColumns);
        if (y >= swatch.top() && y <= swatch.bottom())
            return row * kSelectionColumns + column + 1;
    }
    return 0;
}

LineSettings::LineSettings()
{
    const auto defaults = parseDefaultBounds(QString::fromLatin1(kDefaultBoundsText));
    for (int k = 0; k < kChannelCount; ++k) {
        readBounds(k, defaults[k].low, defaults[k].high);
        m_visible[k] = channelInfo(k).visibleAtStart;
        m_colourIndex[k] = channelInfo(k).startColour;
    }
}

// A text that does not parse keeps that bound's present value. Equal bounds are refused as a pair
// and change nothing, while a low bound above the high one is accepted.
bool LineSettings::readBounds(int channel, QStringView lowText, QStringView highText)
{
    const int factor = channelInfo(channel).divisor;
    const qint32 low = readBound(lowText, factor).value_or(m_low.at(channel));
    const qint32 high = readBound(highText, factor).value_or(m_high.at(channel));
    if (low == high)
        return false;
    m_low.at(channel) = low;
    m_high.at(channel) = high;
    return true;
}

// The channel that already has the picked colour takes the old one, so distinct colours stay
// distinct. With indices 0, 1, 2, giving channel 0 the selection 3 leaves 2, 1, 0.
void LineSettings::applyColourPick(int channel, int selection)
{
    if (selection < 1 || selection > kPaletteSize)
        return;
    const int picked = selection - 1;
    const int old = m_colourIndex.at(channel);
    m_colourIndex[channel] = picked;
    for (int step = 1; step < kChannelCount; ++step) {
        const int other = (channel + step) % kChannelCount;
        if (m_colourIndex[other] == picked) {
            m_colourIndex[other] = old;
            break;
        }
    }
}

} // namespace logscope
