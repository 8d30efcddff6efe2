#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <functional>
#include <thread>
#include <unistd.h>

namespace safefile::testing {

// A folder where another program keeps putting a symbolic link to a file outside
// the folder at a name and taking it away again, for tests that a save to that
// name never writes outside, however the two interleave.
class LinkRace {
public:
    static inline const QByteArray kVictim{"the file outside the folder"};

    LinkRace()
    {
        QDir root(m_dir.path());
        root.mkdir(QStringLiteral("folder"));
        root.mkdir(QStringLiteral("outside"));
        QFile victim(m_dir.filePath(QStringLiteral("outside/victim")));
        if (victim.open(QIODevice::WriteOnly))
            victim.write(kVictim);
    }

    QString folder() const { return m_dir.filePath(QStringLiteral("folder")); }

    // Calls save with the path of `name` in the folder `times` times while the
    // link flips at that name on a thread of its own.
    void run(const QString &name, const std::function<void(const QString &path)> &save, int times = 200)
    {
        const QString path = folder() + u'/' + name;
        const QByteArray entry = QFile::encodeName(path);
        std::atomic<bool> stop{false};
        // A file a save put at the name is taken away too, so the link comes
        // back before the next save.
        std::thread flipper([&] {
            while (!stop) {
                if (::symlink("../outside/victim", entry.constData()) == 0 || errno == EEXIST)
                    ::unlink(entry.constData());
            }
        });
        for (int i = 0; i < times; ++i)
            save(path);
        stop = true;
        flipper.join();
        ::unlink(entry.constData());
    }

    // True when the file outside kept its contents and nothing else appeared beside it.
    bool outsideUntouched() const
    {
        QFile victim(m_dir.filePath(QStringLiteral("outside/victim")));
        return victim.open(QIODevice::ReadOnly) && victim.readAll() == kVictim
               && QDir(m_dir.filePath(QStringLiteral("outside"))).entryList(QDir::Files | QDir::Hidden | QDir::System)
                      == QStringList{QStringLiteral("victim")};
    }

private:
    QTemporaryDir m_dir;
};

} // namespace safefile::testing
