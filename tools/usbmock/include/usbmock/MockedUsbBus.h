#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace usbmock {

// One USB serial device: the USB device, its interface (with its driver bound, or not)
// and, when a driver serves it, its terminal.
struct UsbSerialDevice {
    QByteArray name;      // bus position, e.g. "1-1"
    QByteArray vendorId;  // four hexadecimal digits
    QByteArray productId; // four hexadecimal digits
    QByteArray product;   // the device's description
    QByteArray driver;    // empty: no driver bound, so no terminal
    QByteArray tty;       // e.g. "ttyACM0"
    QByteArray number;    // the terminal's device number, e.g. "166:0"
};

// The handheld unit as it shows on the bus, plugged in for the given time: a device
// node is never reused on a mocked bus, so each plug-in takes a socket and a terminal
// of its own.
UsbSerialDevice unitDevice(int plugIn = 0);
// A common USB serial adapter that is not the unit.
UsbSerialDevice otherAdapter();

// A mocked system bus (umockdev): /sys, /dev and the udev events of the devices
// plugged here, as this process and the processes it starts see them. Needs the
// umockdev preload (run under umockdev-wrapper or umockdev-run).
class MockedUsbBus {
public:
    MockedUsbBus();
    ~MockedUsbBus();
    MockedUsbBus(const MockedUsbBus &) = delete;
    MockedUsbBus &operator=(const MockedUsbBus &) = delete;

    // Whether this process runs under the preload, so the bus is what it sees.
    static bool preloaded();

    // The kernel's driver for the unit's port is loaded.
    void loadUnitDriver();
    // Adds the device and announces its terminal, as plugging it in does.
    void plug(const UsbSerialDevice &device);
    // Announces the terminal's removal and takes the device away, as pulling it out does.
    void pull(const UsbSerialDevice &device);
    // The other side of a plugged device's terminal, for whoever plays the device; -1
    // when it has none. Owned by the bus.
    int terminalOf(const UsbSerialDevice &device) const;

private:
    struct Bed;
    std::unique_ptr<Bed> m_bed;
};

} // namespace usbmock
