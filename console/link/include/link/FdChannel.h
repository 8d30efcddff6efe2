#pragma once

#include "link/FrameCodec.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <span>

namespace orbanex {

// Writes every byte to a non-blocking descriptor, waiting for room until the deadline;
// false on an error or when the deadline passes first.
bool writeAllBefore(int fd, std::span<const std::uint8_t> bytes, std::chrono::steady_clock::time_point deadline);

// Byte I/O on a POSIX file descriptor with a bounded wait per byte, shared by the
// serial port and by the master side of a pseudo-terminal. Reads fetch what is
// waiting in one system call and hand it out byte by byte. A failing descriptor
// (hang-up, I/O error) still takes the whole timeout, so a reader looping over a
// dead line does not spin. The descriptor is not owned.
class FdChannel : public ByteSource {
public:
    explicit FdChannel(int fd = -1, int timeoutMs = kByteTimeoutMs);

    void setFd(int fd);
    int fd() const { return m_fd.load(); }

    bool readByte(std::uint8_t &byte) override;
    // Waits at most the timeout per byte for room to write.
    bool writeAll(std::span<const std::uint8_t> bytes);
    // Forgets bytes fetched but not yet handed out.
    void discardBuffered();

private:
    bool refill();

    std::atomic<int> m_fd{-1};
    int m_timeoutMs = kByteTimeoutMs;
    std::array<std::uint8_t, 512> m_buffer{};
    std::size_t m_next = 0;
    std::size_t m_end = 0;
};

} // namespace orbanex
