/*
 * Decodes the payload bytes of several kinds of content into texts and numbers, and builds one
 * text for the way back. The list and text models gather raw bytes over several append calls, so
 * they need clear, append and parse in that order; the data and progress models decode one payload
 * in a single call. Except in reports, '|' separates fields, and in lists, texts and data '^' ends
 * the content. Bytes that do not fit a raw buffer are dropped without a signal.
 */
#include "session/ContentModels.h"

#include <algorithm>

namespace orbanex {

namespace {

// Copies what still fits behind length and returns the new length. The caller must keep length
// within the buffer size, because the unsigned subtraction would otherwise wrap to a huge room.
int appendBounded(std::span<std::uint8_t> buffer, int length, std::span<const std::uint8_t> bytes)
{
    const std::size_t kept = std::min(bytes.size(), buffer.size() - std::size_t(length));
    std::copy_n(bytes.begin(), kept, buffer.begin() + length);
    return length + int(kept);
}

const QByteArray &emptyText()
{
    // Static, so the reference handed out for a bad index stays valid after the call.
    static const QByteArray empty;
    return empty;
}

} // namespace

// Resets only the raw bytes and the id; the lines parsed before stay readable until the next
// parse.
void ListModel::clear()
{
    m_rawLength = 0;
    m_listId = 0;
}

void ListModel::append(std::span<const std::uint8_t> bytes)
{
    m_rawLength = appendBounded(m_raw, m_rawLength, bytes);
}

void ListModel::parse()
{
    m_listId = m_rawLength > 0 ? m_raw[0] : 0;
    m_lineCount = 0;
    QByteArray line;
    // Byte 0 is the list id, so the lines start at 1. Bytes 7, "A||B^" give id 7 and the lines
    // "A", "" and "B"; whatever follows '^' is ignored.
    for (int i = 1; i < m_rawLength && m_lineCount < kMaxListLines; ++i) {
        const std::uint8_t c = m_raw[std::size_t(i)];
        if (c == '|' || c == '^') {
            m_lines[std::size_t(m_lineCount++)] = line;
            line.clear();
            if (c == '^')
                return;
            continue;
        }
        line.append(char(c));
    }
    // A last line without its mark counts only when it has characters: "A|" gives one line, "A|^"
    // gives two.
    if (!line.isEmpty() && m_lineCount < kMaxListLines)
        m_lines[std::size_t(m_lineCount++)] = line;
}

const QByteArray &ListModel::line(int index) const
{
    if (index < 0 || index >= m_lineCount)
        return emptyText();
    return m_lines[std::size_t(index)];
}

QByteArray ListModel::lineByNumber(int number) const
{
    return line(number - 1);
}

void TextModel::clear()
{
    m_rawLength = 0;
    m_elementId = 0;
}

void TextModel::append(std::span<const std::uint8_t> bytes)
{
    m_rawLength = appendBounded(m_raw, m_rawLength, bytes);
}

void TextModel::parse()
{
    m_elementId = m_rawLength > 0 ? m_raw[0] : 0;
    m_text.clear();
    for (int i = 1; i < m_rawLength && m_text.size() < kMaxTextChars && m_raw[std::size_t(i)] != '^'; ++i)
        m_text.append(char(m_raw[std::size_t(i)]));
}

void DataModel::parse(std::span<const std::uint8_t> data)
{
    // Emptied before the checks, so a payload that is refused leaves no texts of the previous one
    // behind.
    for (QByteArray &text : m_texts)
        text.clear();
    m_setFlags.fill(0);
    if (data.size() < 2)
        return;
    const int first = data[0];
    const int last = data[1];
    if (first == 0 || first > kDataIndices || last > kDataIndices)
        return;
    // The first two bytes name an inclusive range of 1-based indices. Bytes 2, 3, "ab|c^" set text
    // 2 to "ab" and text 3 to "c".
    std::size_t pos = 2;
    for (int index = first; index <= last; ++index) {
        QByteArray &text = m_texts[std::size_t(index - 1)];
        for (;;) {
            // A text cut off by the end of the data keeps its characters but stays unflagged.
            if (pos >= data.size())
                return;
            const std::uint8_t c = data[pos];
            if (c == '|' || c == '^') {
                ++pos;
                m_setFlags[std::size_t(index - 1)] = 1;
                if (c == '^')
                    return;
                break;
            }
            if (text.size() >= kMaxDataTextChars)
                break; // unflagged; the next index goes on with this character
            text.append(char(c));
            ++pos;
        }
    }
}

const QByteArray &DataModel::text(int index) const
{
    if (index < 1 || index > kDataIndices)
        return emptyText();
    return m_texts[std::size_t(index - 1)];
}

bool DataModel::isSet(int index) const
{
    return index >= 1 && index <= kDataIndices && m_setFlags[std::size_t(index - 1)] != 0;
}

void DataModel::setReadbackLimit(int limit)
{
    // A text is taken while the length stays below the limit less 5, so the read-back
    // holds at most limit - 5 bytes, its end mark included.
    m_readbackLimit = std::min(limit, kMaxReadbackReply + 5);
}

void DataModel::clearReadback()
{
    m_readback.fill(0);
    m_readbackLength = 0;
}

bool DataModel::appendReadback(const QByteArray &text)
{
    // With a limit of 25, an empty read-back takes a text of 19 bytes, 20 with its mark, and
    // refuses one of 20. A refused text leaves the read-back unchanged.
    if (m_readbackLength + text.size() >= m_readbackLimit - 5)
        return false;
    const std::size_t needed = std::size_t(m_readbackLength) + std::size_t(text.size()) + 1;
    if (needed > m_readback.size())
        return false;
    std::copy(text.begin(), text.end(), m_readback.begin() + m_readbackLength);
    m_readbackLength += int(text.size());
    m_readback[std::size_t(m_readbackLength++)] = '|';
    return true;
}

void DataModel::finishReadback()
{
    // Turns the last separator into the end mark, so "a|b|" becomes "a|b^". An empty read-back
    // gets no mark.
    if (m_readbackLength > 0)
        m_readback[std::size_t(m_readbackLength - 1)] = '^';
}

void DataModel::setReadback(const QByteArrayList &values)
{
    clearReadback();
    for (const QByteArray &value : values)
        appendReadback(value);
    finishReadback();
}

void ProgressModel::parse(std::span<const std::uint8_t> data)
{
    m_elementId = data.empty() ? 0 : data[0];
    std::size_t pos = 1;
    // One number field: up to the next '|' (or the end); its leading digits count.
    const auto readNumber = [&]() {
        int value = 0;
        bool digits = true;
        for (int taken = 0; pos < data.size() && data[pos] != '|'; ++pos, ++taken) {
            const std::uint8_t c = data[pos];
            // After the first non-digit the scan still runs on to the '|', so the next field
            // starts in the right place: "12x4|7" gives 12 and 7.
            if (taken >= kMaxNumberChars || c < '0' || c > '9')
                digits = false;
            if (digits)
                value = value * 10 + (c - '0');
        }
        const bool separated = pos < data.size();
        if (separated)
            ++pos;
        return std::pair{value, separated};
    };
    const auto [first, separated] = readNumber();
    m_first = first;
    m_second = separated ? readNumber().first : 0;
}

void ReportModel::clear()
{
    m_raw.fill(0);
    m_length = 0;
    m_readPosition = 0;
}

void ReportModel::append(std::span<const std::uint8_t> bytes)
{
    // Only the bytes before the first zero are kept, so a 0 from nextCode can only mean the end of
    // the report.
    const auto zero = std::find(bytes.begin(), bytes.end(), std::uint8_t(0));
    m_length = appendBounded(m_raw, m_length, bytes.first(std::size_t(zero - bytes.begin())));
}

std::uint8_t ReportModel::nextCode()
{
    return m_readPosition < m_length ? m_raw[std::size_t(m_readPosition++)] : 0;
}

} // namespace orbanex
