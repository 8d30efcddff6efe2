#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>

namespace safefile::testing {

// A folder on a disk that is full, for tests that save. Where this process may
// mount, the folder is a small tmpfs that fill() packs to the last byte, so
// writes fail with "No space left on device". Elsewhere the file-size limit of
// the process is lowered to zero while the disk is "full" (SIGXFSZ ignored), so
// writes to files fail with "File too large". Files placed before fill() stay
// readable; the limit or the mount goes with the object.
class FullDisk {
public:
    FullDisk()
    {
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~FullDisk()
    {
        empty();
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Takes the last free byte.
    void fill()
    {
        if (m_mounted) {
            QFile filler(m_dir.filePath(QStringLiteral(".filler")));
            if (filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
                const QByteArray block(4096, 'f');
                while (filler.write(block) > 0) {
                }
                const QByteArray byte(1, 'f');
                while (filler.write(byte) > 0) {
                }
            }
            return;
        }
        getrlimit(RLIMIT_FSIZE, &m_savedLimit);
        m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = m_savedLimit;
        none.rlim_cur = 0;
        m_limited = setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
    // Gives the space back, so the test can look at what is left.
    void empty()
    {
        if (m_limited) {
            setrlimit(RLIMIT_FSIZE, &m_savedLimit);
            std::signal(SIGXFSZ, m_savedHandler);
            m_limited = false;
        }
        QFile::remove(m_dir.filePath(QStringLiteral(".filler")));
    }

    // The system's words for a write to this full disk.
    QString reason() const { return QString::fromLocal8Bit(std::strerror(m_mounted ? ENOSPC : EFBIG)); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    bool m_limited = false;
    rlimit m_savedLimit{};
    void (*m_savedHandler)(int) = nullptr;
};

} // namespace safefile::testing
