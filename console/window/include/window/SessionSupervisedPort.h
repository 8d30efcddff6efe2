#pragma once

#include "supervision/ConnectionSupervisor.h"

namespace orbanex {

class DeviceEventSink;
class DeviceSession;

// The session's serial port as the supervisor drives it; the reader it starts
// raises its device events at the given sink.
class SessionSupervisedPort final : public SupervisedPort {
public:
    SessionSupervisedPort(DeviceSession &session, DeviceEventSink &events);

    std::optional<SystemError> OpenPort(int number) override;
    std::optional<SystemError> OpenDevice(const QString &deviceName) override;
    void StartReader() override;
    void ClosePort() override;
    bool IsPortOpen() const override;
    bool IsLinkAlive() const override;
    bool IsDeviceGone() const override;

private:
    DeviceSession &m_session;
    DeviceEventSink &m_events;
};

} // namespace orbanex
