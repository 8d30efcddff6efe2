/*
 * Turns udev events for tty devices into arrival and removal notices, or hands the work to a
 * PollingHotplugMonitor when udev cannot be used. Register tries StartUdev once and keeps
 * whichever source it got; later calls only change the handler or restart the polling. With udev,
 * a socket notifier calls ReadUdevEvent when the monitor's descriptor becomes readable.
 */
#include "supervision/SystemHotplugMonitor.h"

#include "SupervisionLog.h"
#include "supervision/PollingHotplugMonitor.h"

#include <QFileInfo>
#include <QSocketNotifier>

#include <libudev.h>

#include <cerrno>
#include <optional>

namespace orbanex {

namespace {

// A four-digit hexadecimal USB id from udev, or nothing.
std::optional<quint16> UsbId(const char *text)
{
    // udev returns null for a property or attribute the device lacks.
    if (!text)
        return std::nullopt;
    bool ok = false;
    // Read as base 16, so "0010" gives 16. Text that is no number, or a value above FFFF, gives
    // nothing rather than a cut-off id.
    const uint value = QByteArray(text).toUInt(&ok, 16);
    if (!ok || value > 0xFFFF)
        return std::nullopt;
    return quint16(value);
}

} // namespace

SystemHotplugMonitor::SystemHotplugMonitor(const PortDiscovery &discovery, quint16 vendorId, quint16 productId,
                                           LogFunction log, QString udevControl)
    : m_discovery(discovery),
      m_vendorId(vendorId),
      m_productId(productId),
      m_log(log ? std::move(log)
                : LogFunction([](const QString &line) { qCWarning(lcSupervision).noquote() << line; })),
      m_udevControl(std::move(udevControl))
{
}

SystemHotplugMonitor::~SystemHotplugMonitor()
{
    StopUdev();
}

void SystemHotplugMonitor::Register(NoticeHandler handler)
{
    m_handler = std::move(handler);
    if (m_monitor)
        return;
    if (m_polling) {
        // Registering again makes the poller take the present port as its new starting point. The
        // lambda reads m_handler at each notice, so it reaches the latest handler.
        m_polling->Register([this](const UsbDeviceNotice &notice) { m_handler(notice); });
        return;
    }
    QString reason;
    if (StartUdev(reason))
        return;
    m_log(QStringLiteral("USB hot-plug notices are not available (%1); looking for the unit's port every %2 ms instead")
              .arg(reason, QString::number(PollingHotplugMonitor::kPollPeriodMs)));
    m_polling = std::make_unique<PollingHotplugMonitor>(m_discovery, m_vendorId, m_productId);
    m_polling->Register([this](const UsbDeviceNotice &notice) { m_handler(notice); });
}

bool SystemHotplugMonitor::StartUdev(QString &reason)
{
    // Without the udev daemon a monitor opens but never hears anything.
    if (!QFileInfo::exists(m_udevControl)) {
        reason = QStringLiteral("udev is not running: %1 does not exist").arg(m_udevControl);
        return false;
    }
    m_udev = udev_new();
    if (!m_udev) {
        reason = QStringLiteral("udev cannot be reached");
        return false;
    }
    // The "udev" source delivers events after the daemon has applied its rules, so the id
    // properties and the device node are ready by then.
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!m_monitor || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "tty", nullptr) < 0
        || udev_monitor_enable_receiving(m_monitor) < 0) {
        reason = QStringLiteral("the udev monitor cannot be opened: %1").arg(qt_error_string(errno));
        // Releases whatever was made so far and sets m_monitor back to null, which usesUdev and
        // Register take as no udev in use.
        StopUdev();
        return false;
    }
    m_notifier = std::make_unique<QSocketNotifier>(udev_monitor_get_fd(m_monitor), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { ReadUdevEvent(); });
    return true;
}

void SystemHotplugMonitor::StopUdev()
{
    // The notifier goes first because it watches a descriptor that belongs to the monitor. The
    // pointers end up null, so a second call, as from the destructor after a failed start, does
    // nothing.
    m_notifier.reset();
    if (m_monitor)
        udev_monitor_unref(m_monitor);
    if (m_udev)
        udev_unref(m_udev);
    m_monitor = nullptr;
    m_udev = nullptr;
}

void SystemHotplugMonitor::ReadUdevEvent()
{
    udev_device *device = udev_monitor_receive_device(m_monitor);
    // Nothing could be received, so there is no device to release.
    if (!device)
        return;
    const QByteArray action = udev_device_get_action(device);
    std::optional<quint16> vendorId = UsbId(udev_device_get_property_value(device, "ID_VENDOR_ID"));
    std::optional<quint16> productId = UsbId(udev_device_get_property_value(device, "ID_MODEL_ID"));
    // One missing id is enough to read both again, so the pair comes from a single source.
    if (!vendorId || !productId) {
        // Ports that udev's rules did not describe: ask the USB device they sit on.
        if (udev_device *usb = udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device")) {
            vendorId = UsbId(udev_device_get_sysattr_value(usb, "idVendor"));
            productId = UsbId(udev_device_get_sysattr_value(usb, "idProduct"));
        }
    }
    const char *node = udev_device_get_devnode(device);
    // Copied into a QString before the release below, since the strings belong to the device. The
    // sysfs path stands in when there is no node.
    const QString deviceName = QString::fromLocal8Bit(node ? node : udev_device_get_syspath(device));
    udev_device_unref(device);

    if (!vendorId || !productId || !m_handler)
        return;
    // Other actions, such as "change", produce no notice.
    if (action == "add")
        m_handler(UsbDeviceNotice{UsbDeviceNotice::Kind::Arrival, *vendorId, *productId, deviceName});
    else if (action == "remove")
        m_handler(UsbDeviceNotice{UsbDeviceNotice::Kind::Removal, *vendorId, *productId, deviceName});
}

} // namespace orbanex
