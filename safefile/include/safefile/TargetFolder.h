#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace safefile {

// The folder that holds a file about to be written, opened once, so that every
// later step names the file relative to this folder and a link swapped in on the
// way cannot send the write elsewhere.
//
// The folder of the path is resolved as the user gave it. A symbolic link as the
// file is followed here, once, and only to a file in that folder or below it.
// Each subfolder on the way down to the final file is then opened without
// following a link, so one that became a link after it was checked is refused.
class TargetFolder {
public:
    // `checked`, when given, runs between the check of the links and the opening
    // of the folder.
    explicit TargetFolder(const QString &path, const std::function<void()> &checked = {});
    ~TargetFolder();
    TargetFolder(const TargetFolder &) = delete;
    TargetFolder &operator=(const TargetFolder &) = delete;

    // Empty when the folder is open, else why not: the system's reason, or that
    // a link leads out of the folder.
    const QString &refusal() const { return m_refusal; }
    // The folder that holds the final file (opened for lookups only).
    int fd() const { return m_fd; }
    // The final file's name in that folder, in the local encoding.
    const QByteArray &name() const { return m_name; }
    // Where the path leads, for messages.
    const QString &finalPath() const { return m_finalPath; }

private:
    int m_fd = -1;
    QByteArray m_name;
    QString m_finalPath;
    QString m_refusal;
};

// The reason given when a save would follow a symbolic link out of the folder
// that holds the link.
QString linkOutsideFolderReason(const QString &finalPath);

// Opens the file at path to be written from its start, created (read and write
// for everyone the user's file-creation mask allows) or emptied: for a file that
// grows while the program runs, once the user agreed to replace it. The folder is
// opened as TargetFolder does and the file without following a link; a pipe, a
// device or a folder is refused without waiting. Returns the open descriptor, or
// -1 with `refusal` set to the reason.
int openTruncated(const QString &path, QString &refusal);

} // namespace safefile
