#pragma once

#include "link/FrameCodec.h"
#include "link/SystemError.h"

#include <memory>
#include <span>
#include <string>

namespace orbanex {

// The port the console talks to the unit through: opened by device path, read one
// byte at a time with the per-byte timeout, written a frame at a time.
class SerialPort : public ByteSource {
public:
    // On failure nothing stays open and error() holds the system's reason.
    virtual bool open(const std::string &path) = 0;
    // True when the close succeeded; closing a port that is not open is a no-op (true).
    virtual bool close() = 0;
    virtual bool isOpen() const = 0;
    // Writes all bytes in order; false when the system refused or the write timed out.
    virtual bool write(std::span<const std::uint8_t> bytes) = 0;
    // Why the last open failed; code 0 after a successful one.
    virtual SystemError error() const = 0;

    // The system reports the open device gone: the line was hung up or failed, or its
    // path no longer leads to the device that was opened (the node removed, or a link
    // moved to another device). Safe from any thread.
    virtual bool deviceGone() const { return false; }
    // Makes a read waiting for a byte return false at once, and every later read until
    // resumeWaits(), so a reader can be stopped without waiting out the byte timeout.
    // Safe from any thread.
    virtual void cancelWaits() {}
    virtual void resumeWaits() {}
};

// COM n of the configuration is the n-th serial port of the system: /dev/ttyS(n-1).
// Empty for numbers below 1 (0 stands for the USB port, which is found by discovery).
std::string comDevicePath(int number);

std::unique_ptr<SerialPort> makeTermiosPort();

} // namespace orbanex
