#pragma once

#include <QByteArray>
#include <QByteArrayList>

#include <array>
#include <cstdint>
#include <span>

namespace orbanex {

inline constexpr int kContentRawBytes = 5000;
inline constexpr int kMaxListLines = 100;
inline constexpr int kMaxTextChars = 4998;
inline constexpr int kDataIndices = 200;
inline constexpr int kMaxDataTextChars = 230;
inline constexpr int kReadbackBytes = 252;
inline constexpr int kMaxReadbackReply = 238;
inline constexpr int kMaxNumberChars = 9;
inline constexpr int kReportBytes = 1000;

// Lines for a list box ('L', possibly over several frames): list id, then lines
// separated by '|' and ended by '^'. The end of the data ends the list too; a line
// cut off there still counts.
class ListModel {
public:
    void clear();
    void append(std::span<const std::uint8_t> bytes); // beyond 5000 bytes dropped
    void parse();

    int listId() const { return m_listId; }
    int lineCount() const { return m_lineCount; }
    // Line by 0-based index; empty outside the lines held.
    const QByteArray &line(int index) const;
    // Line by 1-based number; empty when there is no such line.
    QByteArray lineByNumber(int number) const;
    int rawLength() const { return m_rawLength; }

private:
    std::array<std::uint8_t, kContentRawBytes> m_raw{};
    int m_rawLength = 0;
    int m_listId = 0;
    std::array<QByteArray, kMaxListLines> m_lines;
    int m_lineCount = 0;
};

// One text for one element ('T', possibly over several frames): element id, text, '^'.
class TextModel {
public:
    void clear();
    void append(std::span<const std::uint8_t> bytes); // beyond 5000 bytes dropped
    void parse();

    int elementId() const { return m_elementId; }
    const QByteArray &text() const { return m_text; }
    int rawLength() const { return m_rawLength; }

private:
    std::array<std::uint8_t, kContentRawBytes> m_raw{};
    int m_rawLength = 0;
    int m_elementId = 0;
    QByteArray m_text;
};

// Texts by index 1-200 from 'D', and the read-back text answered to 'R'.
class DataModel {
public:
    // First index, last index, texts separated by '|' and ended by '^'. All texts and
    // flags are cleared first; indices of 0 or above 200 set nothing. A text that
    // reaches 230 characters ends there unflagged; the end of the data ends parsing.
    void parse(std::span<const std::uint8_t> data);

    const QByteArray &text(int index) const; // 1-based; empty outside 1-200
    bool isSet(int index) const;             // 1-based

    // The read-back limit is the unit's effective reply size (at most 250), lowered to
    // what keeps the text within the 238 bytes of the 'O' reply: a longer one would
    // reach the unit cut, its end mark lost.
    void setReadbackLimit(int limit);
    void clearReadback();
    // Appends the text and a '|' when it fits; false (nothing appended) otherwise.
    bool appendReadback(const QByteArray &text);
    // Turns the last '|' into '^'.
    void finishReadback();
    // The read-back replaced by these values, in order, as far as they fit.
    void setReadback(const QByteArrayList &values);
    std::span<const std::uint8_t> readback() const { return {m_readback.data(), std::size_t(m_readbackLength)}; }

private:
    std::array<QByteArray, kDataIndices> m_texts;
    std::array<std::uint8_t, kDataIndices> m_setFlags{};
    std::array<std::uint8_t, kReadbackBytes> m_readback{};
    int m_readbackLength = 0;
    int m_readbackLimit = 64;
};

// 'P': element id, then two decimal numbers each followed by '|'. A number is the
// leading digits of its field (at most 9 characters); 0 when there are none.
class ProgressModel {
public:
    void parse(std::span<const std::uint8_t> data);

    int elementId() const { return m_elementId; }
    int first() const { return m_first; }
    int second() const { return m_second; }

private:
    int m_elementId = 0;
    int m_first = 0;
    int m_second = 0;
};

// Report codes from 'W', up to the first 0 byte.
class ReportModel {
public:
    void clear();
    // Appends up to, not including, the first 0 byte; beyond 1000 bytes dropped.
    void append(std::span<const std::uint8_t> bytes);
    void rewind() { m_readPosition = 0; }
    // The next code; 0 once all are read.
    std::uint8_t nextCode();

    int length() const { return m_length; }
    std::span<const std::uint8_t> codes() const { return {m_raw.data(), std::size_t(m_length)}; }

private:
    std::array<std::uint8_t, kReportBytes> m_raw{};
    int m_length = 0;
    int m_readPosition = 0;
};

} // namespace orbanex
