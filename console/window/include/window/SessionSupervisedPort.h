#pragma once

#include "supervision/ConnectionSupervisor.h"

namespace orbanex {
class DeviceEventSink;
class DeviceSession;
} // namespace orbanex

// The session's serial port as the supervisor drives it; the reader it starts
// raises its device events at the given sink.
class SessionSupervisedPort final : public orbanex::SupervisedPort {
public:
    SessionSupervisedPort(orbanex::DeviceSession &session, orbanex::DeviceEventSink &events);

    std::optional<orbanex::SystemError> OpenPort(int number) override;
    std::optional<orbanex::SystemError> OpenDevice(const QString &deviceName) override;
    void StartReader() override;
    void ClosePort() override;
    bool IsPortOpen() const override;
    bool IsLinkAlive() const override;

private:
    orbanex::DeviceSession &m_session;
    orbanex::DeviceEventSink &m_events;
};
