#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

namespace safefile::testing {

// 64 GiB: far more than this machine could hold in memory.
inline constexpr qint64 kHugeFileBytes = qint64(64) << 30;

// Makes path a file of `size` bytes that takes no room on disk: a hole of zeros
// the file system does not store. For tests that a reader checks a length
// before it reads. True when the file is there.
inline bool makeSparseFile(const QString &path, qint64 size = kHugeFileBytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool sized = ::ftruncate(fd, off_t(size)) == 0;
    ::close(fd);
    return sized;
}

} // namespace safefile::testing
