#pragma once

#include <QString>
#include <optional>

namespace orbanex {

// The port the console is set to: USB (COM number 0), a COM port by its number,
// or a serial device of the system by its path.
struct PortSetting {
    int comPort = 1; // 0 = USB; counts while device is empty
    QString device;  // absolute path of a named serial device, e.g. "/dev/ttyUSB0"

    static PortSetting Com(int number) { return {number, {}}; }
    static PortSetting Device(const QString &path) { return {0, path}; }
    bool isDevice() const { return !device.isEmpty(); }
    bool operator==(const PortSetting &) const = default;
};

// The two settings the console keeps between runs.
struct ConsoleConfig {
    PortSetting port;
    std::optional<int> windowState; // absent when the file is too short to hold it
};

// orbanex.cfg: one "port,state" line without a line end. A COM port or USB is
// written "COM%02d,%d" (port number, 00 for USB, and window state); a named
// serial device as its path, a comma and the window state.
class ConfigFile {
public:
    explicit ConfigFile(QString path = DefaultPath());

    // <per-user configuration folder>/orbanex/orbanex.cfg
    static QString DefaultPath();

    const QString &path() const { return m_path; }
    bool Exists() const;

    // A file that starts with a usable device path gives that device and, after
    // the path's last comma, a one-digit window state. Any other file is read by
    // its first seven bytes: bytes 3 and 4 give the port, and the seventh, when
    // present, the window state. A missing file gives COM 1 and no window state.
    ConsoleConfig Read() const;

    // Replaces the file with the port and the window state. Returns the failure
    // text naming the file and the cause, or nothing when the file was written.
    [[nodiscard]] std::optional<QString> Write(const PortSetting &port, int windowState) const;

    // The leading decimal digits of text as a number; 0 when it starts otherwise.
    static int LeadingNumber(QByteArrayView text);

    // A path the file may name as the port: absolute, valid UTF-8 without control
    // characters, and no longer than the system takes.
    static bool IsUsableDevicePath(const QString &path);

private:
    QString m_path;
};

} // namespace orbanex
