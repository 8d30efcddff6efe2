/*
 * Turns repeated searches for the unit's port into arrival and removal notices by comparing each
 * result with the one in m_unitPort.
 */
#include "supervision/PollingHotplugMonitor.h"

#include "supervision/PortDiscovery.h"

namespace orbanex {

PollingHotplugMonitor::PollingHotplugMonitor(const PortDiscovery &discovery, quint16 vendorId, quint16 productId)
    : m_discovery(discovery), m_vendorId(vendorId), m_productId(productId)
{
    m_timer.setInterval(kPollPeriodMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
}

void PollingHotplugMonitor::Register(NoticeHandler handler)
{
    m_handler = std::move(handler);
    // Taken before the timer starts, so a unit already plugged in causes no arrival notice.
    m_unitPort = FindUnitPort(m_discovery);
    m_timer.start();
}

void PollingHotplugMonitor::Poll()
{
    const QString unitPort = FindUnitPort(m_discovery);
    if (unitPort == m_unitPort)
        return;
    const QString previous = m_unitPort;
    // Stored before the handler runs, so each change is reported once. A move from /dev/ttyACM0 to
    // /dev/ttyACM1 gives a removal naming the first, then an arrival naming the second.
    m_unitPort = unitPort;
    if (!m_handler)
        return;
    // A port that changed its name in between counts as a removal and an arrival.
    if (!previous.isEmpty())
        m_handler(UsbDeviceNotice{UsbDeviceNotice::Kind::Removal, m_vendorId, m_productId, previous});
    if (!unitPort.isEmpty())
        m_handler(UsbDeviceNotice{UsbDeviceNotice::Kind::Arrival, m_vendorId, m_productId, unitPort});
}

} // namespace orbanex
