#pragma once

#include "supervision/HotplugMonitor.h"

#include <QTimer>

namespace orbanex {

class PortDiscovery;

// Stands in for the system's hot-plug notices where there are none: looks for
// the unit's port once a second and reports its appearing and vanishing as the
// unit's arrival and removal.
class PollingHotplugMonitor : public HotplugMonitor {
public:
    static constexpr int kPollPeriodMs = 1000;

    PollingHotplugMonitor(const PortDiscovery &discovery, quint16 vendorId, quint16 productId);

    // Takes the unit's present port as the starting point, then polls.
    void Register(NoticeHandler handler) override;

    // One look for the unit's port; the timer calls it.
    void Poll();

private:
    const PortDiscovery &m_discovery;
    quint16 m_vendorId = 0;
    quint16 m_productId = 0;
    NoticeHandler m_handler;
    QString m_unitPort;
    QTimer m_timer;
};

} // namespace orbanex
