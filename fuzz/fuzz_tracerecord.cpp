// Fuzz target: one record of the traffic trace, for any received frame and reply. The
// record reads back: each half gives its length byte, command, flag, data and checksum
// in hexadecimal, then the same as numbers and the raw data bytes.
#include "FuzzCheck.h"
#include "link/TraceRecord.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstdio>

using namespace orbanex;

namespace {

// Reads the record from the front, failing the run on anything it does not expect.
class RecordReader {
public:
    explicit RecordReader(QByteArrayView text) : m_text(text) {}

    void expect(QByteArrayView literal)
    {
        require(m_text.startsWith(literal));
        m_text = m_text.sliced(literal.size());
    }
    unsigned hexByte()
    {
        require(m_text.size() >= 5 && m_text.startsWith("0x"));
        bool ok = false;
        const unsigned value = m_text.sliced(2, 2).toUInt(&ok, 16);
        require(ok && m_text.at(2) != '+' && m_text.at(2) != '-');
        m_text = m_text.sliced(4);
        return value;
    }
    void half(const char *title, int lengthByte, std::uint8_t command, std::uint8_t flag,
              std::span<const std::uint8_t> data, std::uint8_t sum)
    {
        expect(title);
        require(hexByte() == unsigned(lengthByte & 0xFF));
        expect(",");
        require(hexByte() == command);
        expect(",");
        require(hexByte() == flag);
        expect(" - ");
        for (std::uint8_t byte : data) {
            require(hexByte() == byte);
            expect(",");
        }
        expect(" - ");
        require(hexByte() == sum);
        expect(",\r\n\t");
        char numbers[32];
        const int n = std::snprintf(numbers, sizeof numbers, "%d,", lengthByte);
        expect(QByteArrayView(numbers, n));
        require(!m_text.isEmpty() && std::uint8_t(m_text.front()) == command);
        m_text = m_text.sliced(1);
        const int m = std::snprintf(numbers, sizeof numbers, ",%d,", int(flag));
        expect(QByteArrayView(numbers, m));
        expect(QByteArrayView(reinterpret_cast<const char *>(data.data()), qsizetype(data.size())));
    }
    bool atEnd() const { return m_text.isEmpty(); }

private:
    QByteArrayView m_text;
};

std::uint8_t take(const std::uint8_t *&data, const std::uint8_t *end)
{
    return data < end ? *data++ : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::uint8_t *end = data + size;
    ReceivedFrame received;
    received.rxCommand = take(data, end);
    received.rxFlag = take(data, end);
    received.rxSum = take(data, end);
    received.rxLength = std::min<int>(take(data, end), kMaxRxDataBytes);
    ReplyFrame reply;
    reply.replyCommand = take(data, end);
    reply.replyFlag = take(data, end);
    const std::uint8_t txSum = take(data, end);
    reply.replyLength = std::min<int>(take(data, end), kMaxTxDataBytes);
    for (int i = 0; i < received.rxLength; ++i)
        received.rxData[std::size_t(i)] = take(data, end);
    for (int i = 0; i < reply.replyLength; ++i)
        reply.replyData[std::size_t(i)] = take(data, end);

    // One buffer for every input, as the trace keeps one for every record.
    static QByteArray record;
    formatTraceRecord(record, received, reply, txSum);
    RecordReader reader(record);
    reader.half("RX - ", received.rxLength + 2, received.rxCommand, received.rxFlag, received.data(), received.rxSum);
    reader.half("\r\nTX - ", reply.replyLength + 2, reply.replyCommand, reply.replyFlag, reply.data(), txSum);
    reader.expect("\r\n");
    require(reader.atEnd());
    return 0;
}
