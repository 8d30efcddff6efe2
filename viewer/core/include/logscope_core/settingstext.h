#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

namespace logscope {

// A decimal integer of digits with an optional minus sign and nothing else,
// from `lowest` to `highest`; nothing for any other word.
std::optional<qint64> readSettingsInteger(const QByteArray &word, qint64 lowest, qint64 highest);

enum class SettingsFault {
    Foreign,     // no heading of the kind, or far too large
    NewerFormat, // a version this program does not read
    Damaged,     // a line that is not allowed
};

struct SettingsFailure {
    SettingsFault fault;
    QString error;
};

// Reads a text of settings lines that starts with "<heading> <version>", as
// layouts and sessions are written: blank lines and line ends of "\r\n" are
// allowed, at most `maxBytes` bytes. Each line after the heading goes to
// `readLine`, which returns the reason when it is wrong; the failure then
// names the line. `kind` names the text in the reasons ("layout").
std::optional<SettingsFailure> readSettingsText(QByteArrayView text, const QByteArray &heading, int version,
                                                const QString &kind, qint64 maxBytes,
                                                const std::function<QString(const QByteArray &line)> &readLine);

struct SettingsFileText {
    std::optional<QByteArray> text; // at most maxBytes + 1 bytes, so a text too large shows
    QString error;                  // why the file could not be read, naming it
};

// Reads a settings file; only a regular file is read.
SettingsFileText readSettingsFile(const QString &path, qint64 maxBytes);

} // namespace logscope
