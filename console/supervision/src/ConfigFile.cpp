#include "supervision/ConfigFile.h"

#include "SupervisionLog.h"
#include "safefile/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace orbanex {

namespace {
constexpr qsizetype kPortFieldEnd = 5; // "COMnn"
constexpr qsizetype kFullLength = 7;   // "COMnn,s"
constexpr qsizetype kPortFieldStart = 3;
constexpr qsizetype kWindowStateAt = 6;
} // namespace

ConfigFile::ConfigFile(QString path) : m_path(std::move(path)) {}

QString ConfigFile::DefaultPath()
{
    // A folder of its own under the per-user configuration folder, found the
    // same way whatever application name the calling program sets.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base + QStringLiteral("/orbanex/orbanex.cfg");
}

bool ConfigFile::Exists() const
{
    return QFileInfo(m_path).isFile();
}

int ConfigFile::LeadingNumber(QByteArrayView text)
{
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

ConsoleConfig ConfigFile::Read() const
{
    ConsoleConfig config;
    if (!Exists())
        return config;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSupervision).noquote() << "Cannot read" << m_path << ":" << file.errorString();
        return config;
    }
    const QByteArray head = file.read(kFullLength);
    config.comPort = LeadingNumber(head.mid(kPortFieldStart, kPortFieldEnd - kPortFieldStart));
    if (head.size() >= kFullLength)
        config.windowState = LeadingNumber(head.mid(kWindowStateAt, 1));
    return config;
}

std::optional<QString> ConfigFile::Write(int comPort, int windowState) const
{
    const QByteArray text = QString::asprintf("COM%02d,%d", comPort, windowState).toLatin1();
    const auto failure = [this](const QString &cause) {
        return QStringLiteral("The configuration file %1 could not be written: %2")
            .arg(QDir::toNativeSeparators(m_path), cause);
    };

    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        return failure(QStringLiteral("the folder %1 cannot be created").arg(QDir::toNativeSeparators(folder)));

    // A failed write leaves the previous settings intact.
    if (const auto failed = safefile::saveFile(m_path, text))
        return failure(failed->reason);
    return std::nullopt;
}

} // namespace orbanex
