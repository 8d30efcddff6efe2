/*
 * Writes a viewing session as lines of text and reads such text back with checks on each line. For
 * reading, parseSession has each line cut into words by splitWords and passed to
 * SessionLineReader, which stores the values or returns the reason for a refusal, an empty text
 * meaning success. A derived line names its log by number, so that log's line has to come first.
 * openSessionLogs and sessionLogsOf carry the logs between a session and a document.
 */
#include "logscope_core/sessionfile.h"

#include "logscope_core/clogscopedoc.h"
#include "logscope_core/filetexts.h"
#include "logscope_core/settingstext.h"
#include "logscope_core/timescale.h"

#include "safefile/SafeSave.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace logscope {

namespace {

// Starts the written text and is also what parseSession passes to readSettingsText, so both sides
// stay in step.
const QByteArray kHeading = "logscope-session";

QByteArray quoted(const QString &text)
{
    QByteArray escaped = text.toUtf8();
    // Backslashes are doubled first; in the other order the backslash placed before a quote would
    // be doubled as well. The text a"b\c becomes "a\"b\\c".
    escaped.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + escaped + '"';
}

// The words of one line: runs of characters between blanks, or texts in
// double quotes (which may hold blanks, \" and \\). A quoted word is kept
// with its quotes, so that a number is never mistaken for a text.
std::optional<QList<QByteArray>> splitWords(const QByteArray &line, QString *error)
{
    QList<QByteArray> words;
    qsizetype at = 0;
    while (at < line.size()) {
        if (line[at] == ' ') {
            ++at;
            continue;
        }
        QByteArray word;
        if (line[at] != '"') {
            while (at < line.size() && line[at] != ' ')
                word += line[at++];
            // Refuses words such as ab"c", where a quote starts after other characters.
            if (word.contains('"')) {
                *error = QStringLiteral("a quote stands inside a word");
                return std::nullopt;
            }
            words += word;
            continue;
        }
        word += line[at++];
        bool closed = false;
        while (at < line.size() && !closed) {
            const char c = line[at++];
            if (c == '\\' && at < line.size() && (line[at] == '"' || line[at] == '\\'))
                word += line[at++];
            else if (c == '\\')
                break;
            else if (c == '"')
                closed = true;
            else
                word += c;
        }
        if (!closed) {
            *error = QStringLiteral("a text in quotes is not closed");
            return std::nullopt;
        }
        // Without this check, "a"b would be read as two words.
        if (at < line.size() && line[at] != ' ') {
            *error = QStringLiteral("a text in quotes runs into the next word");
            return std::nullopt;
        }
        // The loop consumed the closing quote without storing it, so it is put back. Quotes inside
        // the text now stand without their backslashes.
        words += word + '"';
    }
    return words;
}

// The text of a quoted word; nothing for a word that is not one.
std::optional<QString> readText(const QByteArray &word)
{
    // A single quote character both starts and ends with a quote, hence the size check.
    if (word.size() < 2 || !word.startsWith('"') || !word.endsWith('"'))
        return std::nullopt;
    // splitWords has already resolved the escapes, so only the outer quotes have to go.
    return QString::fromUtf8(word.mid(1, word.size() - 2));
}

std::optional<double> readNumber(const QByteArray &word)
{
    if (word.startsWith('"'))
        return std::nullopt;
    bool ok = false;
    const double value = word.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

QByteArray number(double value)
{
    // 17 significant digits bring back exactly the same double on reading; 0.1 is written as
    // 0.10000000000000001.
    return QByteArray::number(value, 'g', 17);
}

// Leaves result.session empty, which is how readSessionFile recognises a refusal.
SessionReadResult refused(SessionRefusal refusal, const QString &error)
{
    SessionReadResult result;
    result.refusal = refusal;
    result.error = error;
    return result;
}

// Reads the session's own lines; the layout's lines go to the layout reader.
class SessionLineReader {
public:
    // The folder is the starting point for relative log paths.
    explicit SessionLineReader(QString folder) : m_folder(std::move(folder)) {}

    // Returns an empty text when the line was accepted, otherwise the reason for refusing it. The
    // list must hold at least one word, since words[0] is read without a check.
    QString read(const QList<QByteArray> &words)
    {
        if (LayoutLineReader::isLayoutLine(words))
            return m_layout.read(words);
        if (words[0] == "log")
            return readLog(words);
        if (words[0] == "derived")
            return readDerived(words);
        if (words[0] == "marker")
            return readMarker(words);
        if (words[0] == "cursors")
            return readCursors(words);
        if (words[0] == "zoom")
            return readZoom(words);
        // Only the first 40 bytes are quoted, which keeps the message short for a damaged line.
        return QStringLiteral("\"%1\" is not a session setting").arg(QString::fromUtf8(words[0].left(40)));
    }

    // To be asked after the last line has been read. The cursors and the zoom must have been
    // given, and the layout has its own check; logs, derived channels and markers may be absent.
    QString incomplete() const
    {
        if (QString missing = m_layout.incomplete(); !missing.isEmpty())
            return missing;
        if (!m_cursorsRead)
            return QStringLiteral("the cursors line is missing");
        if (!m_zoomRead)
            return QStringLiteral("the zoom line is missing");
        return {};
    }

    Session session() const
    {
        // Layout lines were gathered in m_layout and not in m_session, so the two are joined in a
        // copy here.
        Session whole = m_session;
        whole.layout = m_layout.layout();
        return whole;
    }

private:
    QString readLog(const QList<QByteArray> &words)
    {
        // The number of words is tested first, so the indexed accesses here and below stay inside
        // the list.
        if (words.size() != 6 || words[2] != "label" || words[4] != "offset")
            return QStringLiteral("a log line reads \"log \"PATH\" label \"LABEL\" offset SECONDS\"");
        const auto path = readText(words[1]);
        if (!path || path->isEmpty())
            return QStringLiteral("the log's path is not a text in quotes");
        const auto label = readText(words[3]);
        if (!label)
            return QStringLiteral("the log's label is not a text in quotes");
        const auto offset = readSettingsInteger(words[5], -kMaxLogOffset, kMaxLogOffset);
        if (!offset)
            return QStringLiteral("%1 is not an offset (whole seconds from %2 to %3)")
                .arg(QString::fromUtf8(words[5].left(40)))
                .arg(-kMaxLogOffset)
                .arg(kMaxLogOffset);
        // A relative path is resolved against the session's folder and cleaned: "../a.log" from
        // /data/run becomes /data/a.log. An absolute path is not affected by the folder.
        m_session.logs.push_back({QDir::cleanPath(QDir(m_folder).absoluteFilePath(*path)), *label, *offset, {}});
        return {};
    }

    QString readDerived(const QList<QByteArray> &words)
    {
        if (words.size() != 7)
            return QStringLiteral("a derived line reads \"derived LOG \"NAME\" \"UNIT\" LOW HIGH \"EXPRESSION\"\"");
        // Before the first log line the permitted range is 0 to -1, which no number meets, so the
        // derived line is refused.
        const auto log = readSettingsInteger(words[1], 0, qint64(m_session.logs.size()) - 1);
        if (!log)
            return QStringLiteral("derived channels belong to a log given before them (0 to %1)")
                .arg(qint64(m_session.logs.size()) - 1);
        const auto name = readText(words[2]);
        const auto unit = readText(words[3]);
        const auto expression = readText(words[6]);
        // A name or expression made only of blanks counts as empty, whereas the unit may be empty.
        if (!name || name->trimmed().isEmpty() || !unit || !expression || expression->trimmed().isEmpty())
            return QStringLiteral("the name, the unit and the expression are texts in quotes, the name and the "
                                  "expression not empty");
        const auto low = readNumber(words[4]);
        const auto high = readNumber(words[5]);
        if (!low || !high)
            return QStringLiteral("the range of a derived channel is two numbers");
        std::vector<DerivedDefinition> &derived = m_session.logs[size_t(*log)].derived;
        // Names are gathered from the same log only, so two logs may each have a derived channel
        // with the same name.
        std::vector<QString> taken;
        taken.reserve(derived.size());
        for (const DerivedDefinition &earlier : derived)
            taken.push_back(earlier.name);
        if (const auto refusal = derivedNameRefusal(*name, taken))
            return *refusal;
        // Compiled only as a check; the session keeps the expression's source text.
        const auto compiled = DerivedExpression::compile(*expression);
        if (const auto *error = std::get_if<ExpressionError>(&compiled))
            return QStringLiteral("the expression is refused %1").arg(error->text());
        if (!std::isfinite(*low) || !std::isfinite(*high))
            return QStringLiteral("the range of a derived channel is two numbers");
        derived.push_back({*name, *unit, *low, *high, *expression});
        return {};
    }

    QString readMarker(const QList<QByteArray> &words)
    {
        // Both readings depend on the word count, so a short line never reaches words[1] or
        // words[2], and one message covers these faults.
        const auto position = words.size() == 3 ? readSettingsInteger(words[1], 0, 2 * kMaxLogOffset) : std::nullopt;
        const auto note = words.size() == 3 ? readText(words[2]) : std::nullopt;
        if (!position || !note)
            return QStringLiteral("a marker line reads \"marker SECONDS \"NOTE\"\", the seconds from 0");
        // size counts UTF-16 units, so a character outside the basic plane counts as two.
        if (note->size() > kMaxMarkerNote)
            return QStringLiteral("a marker's note is longer than %1 characters").arg(kMaxMarkerNote);
        m_session.markers.push_back({*position, *note});
        return {};
    }

    QString readCursors(const QList<QByteArray> &words)
    {
        // A repeated line is refused instead of replacing the first one silently.
        if (m_cursorsRead)
            return QStringLiteral("the cursors are given twice");
        m_cursorsRead = true;
        const qint64 highest = std::numeric_limits<qint32>::max();
        if (words.size() != 3)
            return QStringLiteral("a cursors line reads \"cursors MAIN SECOND|none\", positions from 0");
        const auto main = readSettingsInteger(words[1], 0, highest);
        const auto second = readSettingsInteger(words[2], 0, highest);
        // The second position may be missing only through the bare word none. A quoted "none"
        // still carries its quotes here and is refused.
        if (!main || (!second && words[2] != "none"))
            return QStringLiteral("a cursors line reads \"cursors MAIN SECOND|none\", positions from 0");
        m_session.cursors.main = qint32(*main);
        // None is stored as an empty optional, which sessionText turns back into the word none.
        m_session.cursors.second = second ? std::optional<qint32>(qint32(*second)) : std::nullopt;
        return {};
    }

    QString readZoom(const QList<QByteArray> &words)
    {
        if (m_zoomRead)
            return QStringLiteral("the zoom is given twice");
        m_zoomRead = true;
        QString form = QStringLiteral("a zoom line reads \"zoom PIXELS SAMPLES FIRST\": 1 to %1 pixels a sample "
                                      "or samples a pixel, one of the two 1, and the first position shown")
                           .arg(TimeScale::kMaxPixelsPerSample);
        if (words.size() != 4)
            return form;
        const auto pixels = readSettingsInteger(words[1], 1, TimeScale::kMaxPixelsPerSample);
        const auto samples = readSettingsInteger(words[2], 1, std::numeric_limits<qint32>::max());
        const auto first = readSettingsInteger(words[3], 0, 2 * kMaxLogOffset);
        // One of the two factors has to be 1, as the zoom either widens samples or packs them:
        // "zoom 1 50 0" packs 50 samples into a pixel, and "zoom 2 2 0" is refused.
        if (!pixels || !samples || !first || (*pixels > 1 && *samples > 1))
            return form;
        m_session.zoom = {int(*pixels), qint32(*samples), *first};
        return {};
    }

    QString m_folder;
    LayoutLineReader m_layout;
    Session m_session;
    bool m_cursorsRead = false;
    bool m_zoomRead = false;
};

} // namespace

// Produces lines in an order that parseSession accepts. Each log's derived lines follow it
// directly and carry its index n, which equals its place in the list that readLog fills.
QByteArray sessionText(const Session &session, const QString &folder)
{
    const QDir base(folder);
    QByteArray text = kHeading + ' ' + QByteArray::number(kSessionVersion) + '\n';
    for (size_t n = 0; n < session.logs.size(); ++n) {
        const SessionLog &log = session.logs[n];
        const QString relative = base.relativeFilePath(log.path);
        // Logs in or below the folder are written relative to it, so the folder can be moved
        // together with them; others keep their absolute path. From /data/run, /data/run/a/b.log
        // becomes a/b.log and /data/c.log stays whole. The second test covers another Windows
        // drive, to which no relative path exists.
        const QString written = relative.startsWith(QStringLiteral("../")) || QDir::isAbsolutePath(relative)
                                    ? QFileInfo(log.path).absoluteFilePath()
                                    : relative;
        text += "log " + quoted(written) + " label " + quoted(log.label) + " offset " + QByteArray::number(log.offset)
                + '\n';
        for (const DerivedDefinition &derived : log.derived)
            text += "derived " + QByteArray::number(qint64(n)) + ' ' + quoted(derived.name) + ' ' + quoted(derived.unit)
                    + ' ' + number(derived.low) + ' ' + number(derived.high) + ' ' + quoted(derived.expression) + '\n';
    }
    // The layout's own lines, without its heading.
    const QByteArray layout = layoutText(session.layout);
    // If the layout text had no line break, indexOf would give -1 and mid(0) would keep all of it.
    text += layout.mid(layout.indexOf('\n') + 1);
    for (const Marker &marker : session.markers)
        text += "marker " + QByteArray::number(marker.position) + ' ' + quoted(marker.note) + '\n';
    text += "cursors " + QByteArray::number(session.cursors.main) + ' '
            + (session.cursors.second ? QByteArray::number(*session.cursors.second) : QByteArray("none")) + '\n';
    text += "zoom " + QByteArray::number(session.zoom.pixelsPerSample) + ' '
            + QByteArray::number(session.zoom.samplesPerPixel) + ' ' + QByteArray::number(session.zoom.firstShown)
            + '\n';
    return text;
}

SessionReadResult parseSession(QByteArrayView text, const QString &folder)
{
    SessionLineReader reader(folder);
    const auto failed = readSettingsText(text, kHeading, kSessionVersion, QStringLiteral("session"),
                                         kMaxSessionFileBytes, [&reader](const QByteArray &line) {
                                             QString wrong;
                                             const auto words = splitWords(line, &wrong);
                                             // When splitWords gives no words, it has put its
                                             // reason into wrong, so the returned text is not
                                             // empty.
                                             return words ? reader.read(*words) : wrong;
                                         });
    if (failed) {
        // Faults other than a foreign text or a newer format are reported as damage.
        const SessionRefusal refusal = failed->fault == SettingsFault::Foreign       ? SessionRefusal::NotASession
                                       : failed->fault == SettingsFault::NewerFormat ? SessionRefusal::NewerFormat
                                                                                     : SessionRefusal::Damaged;
        return refused(refusal, failed->error);
    }
    // Every line may be valid while a required one is absent, so this is checked after the whole
    // text has been read.
    if (const QString missing = reader.incomplete(); !missing.isEmpty())
        return refused(SessionRefusal::Damaged, missing);
    SessionReadResult result;
    result.session = reader.session();
    return result;
}

SessionReadResult readSessionFile(const QString &path)
{
    const SettingsFileText file = readSettingsFile(path, kMaxSessionFileBytes);
    if (!file.text)
        return refused(SessionRefusal::Unreadable, file.error);
    // The session file's own folder is the base for relative paths, matching what saveSessionFile
    // uses for writing.
    SessionReadResult result = parseSession(*file.text, QFileInfo(path).absolutePath());
    // Only a parsing error needs the path and the introduction added; the error of an unreadable
    // file was returned above as it came.
    if (!result.session)
        result.error = QStringLiteral("%1 is not a session logscope can open: %2.").arg(quotedPath(path), result.error);
    return result;
}

// Reads all the files first and only then replaces the document's logs. A file that cannot be read
// is left out and its error returned, while the others still open; if none can be read, the
// document ends up without logs.
QStringList openSessionLogs(const Session &session, CLogscopeDoc &doc)
{
    QStringList failures;
    // Each loaded log keeps a pointer to its entry in session.logs, because the positions no
    // longer agree once a file has failed. The session must therefore stay unchanged during the
    // call.
    std::vector<std::pair<LoadedLog, const SessionLog *>> loaded;
    for (const SessionLog &log : session.logs) {
        LogReadResult read = readLogFile(log.path);
        if (read.ok)
            loaded.emplace_back(std::move(read.log), &log);
        else
            failures += read.error;
    }
    while (doc.logCount() > 0)
        doc.close(doc.logCount() - 1);
    for (auto &[log, kept] : loaded) {
        doc.add(std::move(log), kept->path);
        // The settings below go to the last index, which relies on add placing the new log at the
        // end.
        const int index = doc.logCount() - 1;
        doc.setLabel(index, kept->label);
        doc.setOffset(index, kept->offset);
        // Refused derived channels are added to the failures, but their log stays open.
        failures += doc.setDerived(index, kept->derived);
    }
    return failures;
}

// The reverse of openSessionLogs. The document's order is kept, and it decides the log numbers
// that sessionText writes into derived lines.
std::vector<SessionLog> sessionLogsOf(const CLogscopeDoc &doc)
{
    std::vector<SessionLog> logs;
    for (const OpenedLog &log : doc.logs())
        logs.push_back({log.path(), log.label(), log.offset(), log.derived().definitions()});
    return logs;
}

// Nothing returned means success; otherwise the result is the message to show. The text is built
// for the folder of path, so saving the same session into another folder can change how its log
// paths are written.
std::optional<QString> saveSessionFile(const QString &path, const Session &session)
{
    if (const auto failed = safefile::saveFile(path, sessionText(session, QFileInfo(path).absolutePath())))
        return saveFailureText(*failed, path);
    return std::nullopt;
}

} // namespace logscope
