#pragma once

#include "link/FdChannel.h"
#include "link/SerialPort.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <termios.h>

namespace orbanex {

// Puts `settings` into the link's mode: 57600 baud, 8 data bits, no parity, one stop
// bit, raw bytes both ways (no line editing, echo, signals, character translation or
// software flow control, which would eat 0x11/0x13 data bytes), reads return single
// bytes. Modem lines, hardware flow control and the rest stay as found.
void applyLinkSettings(termios &settings);

// A serial port over termios. The descriptor is opened non-blocking, so an open never
// waits for a modem line and every read or write is bounded by the per-byte timeout;
// it is exclusive (TIOCEXCL): a second open of the same tty by an unprivileged process
// is refused. Waiting input is discarded after opening. The device counts as gone when
// the terminal hangs up or fails, or when its path stops leading to the opened device.
class TermiosPort : public SerialPort {
public:
    TermiosPort() = default;
    ~TermiosPort() override;
    TermiosPort(const TermiosPort &) = delete;
    TermiosPort &operator=(const TermiosPort &) = delete;

    bool open(const std::string &path) override;
    bool close() override;
    bool isOpen() const override { return m_channel.fd() >= 0; }
    bool readByte(std::uint8_t &byte) override { return m_channel.readByte(byte); }
    bool write(std::span<const std::uint8_t> bytes) override { return m_channel.writeAll(bytes); }
    SystemError error() const override { return m_error; }
    bool deviceGone() const override;
    void cancelWaits() override { m_channel.cancelWaits(); }
    void resumeWaits() override { m_channel.resumeWaits(); }

private:
    // Set by open, before any reader runs, and only read afterwards.
    struct Identity {
        dev_t device = 0; // the file system holding the node
        ino_t node = 0;
        dev_t rdev = 0; // the device the node stands for
    };

    FdChannel m_channel;
    SystemError m_error;
    std::string m_path;
    std::optional<Identity> m_identity;
};

} // namespace orbanex
