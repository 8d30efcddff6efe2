#include "supervision/ConfigFile.h"

#include "SupervisionLog.h"
#include "safefile/RegularFile.h"
#include "safefile/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace orbanex {

namespace {
constexpr qsizetype kPortFieldEnd = 5; // "COMnn"
constexpr qsizetype kFullLength = 7;   // "COMnn,s"
constexpr qsizetype kPortFieldStart = 3;
constexpr qsizetype kWindowStateAt = 6;
// The longest path the system opens, without its terminating zero.
constexpr qsizetype kMaxDevicePath = 4095;
// Enough of the file for the longest device line: path, comma, state, line end.
constexpr qsizetype kDeviceLineRead = kMaxDevicePath + 4;

// A file whose line is a usable device path, optionally followed by a comma and a
// one-digit window state. Nothing when the file holds no such line.
std::optional<ConsoleConfig> ReadDeviceLine(const QByteArray &text)
{
    if (!text.startsWith('/'))
        return std::nullopt;
    const auto lineEnd = std::find_if(text.cbegin(), text.cend(), [](char c) { return c == '\n' || c == '\r'; });
    QByteArray line = text.left(lineEnd - text.cbegin());
    ConsoleConfig config;
    const qsizetype comma = line.lastIndexOf(',');
    if (comma >= 0 && comma == line.size() - 2 && line.back() >= '0' && line.back() <= '9') {
        config.windowState = line.back() - '0';
        line.truncate(comma);
    }
    const QString path = QString::fromUtf8(line);
    if (path.toUtf8() != line || !ConfigFile::IsUsableDevicePath(path))
        return std::nullopt;
    config.port = PortSetting::Device(path);
    return config;
}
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

bool ConfigFile::IsUsableDevicePath(const QString &path)
{
    if (!path.startsWith(QLatin1Char('/')) || path.toUtf8().size() > kMaxDevicePath)
        return false;
    return std::none_of(path.cbegin(), path.cend(),
                        [](QChar c) { return c.category() == QChar::Other_Control || c.isNull(); });
}

ConsoleConfig ConfigFile::Read() const
{
    ConsoleConfig config;
    if (!Exists())
        return config;
    // A pipe in its place would hold the start until someone writes to it.
    QFile file;
    if (const QString refusal = safefile::openRegularFile(file, m_path); !refusal.isEmpty()) {
        qCWarning(lcSupervision).noquote() << "Cannot read" << m_path << ":" << refusal;
        return config;
    }
    const QByteArray head = file.read(kDeviceLineRead);
    if (const std::optional<ConsoleConfig> device = ReadDeviceLine(head))
        return *device;
    config.port = PortSetting::Com(LeadingNumber(head.mid(kPortFieldStart, kPortFieldEnd - kPortFieldStart)));
    if (head.size() >= kFullLength)
        config.windowState = LeadingNumber(head.mid(kWindowStateAt, 1));
    return config;
}

std::optional<QString> ConfigFile::Write(const PortSetting &port, int windowState) const
{
    const QByteArray text = port.isDevice() ? port.device.toUtf8() + ',' + QByteArray::number(windowState)
                                            : QString::asprintf("COM%02d,%d", port.comPort, windowState).toLatin1();
    const auto failure = [this](const QString &cause) {
        return QStringLiteral("The configuration file %1 could not be written: %2")
            .arg(QDir::toNativeSeparators(m_path), cause);
    };

    // The file never names a device it would not read back.
    if (port.isDevice() && !IsUsableDevicePath(port.device))
        return failure(QStringLiteral("%1 is not the path of a device").arg(port.device));

    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        return failure(QStringLiteral("the folder %1 cannot be created").arg(QDir::toNativeSeparators(folder)));

    // A failed write leaves the previous settings intact.
    if (const auto failed = safefile::saveFile(m_path, text))
        return failure(failed->reason);
    return std::nullopt;
}

} // namespace orbanex
