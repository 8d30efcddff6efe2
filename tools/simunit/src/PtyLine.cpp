/*
 * Gives the simulated unit a serial-like line to the console through the master side of a
 * pseudo-terminal. open() creates the master and adoptMaster() duplicates an existing one; both
 * end in prepareMaster(), after which waitForConsole(), write() and readByte() can be used. The
 * methods share m_master, which is -1 while closed, and a read buffer whose unread bytes lie from
 * m_next up to m_end.
 */
#include "simunit/PtyLine.h"

#include "link/FdChannel.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace simunit {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWriteTimeoutMs = 1000;
constexpr int kAttachPollMs = 50;

// Rounds down to whole milliseconds and never goes below 0, because a negative timeout would make
// poll() wait without limit.
int remainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
}

} // namespace

PtyLine::~PtyLine()
{
    close();
}

bool PtyLine::fail(const char *what)
{
    // The text is built before close(), which may overwrite errno.
    m_errorText = QStringLiteral("%1: %2").arg(QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(errno)));
    close();
    return false;
}

bool PtyLine::open()
{
    close();
    m_errorText.clear();
    // Non-blocking, so reads and writes cannot hang; waiting is done with poll() against a
    // deadline.
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_master < 0)
        return fail("posix_openpt");
    if (::grantpt(m_master) != 0)
        return fail("grantpt");
    if (::unlockpt(m_master) != 0)
        return fail("unlockpt");
    return prepareMaster();
}

bool PtyLine::adoptMaster(int masterFd)
{
    close();
    m_errorText.clear();
    // Works on a duplicate, so the caller still owns masterFd and must close it.
    m_master = ::fcntl(masterFd, F_DUPFD_CLOEXEC, 0);
    if (m_master < 0)
        return fail("dup");
    const int flags = ::fcntl(m_master, F_GETFL);
    // The duplicate shares its status flags with masterFd, so the caller's descriptor becomes
    // non-blocking too.
    if (flags < 0 || ::fcntl(m_master, F_SETFL, flags | O_NONBLOCK) != 0)
        return fail("fcntl");
    return prepareMaster();
}

bool PtyLine::prepareMaster()
{
    char name[128] = {};
    if (::ptsname_r(m_master, name, sizeof name) != 0)
        return fail("ptsname");

    // Raw bytes both ways from the start; the console sets its own mode when it opens.
    termios settings{};
    if (::tcgetattr(m_master, &settings) != 0)
        return fail("tcgetattr");
    ::cfmakeraw(&settings);
    if (::tcsetattr(m_master, TCSANOW, &settings) != 0)
        return fail("tcsetattr");

    // A master whose slave was never opened does not report a hang-up; opening and
    // closing the slave once makes "nobody listens" visible until the console comes.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0)
        return fail("open slave");
    ::close(slave);
    m_slavePath = QString::fromLocal8Bit(name);
    return true;
}

void PtyLine::close()
{
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
    m_next = m_end = 0;
}

bool PtyLine::consoleAttached() const
{
    if (m_master < 0)
        return false;
    // No events are requested because poll() reports hang-up and errors regardless; the zero
    // timeout makes this a snapshot.
    pollfd entry{m_master, 0, 0};
    return ::poll(&entry, 1, 0) >= 0 && !(entry.revents & (POLLHUP | POLLERR | POLLNVAL));
}

// Checks before looking at the clock, so a timeout of 0 still gets one test. With 120 ms it sleeps
// about 50, 50 and then the remainder.
bool PtyLine::waitForConsole(int timeoutMs) const
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!consoleAttached()) {
        const int left = remainingMs(deadline);
        if (left == 0 || m_master < 0)
            return false;
        ::poll(nullptr, 0, std::min(left, kAttachPollMs));
    }
    return true;
}

bool PtyLine::write(QByteArrayView bytes)
{
    if (!consoleAttached())
        return false;
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t *>(bytes.data()),
                                             std::size_t(bytes.size()));
    // The one-second limit covers the whole write, not each part of it.
    return orbanex::writeAllBefore(m_master, data, Clock::now() + std::chrono::milliseconds(kWriteTimeoutMs));
}

std::optional<quint8> PtyLine::readByte(int timeoutMs)
{
    // Bytes left from an earlier read are handed out first, without a system call and whatever the
    // timeout.
    if (m_next < m_end)
        return m_buffer[m_next++];
    if (m_master < 0)
        return std::nullopt;
    // Fixed once, so interrupted or empty reads that retry do not extend the wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pollfd entry{m_master, POLLIN, 0};
        const int ready = ::poll(&entry, 1, remainingMs(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::nullopt;
        // Tested without regard to hang-up, so bytes the console sent before closing are still
        // delivered.
        if (entry.revents & POLLIN) {
            const ssize_t got = ::read(m_master, m_buffer.data(), m_buffer.size());
            if (got > 0) {
                // Byte 0 is returned right away. After a read of 5 bytes, m_next is 1 and m_end is
                // 5, and the next four calls are served from the buffer.
                m_next = 1;
                m_end = std::size_t(got);
                return m_buffer[0];
            }
            if (got < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
        }
        // The console closed its side: nothing can come.
        return std::nullopt;
    }
}

// Old bytes can wait in m_buffer and in the kernel's queue, so both are emptied.
void PtyLine::discardInput()
{
    m_next = m_end = 0;
    if (m_master >= 0)
        ::tcflush(m_master, TCIFLUSH);
}

} // namespace simunit
