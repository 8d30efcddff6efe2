#pragma once

#include "link/SerialPort.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace orbanex {

// A serial port in memory: bytes fed in are read back one at a time, bytes written
// are collected. Used by tests, the fuzz harness and anything that drives the poll
// step without a terminal. A read of an empty port waits at most the read timeout
// (none by default, so a test never sleeps).
class MemoryPort : public SerialPort {
public:
    bool open(const std::string &path) override;
    bool close() override;
    bool isOpen() const override;
    bool readByte(std::uint8_t &byte) override;
    bool write(std::span<const std::uint8_t> bytes) override;
    SystemError error() const override;
    bool deviceGone() const override;
    void cancelWaits() override;
    void resumeWaits() override;

    void feed(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> takeWritten();
    std::size_t pendingInput() const;
    void setReadTimeout(std::chrono::milliseconds timeout);
    // The next opens fail with this errno value and the system's text for it; 0 lets
    // them succeed again.
    void setOpenError(int code);
    std::string openedPath() const;
    // The system takes the device away: reads fail at once and deviceGone() holds
    // until the next open.
    void takeDeviceAway();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_inputArrived;
    std::deque<std::uint8_t> m_input;
    std::vector<std::uint8_t> m_written;
    std::chrono::milliseconds m_readTimeout{0};
    int m_openError = 0;
    SystemError m_error;
    std::string m_path;
    bool m_open = false;
    bool m_gone = false;
    bool m_waitsCancelled = false;
};

} // namespace orbanex
