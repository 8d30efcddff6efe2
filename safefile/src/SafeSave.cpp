#include "safefile/SafeSave.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace safefile {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString SaveFailure::action() const
{
    if (step == Step::Write)
        return QStringLiteral("write");
    return targetExisted ? QStringLiteral("replace") : QStringLiteral("create");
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
}

bool SafeSave::open()
{
    struct stat status {};
    m_targetExisted = ::stat(QFile::encodeName(m_path).constData(), &status) == 0;
    if (m_targetExisted && S_ISDIR(status.st_mode)) {
        fail(SaveFailure::Step::Open, systemReason(EISDIR));
        return false;
    }
    // A pipe or a device is no file to replace; writing to it could block.
    if (m_targetExisted && !S_ISREG(status.st_mode)) {
        fail(SaveFailure::Step::Open, QStringLiteral("Not a regular file"));
        return false;
    }
    m_file = std::make_unique<CheckedFile>(m_path);
    m_file->setDirectWriteFallback(true);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        fail(SaveFailure::Step::Open, m_file->errorString());
        return false;
    }
    return true;
}

QIODevice &SafeSave::device()
{
    return *m_file;
}

bool SafeSave::commit()
{
    if (m_failure || !m_file)
        return false;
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
