#include "window/SessionSupervisedPort.h"

#include "session/DeviceSession.h"

SessionSupervisedPort::SessionSupervisedPort(orbanex::DeviceSession &session, orbanex::DeviceEventSink &events)
    : m_session(session), m_events(events)
{
}

bool SessionSupervisedPort::OpenPort(int number, QString &errorText)
{
    if (m_session.OpenPort(number))
        return true;
    errorText = QString::fromLocal8Bit(m_session.openErrorText());
    return false;
}

bool SessionSupervisedPort::OpenDevice(const QString &deviceName, QString &errorText)
{
    if (m_session.OpenDevice(deviceName.toStdString()))
        return true;
    errorText = QString::fromLocal8Bit(m_session.openErrorText());
    return false;
}

void SessionSupervisedPort::StartReader()
{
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
