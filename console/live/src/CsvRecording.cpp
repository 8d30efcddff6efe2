/*
 * Builds each header and row as one byte string and sends it to a file descriptor through write().
 * create() works out where the path really leads before it opens the file, and the object then
 * owns the descriptor until its destructor syncs and closes it. The first error in write() or
 * sync() is kept in m_failure, and from then on both return false without touching the file.
 */
#include "live/CsvRecording.h"

#include "safefile/FinalPath.h"
#include "safefile/TargetFolder.h"

#include <QFileInfo>

#include <cerrno>
#include <charconv>
#include <unistd.h>

namespace orbanex::live {

namespace {

// A caption as a column name: a ';' or a line break in it would split the header.
QByteArray columnName(QByteArray caption)
{
    for (char &c : caption) {
        if (c == ';' || c == '\n' || c == '\r')
            c = ' ';
    }
    return caption;
}

void appendNumber(QByteArray &line, double value, const QByteArray &decimalPoint)
{
    char digits[64];
    // Without a format, to_chars gives the shortest text that reads back as the same double, with
    // '.' in any locale, so the loop below can swap the point. -0.0 equals 0 and is therefore
    // written as "0", not "-0".
    const auto result = std::to_chars(digits, digits + sizeof digits, value == 0 ? 0.0 : value);
    for (const char *c = digits; c != result.ptr; ++c) {
        if (*c == '.')
            line += decimalPoint;
        else
            line += *c;
    }
}

} // namespace

std::variant<std::unique_ptr<CsvRecording>, QString> CsvRecording::create(const QString &path, const QString &folder,
                                                                          const QString &decimalPoint)
{
    const QString target = safefile::finalPath(path);
    if (target.isEmpty())
        return QStringLiteral("Too many levels of symbolic links");
    if (!safefile::liesUnder(target, safefile::resolvedFolder(folder))) {
        if (QFileInfo(path).isSymLink())
            return safefile::linkOutsideFolderReason(target);
        return QStringLiteral("It lies outside the folder %1").arg(folder);
    }
    // Opened in its folder without following a link, so one swapped in after the check
    // cannot send the recording elsewhere; a pipe or a device is refused without waiting.
    QString refusal;
    const int fd = safefile::openTruncated(path, refusal);
    if (fd < 0)
        return refusal;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<CsvRecording>(new CsvRecording(fd, target, decimalPoint));
}

CsvRecording::CsvRecording(int fd, QString path, const QString &decimalPoint)
    : m_fd(fd), m_path(std::move(path)), m_decimalPoint(decimalPoint.toUtf8())
{
}

CsvRecording::~CsvRecording()
{
    sync();
    ::close(m_fd);
}

bool CsvRecording::startBlock(const QByteArrayList &captions)
{
    QByteArray lines = m_blockWritten ? QByteArray("\n") : QByteArray();
    lines += "t;";
    for (const QByteArray &caption : captions) {
        lines += columnName(caption);
        lines += ';';
    }
    lines += '\n';
    // This can be set before the result of the write is known, because after a failure no later
    // block is written anyway.
    m_blockWritten = true;
    return write(lines);
}

bool CsvRecording::writeRow(qint64 milliseconds, const std::vector<std::optional<double>> &numbers)
{
    // 61001 becomes "61", the decimal point and "001"; without the padding, 50 ms would read as
    // 0.50 s. The time must not be negative, or a minus sign would land after the point.
    QByteArray line = QByteArray::number(milliseconds / 1000) + m_decimalPoint;
    line += QByteArray::number(milliseconds % 1000).rightJustified(3, '0');
    line += ';';
    for (const std::optional<double> &number : numbers) {
        if (number)
            appendNumber(line, *number, m_decimalPoint);
        line += ';';
    }
    line += '\n';
    return write(line);
}

bool CsvRecording::write(const QByteArray &line)
{
    if (!m_failure.isEmpty())
        return false;
    const char *data = line.constData();
    qsizetype left = line.size();
    // The system may take only part of the line, so the loop goes on from the first byte not yet
    // written.
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        // A return of 0 sets no errno, so it is reported as a full disk.
        if (written <= 0) {
            m_failure = qt_error_string(written < 0 ? errno : ENOSPC);
            return false;
        }
        data += written;
        left -= written;
    }
    m_unsynced = true;
    return true;
}

bool CsvRecording::sync()
{
    if (!m_failure.isEmpty())
        return false;
    if (!m_unsynced)
        return true;
    if (::fdatasync(m_fd) != 0) {
        m_failure = qt_error_string(errno);
        return false;
    }
    m_unsynced = false;
    return true;
}

} // namespace orbanex::live
