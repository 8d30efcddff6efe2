#include "logscope_core/linesettings.h"

#include <limits>

namespace {

constexpr qsizetype kBoundFieldChars = 8;

bool isBlank(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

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
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

int colourSelectionAt(int x, int y)
{
    constexpr int kColumns = 14;
    int column = kColumns;
    for (int n = 1; n <= kColumns; ++n) {
        const int left = 9 + 15 * (n - 1);
        if (x >= left && x <= left + 9) {
            column = n;
            break;
        }
    }
    if (y >= 9 && y <= 12)
        return column;
    if (y >= 17 && y <= 21)
        return column + kColumns;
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

void LineSettings::readBounds(int channel, QStringView lowText, QStringView highText)
{
    const int factor = channelInfo(channel).divisor;
    m_low.at(channel) = readBound(lowText, factor).value_or(m_low.at(channel));
    m_high.at(channel) = readBound(highText, factor).value_or(m_high.at(channel));
}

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
