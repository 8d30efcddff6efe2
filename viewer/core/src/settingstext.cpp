/*
 * Reads small versioned settings texts: a heading line with a version number, then one setting per
 * line. readSettingsFile fetches the bytes, readSettingsText checks size and heading and passes
 * the later non-blank lines to the caller's readLine, and readSettingsInteger parses the numbers.
 * The file reader does not judge the size itself: it stops one byte past the limit, so its caller
 * must give readSettingsText the same maxBytes.
 */
#include "logscope_core/settingstext.h"

#include "logscope_core/filetexts.h"

#include "safefile/RegularFile.h"

#include <QFile>
#include <QList>

namespace logscope {

std::optional<qint64> readSettingsInteger(const QByteArray &word, qint64 lowest, qint64 highest)
{
    const qsizetype digitsFrom = word.startsWith('-') ? 1 : 0;
    // Twelve characters, sign included, fit a qint64, so toLongLong below cannot overflow. An
    // empty word and a lone "-" have no digits and are refused; so is "+5", since only a leading
    // minus is skipped.
    if (word.size() == digitsFrom || word.size() > 12)
        return std::nullopt;
    for (qsizetype i = digitsFrom; i < word.size(); ++i)
        if (word[i] < '0' || word[i] > '9')
            return std::nullopt;
    const qint64 value = word.toLongLong();
    if (value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// Returns nothing on success and the reason on failure. readLine runs as the lines arrive, so the
// caller may hold half-read settings when a later line fails and must drop them.
std::optional<SettingsFailure> readSettingsText(QByteArrayView text, const QByteArray &heading, int version,
                                                const QString &kind, qint64 maxBytes,
                                                const std::function<QString(const QByteArray &line)> &readLine)
{
    if (text.size() > maxBytes)
        return SettingsFailure{SettingsFault::Foreign, QStringLiteral("it is far too large for a %1").arg(kind)};
    bool headingRead = false;
    const QList<QByteArray> lines = text.toByteArray().split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArray line = lines[n];
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        if (headingRead) {
            // n counts blank lines too, so n + 1 is the line's number in the text as an editor
            // shows it.
            if (const QString wrong = readLine(line); !wrong.isEmpty())
                return SettingsFailure{SettingsFault::Damaged, QStringLiteral("line %1: %2").arg(n + 1).arg(wrong)};
            continue;
        }
        // split keeps empty words, so a doubled or trailing space gives three words and the
        // heading is refused.
        const QList<QByteArray> words = line.split(' ');
        if (words.size() != 2 || words[0] != heading)
            return SettingsFailure{
                SettingsFault::Foreign,
                QStringLiteral("it does not start with \"%1 %2\"").arg(QString::fromLatin1(heading)).arg(version)};
        const auto read = readSettingsInteger(words[1], 1, 999'999'999'999);
        if (!read)
            return SettingsFailure{SettingsFault::Foreign,
                                   QStringLiteral("line %1: the version is not a number").arg(n + 1)};
        if (*read != version)
            return SettingsFailure{SettingsFault::NewerFormat,
                                   QStringLiteral("it is a version %1 %2; this program reads version %3")
                                       .arg(*read)
                                       .arg(kind)
                                       .arg(version)};
        headingRead = true;
    }
    if (!headingRead)
        return SettingsFailure{SettingsFault::Foreign, QStringLiteral("it is empty")};
    return std::nullopt;
}

SettingsFileText readSettingsFile(const QString &path, qint64 maxBytes)
{
    SettingsFileText result;
    QFile file;
    if (const QString refusal = safefile::openRegularFile(file, path); !refusal.isEmpty()) {
        result.error = QStringLiteral("Cannot open %1: %2.").arg(quotedPath(path), refusal);
        return result;
    }
    // One byte more than the text may hold tells a file that is too large.
    const QByteArray text = file.read(maxBytes + 1);
    // read() returns an empty array both for an empty file and for a failure; error() tells them
    // apart.
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("Cannot read %1: %2.").arg(quotedPath(path), file.errorString());
        return result;
    }
    result.text = text;
    return result;
}

} // namespace logscope
