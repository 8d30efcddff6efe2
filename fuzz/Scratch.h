#pragma once

#include "FuzzCheck.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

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

// A fresh empty folder of the scratch folder: whatever the previous input left goes.
inline QString emptyScratchFolder(const QString &name)
{
    QDir folder(scratchFolder().filePath(name));
    require(folder.removeRecursively() || !folder.exists());
    require(QDir().mkpath(folder.path()));
    return folder.path();
}

// Everything in the scratch folder, names relative to it, so a harness can tell that
// nothing was written where it should not be.
inline QStringList scratchContents()
{
    QStringList names;
    const QDir root(scratchFolder().path());
    for (const QString &name : root.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        names << name;
    return names;
}

inline QByteArray fileContents(const QString &path)
{
    QFile file(path);
    require(file.open(QIODevice::ReadOnly));
    return file.readAll();
}
