/*
 * Holds one file in a buffer of fixed size, with its name, declared size and read position. Bytes
 * come in piece by piece through append or at once through load, and leave in order through
 * takeChunk. Both ways in keep m_size within the buffer, which the room calculation in append
 * relies on. The declared size can differ from the bytes held.
 */
#include "session/FileModel.h"

#include <algorithm>
#include <climits>

namespace orbanex {

FileModel::FileModel() = default;

void FileModel::reserveBuffer()
{
    // Only bytes below m_size are ever read, so the buffer needs no zeroing; a session
    // that never moves a file never takes its 384 KiB.
    if (!m_data)
        m_data = std::make_unique_for_overwrite<std::uint8_t[]>(kFileBufferBytes);
}

void FileModel::setNameAndSize(std::span<const std::uint8_t> data)
{
    m_name.clear();
    m_extension.clear();
    m_declaredSize = 0;
    m_position = 0;
    std::size_t i = 0;
    qsizetype afterLastDot = -1;
    while (i < data.size() && m_name.size() < kMaxFileNameChars && data[i] != '|' && data[i] != '^') {
        m_name.append(char(data[i]));
        if (data[i] == '.')
            afterLastDot = m_name.size();
        ++i;
    }
    // Only the last dot counts: "a.tar.gz" gives "gz", and a name ending in a dot gives an empty
    // extension.
    if (afterLastDot >= 0)
        m_extension = m_name.mid(afterLastDot);
    if (i >= data.size() || data[i] != '|')
        return;
    ++i;
    // Ten digits can exceed an int, so they are summed in 64 bits: 9999999999 ends up as
    // 2147483647.
    std::int64_t size = 0;
    for (int digits = 0; digits < kMaxSizeDigits && i < data.size(); ++digits, ++i) {
        if (data[i] < '0' || data[i] > '9')
            break;
        size = size * 10 + (data[i] - '0');
    }
    m_declaredSize = int(std::min<std::int64_t>(size, INT_MAX));
}

void FileModel::append(std::span<const std::uint8_t> bytes, bool first)
{
    if (first)
        m_size = 0;
    const std::size_t kept = std::min(bytes.size(), std::size_t(kFileBufferBytes - m_size));
    if (kept == 0)
        return;
    reserveBuffer();
    std::copy_n(bytes.begin(), kept, m_data.get() + m_size);
    m_size += int(kept);
}

std::span<const std::uint8_t> FileModel::takeChunk(int limit)
{
    // The position can lie behind the end once a shorter file has replaced a longer one. For 1000
    // bytes and a limit of 400 the chunks are 400, 400, 200 and then empty.
    const int start = std::min(m_position, m_size);
    const int count = std::clamp(m_size - start, 0, std::max(limit, 0));
    m_position = start + count;
    return {m_data.get() + start, std::size_t(count)};
}

bool FileModel::load(const QByteArray &contents, const QByteArray &name)
{
    // Refused before any member changes, so the file held so far stays intact.
    if (contents.size() > kFileBufferBytes)
        return false;
    if (!contents.isEmpty()) {
        reserveBuffer();
        std::copy(contents.begin(), contents.end(), m_data.get());
    }
    m_size = int(contents.size());
    m_declaredSize = m_size;
    m_position = 0;
    m_name = name;
    return true;
}

} // namespace orbanex
