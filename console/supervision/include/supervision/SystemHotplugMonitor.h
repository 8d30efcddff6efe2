#pragma once

#include "supervision/HotplugMonitor.h"

#include <QString>
#include <memory>

class QSocketNotifier;
struct udev;
struct udev_monitor;

namespace orbanex {

class PollingHotplugMonitor;
class PortDiscovery;

// The system's hot-plug notices for serial ports of USB devices, from a udev
// monitor watched on the window thread. The notice comes when the port's
// device node is ready, so the unit's port can be opened at once. Where no
// udev monitor can be had (a container without udev, for one), this says so
// once in the log and looks for the unit's port on a timer instead.
class SystemHotplugMonitor : public HotplugMonitor {
public:
    using LogFunction = std::function<void(const QString &)>;

    static inline const QString kUdevControl = QStringLiteral("/run/udev/control");

    // log receives the one line about the fallback; by default it is a warning of the
    // orbanex.supervision log category.
    // udevControl is the socket whose presence shows that udev runs.
    SystemHotplugMonitor(const PortDiscovery &discovery, quint16 vendorId, quint16 productId, LogFunction log = {},
                         QString udevControl = kUdevControl);
    ~SystemHotplugMonitor() override;

    void Register(NoticeHandler handler) override;

    // After Register: whether the notices come from udev rather than polling.
    bool usesUdev() const { return m_monitor != nullptr; }

private:
    bool StartUdev(QString &reason);
    void StopUdev();
    void ReadUdevEvent();

    const PortDiscovery &m_discovery;
    quint16 m_vendorId = 0;
    quint16 m_productId = 0;
    LogFunction m_log;
    QString m_udevControl;
    NoticeHandler m_handler;
    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::unique_ptr<PollingHotplugMonitor> m_polling;
};

} // namespace orbanex
