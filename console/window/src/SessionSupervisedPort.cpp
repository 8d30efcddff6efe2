/*
 * Presents a DeviceSession as a port that can be supervised, passing calls through and turning the
 * session's success flags into optional errors.
 */
#include "window/SessionSupervisedPort.h"

#include "session/DeviceSession.h"

namespace orbanex {

SessionSupervisedPort::SessionSupervisedPort(DeviceSession &session, DeviceEventSink &events)
    : m_session(session), m_events(events)
{
}

// An empty result means success; otherwise it holds the error the session kept from the failed
// attempt.
std::optional<SystemError> SessionSupervisedPort::OpenPort(int number)
{
    if (m_session.OpenPort(number))
        return std::nullopt;
    return m_session.openError();
}

std::optional<SystemError> SessionSupervisedPort::OpenDevice(const QString &deviceName)
{
    if (m_session.OpenDevice(deviceName.toStdString()))
        return std::nullopt;
    return m_session.openError();
}

void SessionSupervisedPort::StartReader()
{
    // The sink is set before the reader starts, so that the reader's first events already have a
    // receiver.
    m_session.setNotifyWindow(&m_events);
    m_session.StartReader();
}

void SessionSupervisedPort::ClosePort()
{
    m_session.ClosePort();
}

bool SessionSupervisedPort::IsPortOpen() const
{
    return m_session.isPortOpen();
}

bool SessionSupervisedPort::IsLinkAlive() const
{
    return m_session.IsLinkAlive();
}

bool SessionSupervisedPort::IsDeviceGone() const
{
    return m_session.isDeviceGone();
}

} // namespace orbanex
