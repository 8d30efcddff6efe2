/*
 * Gives a file descriptor byte-wise reads and whole-buffer writes, both working against a
 * deadline. readByte hands out bytes from a buffer and lets refill poll the descriptor together
 * with an eventfd, through which cancelWaits ends a wait from another thread. A hang-up is
 * remembered until setFd installs the next descriptor. The channel closes only its eventfd; the
 * descriptor stays the caller's to close.
 */
#include "link/FdChannel.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace orbanex {

namespace {

using Clock = std::chrono::steady_clock;

int remainingMs(Clock::time_point deadline)
{
    // The cast truncates, so less than 1 ms left counts as 0. A passed deadline gives 0 too,
    // because a negative timeout would make poll wait forever.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

void sleepUntil(Clock::time_point deadline)
{
    int left = remainingMs(deadline);
    // A signal can end poll early, so the time left is worked out again after each return.
    while (left > 0) {
        ::poll(nullptr, 0, left);
        left = remainingMs(deadline);
    }
}

bool failedForGood(int error)
{
    return error == EIO || error == ENODEV || error == ENXIO;
}

} // namespace

FdChannel::FdChannel(int fd, int timeoutMs)
    : m_fd(fd), m_wakeFd(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), m_timeoutMs(timeoutMs)
{
}

FdChannel::~FdChannel()
{
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void FdChannel::setFd(int fd)
{
    m_fd.store(fd);
    // The hang-up mark and the unread bytes belong to the old descriptor and must not carry over
    // to the new one.
    m_hungUp = false;
    discardBuffered();
}

void FdChannel::cancelWaits()
{
    // The flag goes first: a reader woken by the eventfd that did not find it set would sleep out
    // its timeout.
    m_cancelled = true;
    const std::uint64_t one = 1;
    if (m_wakeFd >= 0) [[maybe_unused]]
        const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
}

void FdChannel::resumeWaits()
{
    m_cancelled = false;
    std::uint64_t count = 0;
    // One read puts the eventfd counter back to zero, however many cancels were added to it.
    if (m_wakeFd >= 0) [[maybe_unused]]
        const ssize_t drained = ::read(m_wakeFd, &count, sizeof count);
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
    // One deadline covers all retries below, so interrupted polls do not lengthen the wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_timeoutMs);
    for (;;) {
        const int fd = m_fd.load();
        if (fd < 0 || m_cancelled.load() || m_hungUp.load())
            return false;
        pollfd entries[2] = {{fd, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        const int ready = ::poll(entries, m_wakeFd >= 0 ? 2 : 1, remainingMs(deadline));
        if (ready == 0)
            return false;
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            sleepUntil(deadline);
            return false;
        }
        if (m_cancelled.load())
            return false;
        const pollfd &entry = entries[0];
        // Tested before the hang-up flags, so bytes that came in before the line dropped are still
        // delivered.
        if (entry.revents & POLLIN) {
            const ssize_t got = ::read(fd, m_buffer.data(), m_buffer.size());
            if (got > 0) {
                m_next = 0;
                m_end = std::size_t(got);
                return true;
            }
            if (got < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            // A result of 0 is end of file and counts as a hang-up; it is tested first because
            // errno means something only after a negative result.
            if (got == 0 || failedForGood(errno)) {
                m_hungUp = true;
                return false;
            }
        } else if (entry.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            m_hungUp = true;
            return false;
        }
        // Any other error: nothing will come before the timeout.
        sleepUntil(deadline);
        return false;
    }
}

// The deadline is looked at only when the descriptor would block, so it needs a non-blocking one.
// After false, the first part of the bytes may already have gone out.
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
    // The budget is for the whole buffer: at 500 ms a byte, 6 bytes get 3000 ms in total.
    return writeAllBefore(
        fd, bytes, Clock::now() + std::chrono::milliseconds(std::int64_t(m_timeoutMs) * std::int64_t(bytes.size())));
}

} // namespace orbanex
