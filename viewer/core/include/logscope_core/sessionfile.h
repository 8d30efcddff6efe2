#pragma once

#include "logscope_core/cursorpair.h"
#include "logscope_core/marker.h"
#include "logscope_core/openedlog.h"
#include "logscope_core/viewlayout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace logscope {

// One log of a session: where it lies, its label, its offset on the time
// axis and the derived channels defined over it.
struct SessionLog {
    QString path;
    QString label;
    qint64 offset = 0;
    std::vector<DerivedDefinition> derived;

    friend bool operator==(const SessionLog &, const SessionLog &) = default;
};

// The horizontal view: the scale and the first position on screen.
struct SessionZoom {
    int pixelsPerSample = 5;
    qint32 samplesPerPixel = 1;
    qint64 firstShown = 0;

    friend bool operator==(const SessionZoom &, const SessionZoom &) = default;
};

// Everything a view is made of: the logs, the channels' look and lanes, the
// markers, both cursors and the zoom.
struct Session {
    std::vector<SessionLog> logs;
    ViewLayout layout;
    std::vector<Marker> markers;
    CursorPair cursors;
    SessionZoom zoom;

    friend bool operator==(const Session &, const Session &) = default;
};

inline constexpr int kSessionVersion = 1;
// A session names a few logs and markers; anything far larger is no session.
inline constexpr qint64 kMaxSessionFileBytes = 1024 * 1024;
// How far a log may be shifted on the time axis, in seconds (about 31 years).
inline constexpr qint64 kMaxLogOffset = 1'000'000'000;

// The session as text, each log's path relative to `folder` where it lies
// below it:
//     logscope-session 1
//     log "run1.fu1" label "before" offset 0
//     derived 0 "boost" "bar" 0 2 "{mainfold pressure} - {ambient pressure}"
//     lanes no
//     channel 0 visible yes range 0 150 colour 0      (one per channel)
//     marker 120 "misfire here"
//     cursors 100 none
//     zoom 5 1 0
// Texts are in double quotes, with \" and \\ standing for " and \.
QByteArray sessionText(const Session &session, const QString &folder);

enum class SessionRefusal {
    Unreadable,  // the file could not be opened or read
    NotASession, // no session heading, or far too large
    NewerFormat, // a version this program does not read
    Damaged,     // a line or value that is not allowed, or one missing
};

struct SessionReadResult {
    std::optional<Session> session; // set when the text was accepted whole
    SessionRefusal refusal = SessionRefusal::Damaged;
    QString error; // why it was refused, naming the line
};

// Reads a session text; relative log paths are taken from `folder`. Every
// line is checked as a layout's are, and the session's own: each log line
// with a path and an offset within kMaxLogOffset, derived channels of a log
// given before them, markers and cursors at positions from 0, a zoom the
// graph can show, and the cursors and zoom lines exactly once.
SessionReadResult parseSession(QByteArrayView text, const QString &folder);

// Reads a session file (a regular file only); the error names the file.
SessionReadResult readSessionFile(const QString &path);

// Saves the session, replacing an old file only when complete. Returns the
// failure, naming the file and the cause.
std::optional<QString> saveSessionFile(const QString &path, const Session &session);

class CLogscopeDoc;

// Reads the session's logs into `doc` in place of the logs it shows, each
// with its label, offset and derived channels. A log that cannot be read is
// left out; the failures, each naming its file, are returned.
QStringList openSessionLogs(const Session &session, CLogscopeDoc &doc);

// The logs `doc` shows, as a session keeps them.
std::vector<SessionLog> sessionLogsOf(const CLogscopeDoc &doc);

} // namespace logscope
