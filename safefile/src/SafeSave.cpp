#include "safefile/SafeSave.h"
#include "SystemReason.h"

#include "safefile/RegularFile.h"
#include "safefile/TargetFolder.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace safefile {

namespace {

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

// The temporary file: written without a buffer of its own, so no write is held
// back until commit(), where a failure could go unnoticed. A write that stops
// short (the disk filled up) sets no error; writing the rest again makes the
// system call fail and say why. The first failure is the save's failure at once,
// so a caller whose encoder gives up on it learns the system's reason.
class SafeSave::CheckedFile : public QIODevice {
public:
    CheckedFile(int fd, std::optional<SaveFailure> &failure, bool targetExisted)
        : m_fd(fd), m_failure(failure), m_targetExisted(targetExisted)
    {
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    ~CheckedFile() override { closeFile(); }
    CheckedFile(const CheckedFile &) = delete;
    CheckedFile &operator=(const CheckedFile &) = delete;

    bool isSequential() const override { return true; }
    int handle() const { return m_fd; }
    // 0 when the file was closed without an error, else the error.
    int closeFile()
    {
        if (m_fd < 0)
            return 0;
        const int closed = ::close(m_fd);
        m_fd = -1;
        return closed == 0 || errno == EINTR ? 0 : errno;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        if (m_failure || m_fd < 0)
            return -1;
        qint64 done = 0;
        while (done < size) {
            const ssize_t written = ::write(m_fd, data + done, size_t(size - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                m_failure =
                    SaveFailure{SaveFailure::Step::Write, m_targetExisted, systemReason(written < 0 ? errno : EIO)};
                setErrorString(m_failure->reason);
                return -1;
            }
            done += written;
        }
        return size;
    }

private:
    int m_fd;
    std::optional<SaveFailure> &m_failure;
    bool m_targetExisted;
};

SafeSave::SafeSave(const QString &path, Interleave interleave) : m_path(path), m_interleave(std::move(interleave)) {}

SafeSave::~SafeSave()
{
    discardTemporary();
}

void SafeSave::at(SaveMoment moment) const
{
    if (m_interleave)
        m_interleave(moment);
}

void SafeSave::discardTemporary()
{
    if (m_file)
        m_file->closeFile();
    if (!m_temporaryName.isEmpty())
        ::unlinkat(m_folder->fd(), m_temporaryName.constData(), 0);
    m_temporaryName.clear();
}

void SafeSave::fail(SaveFailure::Step step, const QString &reason)
{
    if (!m_failure)
        m_failure = SaveFailure{step, m_targetExisted, reason};
    discardTemporary();
    m_held.close();
}

bool SafeSave::open()
{
    m_folder = std::make_unique<TargetFolder>(m_path, [this] { at(SaveMoment::Checked); });
    if (!m_folder->refusal().isEmpty()) {
        fail(SaveFailure::Step::Open, m_folder->refusal());
        return false;
    }
    struct stat status {};
    const int lookup =
        ::fstatat(m_folder->fd(), m_folder->name().constData(), &status, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
    m_targetExisted = lookup == 0;
    if (lookup != 0 && lookup != ENOENT) {
        fail(SaveFailure::Step::Open, systemReason(lookup));
        return false;
    }
    if (m_targetExisted && S_ISDIR(status.st_mode)) {
        fail(SaveFailure::Step::Open, systemReason(EISDIR));
        return false;
    }
    // Every link as the target was followed when the folder was opened; one found
    // now was put there since, and is not followed.
    if (m_targetExisted && S_ISLNK(status.st_mode)) {
        fail(SaveFailure::Step::Open, systemReason(ELOOP));
        return false;
    }
    // A pipe or a device is no file to replace; writing to it could block.
    if (m_targetExisted && !S_ISREG(status.st_mode)) {
        fail(SaveFailure::Step::Open, kNotRegularFile);
        return false;
    }
    if (m_targetExisted && ::faccessat(m_folder->fd(), m_folder->name().constData(), W_OK, 0) != 0) {
        fail(SaveFailure::Step::Open, systemReason(errno));
        return false;
    }
    at(SaveMoment::Creating);
    return createTemporary(m_targetExisted ? &status : nullptr);
}

// The temporary file gets a name of its own beside the target, created only where
// no entry of that name exists and never through a link. It takes the permissions
// of the file it replaces; a new file gets those the user's file-creation mask
// allows.
bool SafeSave::createTemporary(const struct stat *replaced)
{
    constexpr int kAttempts = 100;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < kAttempts; ++attempt) {
        m_temporaryName =
            QByteArrayLiteral(".saving-") + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        fd = ::openat(m_folder->fd(), m_temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const int error = errno;
        m_temporaryName.clear();
        // The user's own file in a folder the user may not write: only a rewrite in
        // place can save it.
        if (error == EACCES && replaced) {
            m_inPlace = true;
            m_held.open(QIODevice::WriteOnly);
            return true;
        }
        fail(SaveFailure::Step::Open, systemReason(error));
        return false;
    }
    m_file = std::make_unique<CheckedFile>(fd, m_failure, m_targetExisted);
    if (replaced && ::fchmod(fd, replaced->st_mode & 0777) != 0) {
        fail(SaveFailure::Step::Open, systemReason(errno));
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
    if (m_failure || (!m_file && !m_inPlace)) {
        discardTemporary();
        return false;
    }
    if (m_inPlace) {
        at(SaveMoment::Replacing);
        return rewriteInPlace();
    }
    // Some file systems report a full disk or quota only when the data goes to
    // disk, or when the file is closed.
    if (::fdatasync(m_file->handle()) != 0 && errno != EINVAL && errno != EROFS) {
        fail(SaveFailure::Step::Write, systemReason(errno));
        return false;
    }
    if (const int error = m_file->closeFile()) {
        fail(SaveFailure::Step::Write, systemReason(error));
        return false;
    }
    return replaceTarget();
}

// The rename replaces whatever holds the target's name, a link too, and never
// follows one. The folder is synced afterwards so the new name survives a crash;
// a file system that cannot sync a folder has its new name already.
bool SafeSave::replaceTarget()
{
    at(SaveMoment::Replacing);
    const int folder = m_folder->fd();
    if (::renameat(folder, m_temporaryName.constData(), folder, m_folder->name().constData()) != 0) {
        fail(SaveFailure::Step::Write, systemReason(errno));
        return false;
    }
    m_temporaryName.clear();
    const int readable = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable >= 0) {
        ::fsync(readable);
        ::close(readable);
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
    const int fd = ::openat(m_folder->fd(), m_folder->name().constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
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
