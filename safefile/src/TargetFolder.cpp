#include "safefile/TargetFolder.h"
#include "SystemReason.h"

#include "safefile/FinalPath.h"
#include "safefile/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace safefile {

QString linkOutsideFolderReason(const QString &finalPath)
{
    return QStringLiteral("It is a link to %1, outside its folder").arg(finalPath);
}

TargetFolder::TargetFolder(const QString &path, const std::function<void()> &checked)
{
    m_finalPath = safefile::finalPath(path);
    if (m_finalPath.isEmpty()) {
        m_refusal = systemReason(ELOOP);
        return;
    }
    const QString folder = resolvedFolder(QFileInfo(path).absolutePath());
    if (!liesUnder(m_finalPath, folder)) {
        m_refusal = linkOutsideFolderReason(m_finalPath);
        return;
    }
    if (checked)
        checked();
    const QFileInfo final(m_finalPath);
    m_name = QFile::encodeName(final.fileName());
    m_fd = ::open(QFile::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) {
        m_refusal = systemReason(errno);
        return;
    }
    // Down to the folder of the final file one name at a time, none of them a link.
    const QString below = final.path().mid(folder.size());
    for (const QString &part : below.split(u'/', Qt::SkipEmptyParts)) {
        const int next =
            ::openat(m_fd, QFile::encodeName(part).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        ::close(m_fd);
        m_fd = next;
        if (m_fd < 0) {
            m_refusal = systemReason(error);
            return;
        }
    }
}

TargetFolder::~TargetFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int openTruncated(const QString &path, QString &refusal)
{
    const TargetFolder folder(path);
    if (!folder.refusal().isEmpty()) {
        refusal = folder.refusal();
        return -1;
    }
    // Without waiting, so a pipe is recognised instead of blocking until a reader
    // appears; O_TRUNC does nothing to a pipe or a device.
    const int fd = ::openat(folder.fd(), folder.name().constData(),
                            O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A pipe without a reader refuses a writer that does not wait; a folder
        // refuses any writer.
        const int error = errno;
        refusal = error == ENXIO || error == EISDIR ? kNotRegularFile : systemReason(error);
        return -1;
    }
    struct stat status {};
    int error = ::fstat(fd, &status) == 0 ? 0 : errno;
    if (error == 0 && !S_ISREG(status.st_mode)) {
        ::close(fd);
        refusal = kNotRegularFile;
        return -1;
    }
    if (error == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        error = errno;
    if (error == 0)
        return fd;
    ::close(fd);
    refusal = systemReason(error);
    return -1;
}

} // namespace safefile
