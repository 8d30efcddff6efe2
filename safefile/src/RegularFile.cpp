#include "safefile/RegularFile.h"
#include "SystemReason.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace safefile {

QString openRegularFile(QFile &file, const QString &path, QIODevice::OpenMode mode)
{
    // Opening without waiting lets a pipe be recognised instead of blocking
    // until a writer appears.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);
    struct stat status {};
    QString refusal;
    // The failures of fstat and of fcntl below read alike: each reports its own errno.
    if (::fstat(fd, &status) != 0)
        refusal = systemReason(errno); // NOLINT(bugprone-branch-clone)
    else if (S_ISDIR(status.st_mode))
        refusal = systemReason(EISDIR);
    else if (!S_ISREG(status.st_mode))
        refusal = kNotRegularFile;
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        refusal = systemReason(errno);
    if (refusal.isEmpty() && !file.open(fd, mode, QFileDevice::AutoCloseHandle))
        refusal = file.errorString();
    if (!refusal.isEmpty())
        ::close(fd);
    return refusal;
}

} // namespace safefile
