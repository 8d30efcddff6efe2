#include "link/TermiosPort.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orbanex {

std::string comDevicePath(int number)
{
    if (number < 1)
        return {};
    return "/dev/ttyS" + std::to_string(number - 1);
}

std::unique_ptr<SerialPort> makeTermiosPort()
{
    return std::make_unique<TermiosPort>();
}

void applyLinkSettings(termios &settings)
{
    settings.c_iflag &=
        ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    settings.c_oflag &= ~tcflag_t(OPOST);
    settings.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    settings.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB);
    settings.c_cflag |= tcflag_t(CS8 | CREAD);
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    cfsetispeed(&settings, B57600);
    cfsetospeed(&settings, B57600);
}

// Exclusive use outlives the descriptor on a pseudo-terminal whose other side stays open,
// so it is given up before closing; otherwise nobody but root could open the line again.
static bool releaseAndClose(int fd)
{
    ::ioctl(fd, TIOCNXCL);
    return ::close(fd) == 0;
}

TermiosPort::~TermiosPort()
{
    close();
}

bool TermiosPort::open(const std::string &path)
{
    close();
    m_error = {};
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_error = SystemError::fromCode(errno);
        return false;
    }
    termios settings{};
    const bool configured = ::ioctl(fd, TIOCEXCL) == 0 && ::tcgetattr(fd, &settings) == 0
                            && (applyLinkSettings(settings), ::tcsetattr(fd, TCSANOW, &settings) == 0)
                            && ::tcflush(fd, TCIFLUSH) == 0;
    if (!configured) {
        m_error = SystemError::fromCode(errno);
        releaseAndClose(fd);
        return false;
    }
    // What the path leads to now, to tell later whether it still does. Taken from the
    // path rather than the descriptor, which a device emulated for tests may not share.
    struct stat opened {};
    m_identity = ::stat(path.c_str(), &opened) == 0
                     ? std::optional<Identity>(Identity{opened.st_dev, opened.st_ino, opened.st_rdev})
                     : std::nullopt;
    m_path = path;
    m_channel.setFd(fd);
    return true;
}

bool TermiosPort::deviceGone() const
{
    if (!isOpen())
        return false;
    if (m_channel.hungUp())
        return true;
    struct stat now {};
    if (::stat(m_path.c_str(), &now) != 0)
        return errno == ENOENT || errno == ENOTDIR || errno == ENODEV || errno == ENXIO;
    return m_identity
           && (now.st_dev != m_identity->device || now.st_ino != m_identity->node || now.st_rdev != m_identity->rdev);
}

bool TermiosPort::close()
{
    const int fd = m_channel.fd();
    if (fd < 0)
        return true;
    m_channel.setFd(-1);
    return releaseAndClose(fd);
}

} // namespace orbanex
