#include "link/FdChannel.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>

namespace orbanex {

namespace {

using Clock = std::chrono::steady_clock;

int remainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

void sleepUntil(Clock::time_point deadline)
{
    int left = remainingMs(deadline);
    while (left > 0) {
        ::poll(nullptr, 0, left);
        left = remainingMs(deadline);
    }
}

} // namespace

FdChannel::FdChannel(int fd, int timeoutMs) : m_fd(fd), m_timeoutMs(timeoutMs) {}

void FdChannel::setFd(int fd)
{
    m_fd.store(fd);
    discardBuffered();
}

void FdChannel::discardBuffered()
{
    m_next = 0;
    m_end = 0;
}

bool FdChannel::readByte(std::uint8_t &byte)
{
    if (m_next == m_end && !refill())
        return false;
    byte = m_buffer[m_next++];
    return true;
}

bool FdChannel::refill()
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_timeoutMs);
    for (;;) {
        const int fd = m_fd.load();
        if (fd < 0)
            return false;
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, remainingMs(deadline));
        if (ready == 0)
            return false;
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            sleepUntil(deadline);
            return false;
        }
        if (entry.revents & POLLIN) {
            const ssize_t got = ::read(fd, m_buffer.data(), m_buffer.size());
            if (got > 0) {
                m_next = 0;
                m_end = std::size_t(got);
                return true;
            }
            if (got < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
        }
        // Hang-up, error or end of file: nothing will come before the timeout.
        sleepUntil(deadline);
        return false;
    }
}

bool writeAllBefore(int fd, std::span<const std::uint8_t> bytes, std::chrono::steady_clock::time_point deadline)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put > 0) {
            done += std::size_t(put);
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0 && errno == EAGAIN) {
            pollfd entry{fd, POLLOUT, 0};
            const int left = remainingMs(deadline);
            if (left == 0 || ::poll(&entry, 1, left) <= 0)
                return false;
            continue;
        }
        return false;
    }
    return true;
}

bool FdChannel::writeAll(std::span<const std::uint8_t> bytes)
{
    const int fd = m_fd.load();
    if (fd < 0)
        return false;
    return writeAllBefore(
        fd, bytes, Clock::now() + std::chrono::milliseconds(std::int64_t(m_timeoutMs) * std::int64_t(bytes.size())));
}

} // namespace orbanex
