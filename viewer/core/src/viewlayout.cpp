/*
 * Turns a view layout, meaning lanes on or off plus the visibility, range and colour of the
 * channels, into settings text and back. layoutText writes it; parseLayout lets readSettingsText
 * check the heading and hands the other lines to a LayoutLineReader, which gathers the layout and
 * remembers what it has seen. A result holds a layout only after incomplete() has found nothing
 * wrong. layoutOf and lineSettingsOf convert from and to LineSettings.
 */
#include "logscope_core/viewlayout.h"

#include "logscope_core/filetexts.h"
#include "logscope_core/linesettings.h"
#include "logscope_core/settingstext.h"

#include "safefile/SafeSave.h"

#include <QFileInfo>
#include <QList>

#include <limits>

namespace logscope {

namespace {

const QByteArray kHeading = "logscope-layout";

QByteArray yesNo(bool value)
{
    return value ? "yes" : "no";
}

std::optional<bool> readYesNo(const QByteArray &word)
{
    if (word == "yes")
        return true;
    if (word == "no")
        return false;
    return std::nullopt;
}

// Sets no range of its own, so that callers can name the bad value and the allowed range in their
// messages. readSettingsInteger still refuses words of more than 12 characters.
std::optional<qint64> readInteger(const QByteArray &word)
{
    return readSettingsInteger(word, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

LayoutReadResult refused(LayoutRefusal refusal, const QString &error)
{
    LayoutReadResult result;
    result.refusal = refusal;
    result.error = error;
    return result;
}

// One "channel K visible yes range LOW HIGH colour C" line; the reason when it is wrong.
QString readChannelLine(const QList<QByteArray> &words, ViewLayout &layout, std::array<bool, kChannelCount> &seen)
{
    // Splitting "channel 0 visible yes range 0 100 colour 2" at single spaces gives nine words,
    // with the values at 1, 3, 5, 6 and 8.
    if (words.size() != 9 || words[2] != "visible" || words[4] != "range" || words[7] != "colour")
        return QStringLiteral("a channel line reads \"channel K visible yes|no range LOW HIGH colour C\"");
    const auto channel = readInteger(words[1]);
    if (!channel || *channel < 0 || *channel >= kChannelCount)
        return QStringLiteral("channel %1 is not a channel number (0 to %2)")
            .arg(QString::fromLatin1(words[1]), QString::number(kChannelCount - 1));
    if (seen[size_t(*channel)])
        return QStringLiteral("channel %1 is given twice").arg(*channel);
    seen[size_t(*channel)] = true;
    // Values go straight into the layout, so a line refused halfway leaves its entry partly
    // changed. The error ends the reading, and parseLayout then returns no layout.
    ChannelLayout &entry = layout.channels[size_t(*channel)];

    const auto visible = readYesNo(words[3]);
    if (!visible)
        return QStringLiteral("visible must be yes or no");
    entry.visible = *visible;
    for (const int at : {5, 6}) {
        const auto bound = readInteger(words[at]);
        if (!bound || *bound < kLowestLayoutBound || *bound > kHighestLayoutBound)
            return QStringLiteral("%1 is not a range bound (a whole number from %2 to %3)")
                .arg(QString::fromLatin1(words[at]), QString::number(kLowestLayoutBound),
                     QString::number(kHighestLayoutBound));
        (at == 5 ? entry.low : entry.high) = qint32(*bound);
    }
    // Bounds the other way round draw the channel upside down; equal ones would hide it.
    if (entry.low == entry.high)
        return QStringLiteral("range %1 %2 spans nothing: the low and high bound must differ")
            .arg(entry.low)
            .arg(entry.high);
    const auto colour = readInteger(words[8]);
    if (!colour || *colour < 0 || *colour >= kPaletteSize)
        return QStringLiteral("colour %1 is not a palette entry (0 to %2)")
            .arg(QString::fromLatin1(words[8]), QString::number(kPaletteSize - 1));
    entry.colourIndex = int(*colour);
    return {};
}

} // namespace

ViewLayout layoutOf(const LineSettings &lines, bool lanes)
{
    ViewLayout layout;
    layout.lanes = lanes;
    for (int k = 0; k < kChannelCount; ++k) {
        const int factor = channelInfo(k).divisor;
        // Bounds are stored divided by the channel's divisor, as whole numbers. Integer division
        // drops the fraction: with a divisor of 10, 255 becomes 25.
        layout.channels[size_t(k)] = {lines.isVisible(k), lines.lowBound(k) / factor, lines.highBound(k) / factor,
                                      lines.colourIndex(k)};
    }
    return layout;
}

LineSettings lineSettingsOf(const ViewLayout &layout)
{
    LineSettings lines;
    std::array<int, kChannelCount> colours{};
    for (int k = 0; k < kChannelCount; ++k) {
        const ChannelLayout &channel = layout.channels[size_t(k)];
        lines.readBounds(k, QString::number(channel.low), QString::number(channel.high));
        lines.setVisible(k, channel.visible);
        // Colours are collected here and set in one call after the loop, when the array holds an
        // index for every channel.
        colours[size_t(k)] = channel.colourIndex;
    }
    lines.setColourIndices(colours);
    return lines;
}

QByteArray layoutText(const ViewLayout &layout)
{
    // The words and single spaces must match what LayoutLineReader::read and readChannelLine
    // expect, and the heading must stay the first line. A change of wording here needs the same
    // change there.
    QByteArray text = kHeading + ' ' + QByteArray::number(kLayoutVersion) + '\n';
    text += "lanes " + yesNo(layout.lanes) + '\n';
    for (int k = 0; k < kChannelCount; ++k) {
        const ChannelLayout &channel = layout.channels[size_t(k)];
        text += "channel " + QByteArray::number(k) + " visible " + yesNo(channel.visible) + " range "
                + QByteArray::number(channel.low) + ' ' + QByteArray::number(channel.high) + " colour "
                + QByteArray::number(channel.colourIndex) + '\n';
    }
    return text;
}

bool LayoutLineReader::isLayoutLine(const QList<QByteArray> &words)
{
    // split returns at least one word even for an empty line, so a list made by it has a words[0].
    return words[0] == "lanes" || words[0] == "channel";
}

// Takes only lines that isLayoutLine accepts: whatever is not a channel line is treated as the
// lanes line. An empty return means the line was taken.
QString LayoutLineReader::read(const QList<QByteArray> &words)
{
    if (words[0] == "channel")
        return readChannelLine(words, m_layout, m_seen);
    const auto lanes = words.size() == 2 ? readYesNo(words[1]) : std::nullopt;
    // Checked before the value, so a second lanes line is reported as a duplicate even when its
    // value is wrong too.
    if (m_lanesRead)
        return QStringLiteral("lanes is given twice");
    m_lanesRead = true;
    if (!lanes)
        return QStringLiteral("lanes must be yes or no");
    m_layout.lanes = *lanes;
    return {};
}

QString LayoutLineReader::incomplete() const
{
    // Missing lines are reported before the colours are compared, so the comparison works on
    // indices that were really read and not on defaults.
    if (!m_lanesRead)
        return QStringLiteral("the lanes line is missing");
    for (int k = 0; k < kChannelCount; ++k)
        if (!m_seen[size_t(k)])
            return QStringLiteral("channel %1 is missing").arg(k);
    // Two channels on one entry would break the colour swaps of Line options.
    for (int k = 0; k < kChannelCount; ++k)
        for (int other = k + 1; other < kChannelCount; ++other)
            if (m_layout.channels[size_t(k)].colourIndex == m_layout.channels[size_t(other)].colourIndex)
                return QStringLiteral("channels %1 and %2 have the same colour").arg(k).arg(other);
    return {};
}

LayoutReadResult parseLayout(QByteArrayView text)
{
    LayoutLineReader reader;
    const auto failed = readSettingsText(
        text, kHeading, kLayoutVersion, QStringLiteral("layout"), kMaxLayoutFileBytes,
        [&reader](const QByteArray &line) {
            const QList<QByteArray> words = line.split(' ');
            // An unknown first word ends the reading. It is cut to 40 characters in the message,
            // since a word without spaces can be as long as the text.
            return LayoutLineReader::isLayoutLine(words)
                       ? reader.read(words)
                       : QStringLiteral("\"%1\" is not a layout setting").arg(QString::fromLatin1(words[0].left(40)));
        });
    if (failed) {
        // Foreign covers a text that is too large, empty or under another heading. Damaged is what
        // remains: a line after the heading was refused.
        const LayoutRefusal refusal = failed->fault == SettingsFault::Foreign       ? LayoutRefusal::NotALayout
                                      : failed->fault == SettingsFault::NewerFormat ? LayoutRefusal::NewerFormat
                                                                                    : LayoutRefusal::Damaged;
        return refused(refusal, failed->error);
    }
    // Lines may come in any order, so what is missing can be told only after the last one.
    if (const QString missing = reader.incomplete(); !missing.isEmpty())
        return refused(LayoutRefusal::Damaged, missing);
    LayoutReadResult result;
    result.layout = reader.layout();
    return result;
}

LayoutReadResult readLayoutFile(const QString &path)
{
    // The limit is the one parseLayout applies: a longer file arrives one byte over it and is
    // refused there as not a layout.
    const SettingsFileText file = readSettingsFile(path, kMaxLayoutFileBytes);
    if (!file.text)
        return refused(LayoutRefusal::Unreadable, file.error);
    LayoutReadResult result = parseLayout(*file.text);
    // parseLayout gives only a fragment such as "channel 2 is missing", so the path and the
    // sentence are added here. The error for an unreadable file above is already a full sentence
    // with the path.
    if (!result.layout)
        result.error = QStringLiteral("%1 is not a layout logscope can load: %2.").arg(quotedPath(path), result.error);
    return result;
}

// Returns nothing on success and the message for the user on failure.
std::optional<QString> saveLayoutFile(const QString &path, const ViewLayout &layout)
{
    if (const auto failed = safefile::saveFile(path, layoutText(layout)))
        return saveFailureText(*failed, path);
    return std::nullopt;
}

} // namespace logscope
