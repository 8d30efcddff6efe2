#pragma once

#include <QString>

#include <functional>

namespace safefile {

// What a save dialog returned: the chosen path (empty when cancelled) and the
// folder the dialog showed when it closed.
struct DialogAnswer {
    QString path;
    QString folder;
};

// The question put before an existing file is replaced.
QString replaceQuestion(const QString &path);

// The path with ".suffix" added when its file name has no '.' at all; the path
// itself otherwise, or when suffix is empty.
QString withDefaultSuffix(const QString &path, const QString &suffix);

// The file name shortened to what a file system takes (NAME_MAX bytes in the local
// encoding, where a Latin-1 letter above 127 takes two), keeping its extension where
// that leaves room for the rest; the name itself when it fits.
QString fittingFileName(const QString &name);

// True when a write to path reaches a file in folder or in one of its subfolders,
// symbolic links followed: a link in folder that points outside it is outside.
bool liesInside(const QString &path, const QString &folder);

// Runs a save dialog and completes its answer. Dialogs differ in when they add a
// default suffix: some add it before they ask about an existing file, the
// desktop's own dialogs only after they have checked the name as typed. So the
// dialog is shown without a default suffix and without a question of its own, the
// suffix is added here, and when the name then finds an existing file (or a link)
// the user is asked here; No shows the dialog again with the name the user gave.
class SaveChoice {
public:
    // Shows the dialog offering a file name; returns its answer.
    using Dialog = std::function<DialogAnswer(const QString &offeredName)>;
    // Asks whether the existing file at path may be replaced.
    using ReplaceQuestion = std::function<bool(const QString &path)>;

    SaveChoice(Dialog dialog, ReplaceQuestion ask, QString defaultSuffix);

    // The completed answer; its path is empty when the user cancelled.
    DialogAnswer run(const QString &offeredName) const;

private:
    Dialog m_dialog;
    ReplaceQuestion m_ask;
    QString m_defaultSuffix;
};

} // namespace safefile
