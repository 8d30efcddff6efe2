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

// Byte I/O on a POSIX file descriptor with a bounded wait per byte. Reads fetch what
// is waiting in one system call and hand it out byte by byte. A descriptor the system
// hung up or failed (the device went away) makes reads fail at once and is reported by
// hungUp() until the next setFd; a reader seeing it stops rather than spinning. The
// descriptor is not owned.
class FdChannel : public ByteSource {
public:
    explicit FdChannel(int fd = -1, int timeoutMs = kByteTimeoutMs);
    ~FdChannel() override;
    FdChannel(const FdChannel &) = delete;
    FdChannel &operator=(const FdChannel &) = delete;

    void setFd(int fd);
    int fd() const { return m_fd.load(); }
    // The system reported the line hung up, or a read failed with an error that no
    // retry mends (EIO, ENODEV, ENXIO, end of file).
    bool hungUp() const { return m_hungUp.load(); }

    // Makes a read waiting for a byte return false at once, and every later one until
    // resumeWaits(). Safe from any thread.
    void cancelWaits();
    void resumeWaits();

    bool readByte(std::uint8_t &byte) override;
    // Waits at most the timeout per byte for room to write.
    bool writeAll(std::span<const std::uint8_t> bytes);
    // Forgets bytes fetched but not yet handed out.
    void discardBuffered();

private:
    bool refill();

    std::atomic<int> m_fd{-1};
    int m_wakeFd = -1; // an eventfd readable while waits are cancelled
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_hungUp{false};
    int m_timeoutMs = kByteTimeoutMs;
    std::array<std::uint8_t, 512> m_buffer{};
    std::size_t m_next = 0;
    std::size_t m_end = 0;
};

} // namespace orbanex
