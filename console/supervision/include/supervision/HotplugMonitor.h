#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace orbanex {

// A USB device arrived or was removed.
struct UsbDeviceNotice {
    enum class Kind { Arrival, Removal };
    Kind kind = Kind::Arrival;
    quint16 vendorId = 0;
    quint16 productId = 0;
    QString deviceName; // the system's name of the device, for the log
};

// Delivers arrival and removal notices of USB devices on the window thread.
class HotplugMonitor {
public:
    using NoticeHandler = std::function<void(const UsbDeviceNotice &)>;

    virtual ~HotplugMonitor() = default;

    // Starts the notices; from now on every arrival and removal goes to handler.
    // A second call replaces the handler.
    virtual void Register(NoticeHandler handler) = 0;
};

} // namespace orbanex
