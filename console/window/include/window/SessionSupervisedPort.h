#pragma once

#include "supervision/ConnectionSupervisor.h"

namespace orbanex {
class DeviceEventSink;
class DeviceSession;
} // namespace orbanex

// The session's serial port as the supervisor drives it; the reader it starts
// raises its device events at the given sink.
class SessionSupervisedPort final : public SupervisedPort {
public:
    SessionSupervisedPort(orbanex::DeviceSession &session, orbanex::DeviceEventSink &events);

    bool OpenPort(int number, QString &errorText) override;
    bool OpenDevice(const QString &deviceName, QString &errorText) override;
    void StartReader() override;
    void ClosePort() override;
    bool IsPortOpen() const override;
    bool IsLinkAlive() const override;

private:
    orbanex::DeviceSession &m_session;
    orbanex::DeviceEventSink &m_events;
};
