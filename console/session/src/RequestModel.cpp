/*
 * Stores a request's data, cut to kMaxRequestData bytes: the first byte is the letter, the text
 * runs up to '^', so "kSure?^" gives 'k' and "Sure?".
 */
#include "session/RequestModel.h"

#include <algorithm>

namespace orbanex {

void RequestModel::set(std::span<const std::uint8_t> data)
{
    m_raw.fill(0);
    m_rawLength = int(std::min(data.size(), std::size_t(kMaxRequestData)));
    std::copy_n(data.begin(), m_rawLength, m_raw.begin());
    m_requestLetter = m_rawLength > 0 ? m_raw[0] : 0;
    m_text.fill(0);
    m_textLength = 0;
    for (int i = 1; i < m_rawLength && m_raw[std::size_t(i)] != '^'; ++i)
        m_text[std::size_t(m_textLength++)] = char(m_raw[std::size_t(i)]);
}

} // namespace orbanex
