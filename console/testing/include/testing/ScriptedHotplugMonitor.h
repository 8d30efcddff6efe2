#pragma once

#include "supervision/HotplugMonitor.h"

namespace orbanex {

// Hot-plug notices that a test sends by hand.
class ScriptedHotplugMonitor : public HotplugMonitor {
public:
    void Register(NoticeHandler handler) override { m_handler = std::move(handler); }

    bool registered() const { return bool(m_handler); }

    // Delivers a notice as the system would; nothing happens before Register.
    void Send(UsbDeviceNotice::Kind kind, quint16 vendorId, quint16 productId)
    {
        if (m_handler)
            m_handler(UsbDeviceNotice{kind, vendorId, productId, QStringLiteral("scripted")});
    }

private:
    NoticeHandler m_handler;
};

} // namespace orbanex
