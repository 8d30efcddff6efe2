#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace orbanex::live {

// A recording of value box updates as semicolon-separated text, one block a
// page: an empty line before every block but the first, a header line ("t;"
// and the captions), then one line an update ("12.345;850;1.02;"): the seconds
// since the recording began to the millisecond, then each box's number, empty
// where its text was not a number. Numbers use `decimalPoint`.
//
// Each line goes to the system as it is written; sync() puts what was written
// on disk. The file is made only in the folder chosen: a symbolic link as the
// target is followed only to a file in that folder or below it, and anything but
// a regular file is refused. After a failed write or sync nothing more is
// written, and what was written before stays.
class CsvRecording {
public:
    // The recording, or the reason it could not be started.
    static std::variant<std::unique_ptr<CsvRecording>, QString> create(const QString &path, const QString &folder,
                                                                       const QString &decimalPoint);
    ~CsvRecording();
    CsvRecording(const CsvRecording &) = delete;
    CsvRecording &operator=(const CsvRecording &) = delete;

    // A page's block begins, with a column for each caption.
    bool startBlock(const QByteArrayList &captions);
    bool writeRow(qint64 milliseconds, const std::vector<std::optional<double>> &numbers);
    // Puts what was written on disk; true at once when nothing is waiting.
    bool sync();

    const QString &path() const { return m_path; }
    // The system's reason for the first failure; empty while the recording runs.
    const QString &failure() const { return m_failure; }

private:
    CsvRecording(int fd, QString path, const QString &decimalPoint);
    bool write(const QByteArray &line);

    int m_fd;
    QString m_path;
    QByteArray m_decimalPoint;
    QString m_failure;
    bool m_blockWritten = false;
    bool m_unsynced = false;
};

} // namespace orbanex::live
