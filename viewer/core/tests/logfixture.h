#pragma once

// Test helpers that build log files field by field and a device that reads
// them back in small pieces or fails on request.

#include <QByteArray>
#include <QIODevice>
#include <QList>

namespace logscope {

inline constexpr int kRecordBytes = 64;

class RecordBuilder {
public:
    RecordBuilder &word(int offset, quint16 value)
    {
        m_bytes[offset] = char(value >> 8);
        m_bytes[offset + 1] = char(value & 0xFF);
        return *this;
    }
    RecordBuilder &byte(int offset, quint8 value)
    {
        m_bytes[offset] = char(value);
        return *this;
    }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes = QByteArray(kRecordBytes, '\0');
};

// The two header bytes, the records, then any trailing bytes.
inline QByteArray logFile(const QList<QByteArray> &records, const QByteArray &trailing = {})
{
    QByteArray file("\x5A\xA5", 2);
    for (const QByteArray &record : records)
        file += record;
    return file + trailing;
}

// Serves `data` at most `chunk` bytes per read, claims `size` bytes, and fails
// every read once `failAt` bytes have been served (never when negative).
class PieceDevice : public QIODevice {
public:
    PieceDevice(QByteArray data, qint64 chunk, qint64 size = -1, qint64 failAt = -1)
        : m_data(std::move(data)), m_chunk(chunk), m_size(size < 0 ? m_data.size() : size), m_failAt(failAt)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        if (m_failAt >= 0 && m_served >= m_failAt) {
            setErrorString(QStringLiteral("medium removed"));
            return -1;
        }
        const qint64 n = std::min({max, m_chunk, qint64(m_data.size()) - m_served});
        std::copy_n(m_data.constData() + m_served, n, out);
        m_served += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_chunk;
    qint64 m_size;
    qint64 m_failAt;
    qint64 m_served = 0;
};

} // namespace logscope
