#include "safefile/SafeSave.h"

#include "safefile/FinalPath.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace safefile {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes all of bytes at offset; false with errno set when the system refused
// some of them. `changed` turns true once any byte reached the file.
bool writeAllAt(int fd, QByteArrayView bytes, bool &changed)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::pwrite(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        changed = true;
        done += written;
    }
    return true;
}

// Makes sure the disk holds room for a file of `size` bytes before any of the
// old one is overwritten. 0 when it does, else the error that says why not.
int reserveSpace(int fd, const struct stat &status, qsizetype size)
{
    if (size == 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(size)) == 0)
        return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    // The file system cannot reserve; count the free blocks instead.
    struct statvfs disk {};
    if (::fstatvfs(fd, &disk) != 0)
        return 0;
    const auto held = qint64(status.st_blocks) * 512;
    const qint64 free = qint64(disk.f_bavail) * qint64(disk.f_frsize);
    return free >= qint64(size) - held ? 0 : ENOSPC;
}

} // namespace

QString SaveFailure::action() const
{
    if (step == Step::Write)
        return QStringLiteral("write");
    return targetExisted ? QStringLiteral("replace") : QStringLiteral("create");
}

QString linkOutsideFolderReason(const QString &finalPath)
{
    return QStringLiteral("It is a link to %1, outside its folder").arg(finalPath);
}

// A save file that writes without a buffer of its own and turns a short write
// into a failure with the system's reason. A write that stops short (the disk
// filled up) sets no error; writing the rest again makes the system call fail
// and report why. Unbuffered, no write is held back until commit(), where a
// failure could go unnoticed.
class SafeSave::CheckedFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;

    std::optional<QString> writeFailure;

protected:
    qint64 writeData(const char *data, qint64 size) override
    {
        if (writeFailure)
            return -1;
        qint64 done = 0;
        while (done < size) {
            const qint64 written = QSaveFile::writeData(data + done, size - done);
            if (written <= 0) {
                writeFailure = written < 0 ? errorString() : systemReason(EIO);
                return -1;
            }
            done += written;
        }
        return size;
    }
};

SafeSave::SafeSave(const QString &path) : m_path(path) {}

SafeSave::~SafeSave() = default;

void SafeSave::fail(SaveFailure::Step step, const QString &reason)
{
    if (!m_failure)
        m_failure = SaveFailure{step, m_targetExisted, reason};
    if (m_file)
        m_file->cancelWriting();
    m_held.close();
}

bool SafeSave::open()
{
    m_finalPath = finalPath(m_path);
    if (m_finalPath.isEmpty()) {
        fail(SaveFailure::Step::Open, systemReason(ELOOP));
        return false;
    }
    const QByteArray target = QFile::encodeName(m_finalPath);
    struct stat status {};
    m_targetExisted = ::stat(target.constData(), &status) == 0;
    if (!liesUnder(m_finalPath, resolvedFolder(QFileInfo(m_path).absolutePath()))) {
        fail(SaveFailure::Step::Open, linkOutsideFolderReason(m_finalPath));
        return false;
    }
    if (m_targetExisted && S_ISDIR(status.st_mode)) {
        fail(SaveFailure::Step::Open, systemReason(EISDIR));
        return false;
    }
    // A pipe or a device is no file to replace; writing to it could block.
    if (m_targetExisted && !S_ISREG(status.st_mode)) {
        fail(SaveFailure::Step::Open, QStringLiteral("Not a regular file"));
        return false;
    }
    if (m_targetExisted && ::access(target.constData(), W_OK) != 0) {
        fail(SaveFailure::Step::Open, systemReason(errno));
        return false;
    }
    const QByteArray folder = QFile::encodeName(QFileInfo(m_finalPath).path());
    m_inPlace = m_targetExisted && ::access(folder.constData(), W_OK | X_OK) != 0 && errno == EACCES;
    if (m_inPlace) {
        m_held.open(QIODevice::WriteOnly);
        return true;
    }
    m_file = std::make_unique<CheckedFile>(m_finalPath);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        fail(SaveFailure::Step::Open, m_file->errorString());
        return false;
    }
    return true;
}

QIODevice &SafeSave::device()
{
    if (m_inPlace)
        return m_held;
    return *m_file;
}

bool SafeSave::commit()
{
    if (m_failure || (!m_file && !m_inPlace))
        return false;
    if (m_inPlace)
        return rewriteInPlace();
    if (m_file->writeFailure) {
        fail(SaveFailure::Step::Write, *m_file->writeFailure);
        return false;
    }
    if (!m_file->flush()) {
        fail(SaveFailure::Step::Write, m_file->errorString());
        return false;
    }
    // Some file systems report a full disk or quota only when the data goes to
    // disk; commit() would ignore that.
    if (::fdatasync(m_file->handle()) != 0 && errno != EINVAL && errno != EROFS) {
        fail(SaveFailure::Step::Write, systemReason(errno));
        return false;
    }
    if (!m_file->commit()) {
        fail(SaveFailure::Step::Write, m_file->errorString());
        return false;
    }
    return true;
}

// The old file is overwritten only once the room for the new one is reserved,
// and its contents are kept to be put back should a write fail all the same
// (a file system that reserves nothing, or one that writes every block anew).
bool SafeSave::rewriteInPlace()
{
    const QByteArray bytes = m_held.data();
    m_held.close();
    const int fd = ::open(QFile::encodeName(m_finalPath).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        fail(SaveFailure::Step::Open, systemReason(errno));
        return false;
    }
    struct stat status {};
    QByteArray old;
    int error = ::fstat(fd, &status) == 0 ? 0 : errno;
    if (error == 0 && !S_ISREG(status.st_mode))
        error = EINVAL;
    if (error == 0) {
        old.resize(qsizetype(status.st_size));
        const ssize_t got = ::pread(fd, old.data(), size_t(old.size()), 0);
        error = got == ssize_t(old.size()) ? 0 : (got < 0 ? errno : EIO);
    }
    if (error == 0)
        error = reserveSpace(fd, status, bytes.size());
    if (error != 0) {
        ::close(fd);
        fail(SaveFailure::Step::Write, systemReason(error));
        return false;
    }
    bool changed = false;
    if (writeAllAt(fd, bytes, changed) && ::ftruncate(fd, off_t(bytes.size())) == 0
        && (::fdatasync(fd) == 0 || errno == EINVAL)) {
        ::close(fd);
        return true;
    }
    error = errno;
    bool restored = !changed;
    if (changed) {
        bool again = false;
        restored = writeAllAt(fd, old, again) && ::ftruncate(fd, off_t(old.size())) == 0
                   && (::fdatasync(fd) == 0 || errno == EINVAL);
    }
    ::close(fd);
    QString reason = systemReason(error);
    if (!restored)
        reason += QStringLiteral(" (the file is damaged: its old contents could not be put back)");
    fail(SaveFailure::Step::Write, reason);
    return false;
}

std::optional<SaveFailure> saveFile(const QString &path, QByteArrayView bytes)
{
    SafeSave save(path);
    if (save.open()) {
        save.device().write(bytes.data(), bytes.size());
        save.commit();
    }
    return save.failure();
}

} // namespace safefile
