#pragma once

#include "link/FrameCodec.h"

#include <cstdint>
#include <deque>
#include <span>

namespace orbanex {

// A byte source over bytes held in memory, for decoding frames in tests and in the fuzz
// harness: each read hands out the next byte at once, and fails at once when none is
// left, as a silent line would after its timeout.
class DequeByteSource final : public ByteSource {
public:
    explicit DequeByteSource(std::span<const std::uint8_t> bytes) : m_bytes(bytes.begin(), bytes.end()) {}

    bool readByte(std::uint8_t &byte) override
    {
        if (m_bytes.empty())
            return false;
        byte = m_bytes.front();
        m_bytes.pop_front();
        return true;
    }

    // Bytes not read yet.
    std::size_t left() const { return m_bytes.size(); }
    bool empty() const { return m_bytes.empty(); }

private:
    std::deque<std::uint8_t> m_bytes;
};

} // namespace orbanex
