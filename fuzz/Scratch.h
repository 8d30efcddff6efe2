#pragma once

#include "FuzzCheck.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <filesystem>
#include <vector>

// The folder the harnesses write their files in. It lies in memory where the system
// offers a memory file system (/dev/shm), so a save's sync to disk costs nothing and a
// harness that saves a file per input still runs thousands of inputs a second.
inline const QTemporaryDir &scratchFolder()
{
    static const QTemporaryDir folder(
        (QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath())
        + QStringLiteral("/orbanex-fuzz-XXXXXX"));
    require(folder.isValid());
    return folder;
}

// The names in a folder, hidden ones and links included, in no particular order. Read
// with the standard library: Qt's directory iterator costs more than a small harness's
// whole input.
inline QStringList folderEntries(const QString &path)
{
    QStringList names;
    for (const auto &entry : std::filesystem::directory_iterator(QFile::encodeName(path).toStdString()))
        names << QFile::decodeName(QByteArray::fromStdString(entry.path().filename().native()));
    return names;
}

// A fresh empty folder of the scratch folder: whatever the previous input left goes.
// The folder stays, and only what it holds is removed: most inputs leave a file or none.
inline QString emptyScratchFolder(const QString &name)
{
    QString path = scratchFolder().filePath(name);
    const std::filesystem::path folder = QFile::encodeName(path).toStdString();
    std::filesystem::create_directories(folder);
    const std::vector<std::filesystem::directory_entry> left(std::filesystem::directory_iterator(folder), {});
    for (const auto &entry : left)
        std::filesystem::remove_all(entry.path());
    return path;
}

// Everything in the scratch folder, names relative to it, so a harness can tell that
// nothing was written where it should not be.
inline QStringList scratchContents()
{
    return folderEntries(scratchFolder().path());
}

inline QByteArray fileContents(const QString &path)
{
    QFile file(path);
    require(file.open(QIODevice::ReadOnly));
    return file.readAll();
}
