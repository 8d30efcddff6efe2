#pragma once

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <span>

namespace orbanex {

inline constexpr int kFileBufferBytes = 393216;
inline constexpr int kMaxFileNameChars = 250;
inline constexpr int kMaxSizeDigits = 10;

// The one file passing through the console: stored by 'N' + 'E' frames, fetched by
// 'G' + 'F' frames. Bytes are kept unchanged.
class FileModel {
public:
    FileModel();

    // 'N': name with extension, '|', declared size in decimal, '^'. The name ends at
    // '|', at '^' or after 250 characters; the size is the leading decimal digits of
    // at most 10 characters after the '|' (0 without '|' or digits, capped at INT32_MAX).
    void setNameAndSize(std::span<const std::uint8_t> data);
    // 'E': `first` starts a new file. Bytes beyond the buffer are dropped.
    void append(std::span<const std::uint8_t> bytes, bool first);
    // 'F': the next chunk of at most `limit` bytes; the position moves past it.
    std::span<const std::uint8_t> takeChunk(int limit);
    void rewind() { m_position = 0; }
    // Request 'o': the file read from disk (at most the buffer size).
    bool load(const QByteArray &contents, const QByteArray &name);

    int size() const { return m_size; }
    int position() const { return m_position; }
    int declaredSize() const { return m_declaredSize; }
    QByteArray name() const { return m_name; }
    QByteArray extension() const { return m_extension; }
    std::span<const std::uint8_t> contents() const { return {m_data.get(), std::size_t(m_size)}; }

private:
    void reserveBuffer();

    std::unique_ptr<std::uint8_t[]> m_data; // allocated with the first byte held
    int m_size = 0;
    int m_position = 0;
    int m_declaredSize = 0;
    QByteArray m_name;
    QByteArray m_extension;
};

} // namespace orbanex
