#pragma once

#include "simunit/UnitLine.h"

#include <QString>

#include <array>

namespace simunit {

// The master side of a pseudo-terminal pair. The console opens the slave path as
// its serial port; the unit plays the master. The master stays open when the
// console closes the slave, so the console can open it again. Before the console
// first opens the slave and after it closes it, the master reports a hang-up, which
// tells the unit whether anybody listens.
class PtyLine final : public UnitLine {
public:
    PtyLine() = default;
    ~PtyLine() override;
    PtyLine(const PtyLine &) = delete;
    PtyLine &operator=(const PtyLine &) = delete;

    // Creates the pair in raw mode; on failure errorText() holds the system's message.
    bool open();
    // Plays the master side of a pair made elsewhere (a mocked device's terminal); the
    // descriptor is duplicated, the caller keeps its own.
    bool adoptMaster(int masterFd);
    void close();
    QString slavePath() const { return m_slavePath; }
    QString errorText() const { return m_errorText; }

    // True while some process holds the slave side open.
    bool consoleAttached() const;
    // Waits at most timeoutMs for the console to open the slave side.
    bool waitForConsole(int timeoutMs) const;

    // Refuses to write while nobody holds the slave side: bytes written then would
    // wait in the terminal and reach the console as stale input.
    bool write(QByteArrayView bytes) override;
    std::optional<quint8> readByte(int timeoutMs) override;
    void discardInput() override;

private:
    bool prepareMaster();
    bool fail(const char *what);

    int m_master = -1;
    QString m_slavePath;
    QString m_errorText;
    std::array<quint8, 512> m_buffer{};
    std::size_t m_next = 0;
    std::size_t m_end = 0;
};

} // namespace simunit
