#pragma once

#include <QString>
#include <optional>

namespace orbanex {

// The two settings the console keeps between runs.
struct ConsoleConfig {
    int comPort = 1;                // 0 = USB, else the COM port number
    std::optional<int> windowState; // absent when the file is too short to hold it
};

// orbanex.cfg: seven ASCII bytes "COM%02d,%d" (port, window state), no line end.
class ConfigFile {
public:
    explicit ConfigFile(QString path = DefaultPath());

    // <per-user configuration folder>/orbanex/orbanex.cfg
    static QString DefaultPath();

    const QString &path() const { return m_path; }
    bool Exists() const;

    // Reads the first five bytes for the port and, when the file holds seven or
    // more, the seventh for the window state. A missing file gives COM 1 and no
    // window state.
    ConsoleConfig Read() const;

    // Replaces the file with "COM%02d,%d". Returns the failure text naming the
    // file and the cause, or nothing when the file was written.
    [[nodiscard]] std::optional<QString> Write(int comPort, int windowState) const;

    // The leading decimal digits of text as a number; 0 when it starts otherwise.
    static int LeadingNumber(QByteArrayView text);

private:
    QString m_path;
};

} // namespace orbanex
