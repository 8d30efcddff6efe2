#pragma once

#include "safefile/SaveChoice.h"
#include "session/UnitWire.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <span>

namespace orbanex {

class DeviceSession;

// What a file dialog is opened with: the filter in the dialog's own form
// ("Text (*.txt);;All (*)"), a proposed file name and the suffix added to a
// name typed without one.
struct FileDialogSetup {
    QString filter;
    QString defaultName;
    QString defaultSuffix;
};

// Where the user picks files and hears about file failures. The program uses the
// platform's dialogs and message box; tests script the answers.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The chosen path; empty when the user cancelled.
    virtual QString chooseFileToOpen(const FileDialogSetup &setup) = 0;
    // The chosen path, with the default suffix added to a bare name and the
    // user's consent when it names an existing file, and the folder the dialog
    // showed when it closed.
    virtual safefile::DialogAnswer chooseFileToSave(const FileDialogSetup &setup) = 0;
    // An OK box with the message, titled with the program's name; returns when closed.
    virtual void tellUser(const QString &message) = 0;
};

// Why a file was not sent: it holds more than the unit's file buffer takes.
QString fileTooLongText(const QString &path);
// Why a stored file was not written where the dialog pointed (naming where a link
// there leads).
QString outsideFolderText(const QString &path, const QString &folder);

// The unit's name for a file it stores, reduced to a plain file name: control
// bytes (NUL included) become '_', then the part after the last '/' or '\'
// without quotes and leading '~', nothing when that is "." or "..", shortened to
// what the file system takes. The unit's name is a proposal only; it must not
// choose a folder.
QString plainFileName(QByteArrayView proposed);
// The unit's filter ("description|pattern|description|pattern|", up to a NUL) in the
// dialog's form, "description (patterns)", the patterns shown once even when the unit's
// description already lists them; "*.*" means every file.
QString dialogFilter(QByteArrayView unitFilter);

// Reading a file for the unit: at most the file buffer's size.
struct FetchedFile {
    enum Outcome { Read, TooLong, Failed };
    Outcome outcome = Failed;
    QByteArray contents;
    QString message; // what the user is told when it was not read
};
FetchedFile readFileForUnit(const QString &path);
// Writes the bytes so that an existing file is replaced only by the complete new
// one. Returns an empty text on success, else what the user is told, with the
// system's reason.
QString writeFileForUnit(const QString &path, std::span<const std::uint8_t> bytes);

// Request 'o': lets the user choose a file and answers the request with it, so the
// unit can fetch it. Answers, and returns, Done when read, Cancelled when cancelled,
// too long or not readable (the user is told why).
RequestState runOpenRequest(DeviceSession &session, FileChooser &chooser, QByteArrayView unitFilter);
// Request 's': lets the user choose where the file the unit stored goes and writes
// it. A path outside the folder the dialog showed is refused. Answers the request,
// and returns, Done when written, Cancelled when cancelled, refused or not written
// (the user is told why).
RequestState runSaveRequest(DeviceSession &session, FileChooser &chooser, QByteArrayView unitFilter);
// The page report: saved where the user chooses, refused outside the folder the
// dialog showed as a stored file is; a cancel leaves no file. Returns
// true when a file was written.
bool saveReport(FileChooser &chooser, const QByteArray &text);

} // namespace orbanex
