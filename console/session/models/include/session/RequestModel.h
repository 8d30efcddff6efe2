#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <span>

namespace orbanex {

inline constexpr int kRequestRawBytes = 260;
inline constexpr int kRequestTextBytes = 252;
inline constexpr int kMaxRequestData = 251;

// The last request 'B': its letter and its text (up to the first '^').
class RequestModel {
public:
    // Replaces the held request with the frame's data (at most 251 bytes) and parses it.
    void set(std::span<const std::uint8_t> data);

    int requestLetter() const { return m_requestLetter; }
    QByteArray text() const { return QByteArray(m_text.data(), m_textLength); }
    std::span<const std::uint8_t> raw() const { return {m_raw.data(), std::size_t(m_rawLength)}; }

private:
    std::array<std::uint8_t, kRequestRawBytes> m_raw{};
    int m_rawLength = 0;
    int m_requestLetter = 0;
    std::array<char, kRequestTextBytes> m_text{};
    int m_textLength = 0;
};

} // namespace orbanex
