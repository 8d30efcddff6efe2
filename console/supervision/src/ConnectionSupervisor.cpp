/*
 * Opens the unit's port, keeps it open across unplugging and shows the state of the link in the
 * status line. Start takes one of two paths: a fixed line, which is a named device or a COM number
 * opened through OpenLine, or USB mode, where the port is searched for through PortDiscovery.
 * OnTimer then carries both: on a fixed line it tracks the link or retries a lost device, in USB
 * mode it works with OnDeviceChange through the shared m_unitPresent. Status texts and timer
 * periods change together with these states.
 */
#include "supervision/ConnectionSupervisor.h"

#include "SupervisionLog.h"
#include "supervision/ConfigFile.h"
#include "supervision/PortDiscovery.h"

#include "link/SerialPort.h"

#include <QtGlobal>

#include <cerrno>

namespace orbanex {

namespace {

// The system's reasons that say the device is not there (rather than refused or busy).
bool DeviceAbsent(const SystemError &error)
{
    // ENOENT means the device node is missing; ENODEV and ENXIO mean a node exists with no device
    // behind it. Other codes, such as EBUSY, count as a refusal, and StartOnDevice does not wait
    // after one.
    return error.code == ENOENT || error.code == ENODEV || error.code == ENXIO;
}

// An empty absentAdvice leaves the system's text alone for a missing device. ErrorOpeningCom
// relies on that, because StartComMode does not wait for a missing port.
QString WithAdvice(const SystemError &error, const QString &absentAdvice = {})
{
    if (error.code == EACCES)
        return error.text + QStringLiteral("\n\n") + SupervisionText::kPermissionAdvice;
    if (DeviceAbsent(error) && !absentAdvice.isEmpty())
        return error.text + QStringLiteral("\n\n") + absentAdvice;
    return error.text;
}

} // namespace

QString SupervisionText::ErrorOpeningCom(int number, const SystemError &error)
{
    // The path and the error text go in with one arg call, so a percent sign and digit inside
    // either is not taken for a placeholder.
    return QStringLiteral("Error opening COM%1 (%2):\n%3")
        .arg(number)
        .arg(QString::fromStdString(comDevicePath(number)), WithAdvice(error));
}

QString SupervisionText::ErrorOpeningDevice(const QString &deviceName, const SystemError &error)
{
    return QStringLiteral("Error opening %1:\n%2").arg(deviceName, WithAdvice(error, kWatchingAdvice));
}

ConnectionSupervisor::ConnectionSupervisor(const PortDiscovery &discovery, HotplugMonitor &hotplug,
                                           SupervisedPort &port, SupervisionView &view, const ConfigFile &config,
                                           UnitUsbId unit)
    : m_discovery(discovery), m_hotplug(hotplug), m_port(port), m_view(view), m_config(config), m_unit(unit)
{
}

QString ConnectionSupervisor::DeviceOverrideFromEnvironment()
{
    // An unset variable gives an empty string, which Start takes as no override.
    return qEnvironmentVariable("ORBANEX_DEVICE");
}

void ConnectionSupervisor::Start(const PortSetting &port, int windowState, const QString &deviceOverride)
{
    m_setting = port;
    // The override wins over the configured port for this run only: nothing is written to the
    // configuration file, and m_setting keeps the configured value.
    if (!deviceOverride.isEmpty()) {
        StartOnDevice(deviceOverride);
        return;
    }
    // A device the user named is used as it is; the USB question concerns COM numbers.
    if (m_setting.isDevice()) {
        StartOnDevice(m_setting.device);
        return;
    }
    // The checks run from left to right, so the user is asked only when a COM number is set and
    // the driver and a registered unit port are found. With COM3 and a yes, the file gets COM00
    // and m_setting becomes 0, which leads to StartUsbMode below.
    if (m_setting.comPort != 0 && IsUsbDriverInstalled(m_discovery) && m_view.AskYesNo(SupervisionText::kUsbQuestion)) {
        // The file keeps the old port when it cannot be written, and so does this run.
        if (const std::optional<QString> failure = m_config.Write(PortSetting::Com(0), windowState))
            m_view.ShowMessage(*failure);
        else
            m_setting = PortSetting::Com(0);
    }
    if (m_setting.comPort != 0)
        StartComMode();
    else
        StartUsbMode();
}

void ConnectionSupervisor::StartOnDevice(const QString &deviceName)
{
    // Kept beyond this call, because OpenLine reads it again on each retry.
    m_lineDevice = deviceName;
    if (const std::optional<SystemError> failure = OpenLine()) {
        m_view.ShowMessage(SupervisionText::ErrorOpeningDevice(deviceName, *failure));
        // A device not plugged in yet is waited for; one that refuses is not retried.
        if (DeviceAbsent(*failure)) {
            // The timer now drives RetryLine through OnTimer. Storing the first error keeps
            // RetryLine from logging the same reason again after the user has seen it in the
            // message.
            m_waitingForLine = true;
            m_lastRetryError = failure->code;
            m_view.StartTimer(kRetryPeriodMs);
        }
        return;
    }
    m_port.StartReader();
    m_view.StartTimer(kTimerPeriodMs);
}

void ConnectionSupervisor::StartComMode()
{
    // An empty m_lineDevice makes OpenLine use the COM number. A failed open ends here with no
    // timer started, even when the port is merely absent.
    m_lineDevice.clear();
    if (const std::optional<SystemError> failure = OpenLine()) {
        m_view.ShowMessage(SupervisionText::ErrorOpeningCom(m_setting.comPort, *failure));
        return;
    }
    m_port.StartReader();
    m_view.StartTimer(kTimerPeriodMs);
}

std::optional<SystemError> ConnectionSupervisor::OpenLine()
{
    return m_lineDevice.isEmpty() ? m_port.OpenPort(m_setting.comPort) : m_port.OpenDevice(m_lineDevice);
}

// Moves a fixed line from tracking to waiting. The port is closed first, since RetryLine opens it
// anew, and m_connectedShown is cleared so that TrackLink announces the link again after the
// return.
void ConnectionSupervisor::LoseLine()
{
    qCInfo(lcSupervision) << "The system reports the port's device gone; waiting for it to come back";
    m_port.ClosePort();
    m_connectedShown = false;
    m_waitingForLine = true;
    // Zero matches none of the system's error codes, so the first failed retry is logged whatever
    // its reason.
    m_lastRetryError = 0;
    m_view.ShowStatus(SupervisionText::kNotConnected, StatusPicture::Busy);
    m_view.StartTimer(kRetryPeriodMs);
}

void ConnectionSupervisor::RetryLine()
{
    if (const std::optional<SystemError> failure = OpenLine()) {
        // Logged only when the reason changes: ENOENT on ten ticks in a row gives one line, and a
        // following EACCES gives another. The timer keeps running, so the next tick tries again.
        if (failure->code != m_lastRetryError)
            qCInfo(lcSupervision).noquote() << "The port did not open again yet:" << failure->text;
        m_lastRetryError = failure->code;
        return;
    }
    qCInfo(lcSupervision) << "The port is back";
    // Must be cleared on success, or the next tick would open the port a second time instead of
    // tracking the link.
    m_waitingForLine = false;
    m_port.StartReader();
    m_view.StartTimer(kTimerPeriodMs);
    m_view.ShowStatus(SupervisionText::kOpen, StatusPicture::Ready);
}

void ConnectionSupervisor::StartUsbMode()
{
    // Set before Register, because OnDeviceChange ignores notices while m_usbMode is false.
    m_usbMode = IsUsbDriverInstalled(m_discovery);
    m_unitPresent = false;
    if (!m_usbMode) {
        m_view.ShowMessage(SupervisionText::kUsbDriverMissing);
        return;
    }
    // Registering before the search leaves no gap: a unit plugged in between the two steps is
    // caught by the notice or by the search.
    m_hotplug.Register([this](const UsbDeviceNotice &notice) { OnDeviceChange(notice); });
    const QString unitPort = FindUnitPort(m_discovery);
    m_unitPresent = !unitPort.isEmpty();
    if (!m_unitPresent) {
        m_view.ShowStatus(SupervisionText::kUnplugged, StatusPicture::Busy);
        m_view.StartTimer(kTimerPeriodMs);
    } else if (OpenUnitPort(unitPort)) {
        m_view.ShowStatus(SupervisionText::kOpenPushKey, StatusPicture::Ready);
        m_view.StartTimer(kTimerPeriodMs);
    } else {
        m_view.ShowStatus(SupervisionText::kStandbyTurnOn, StatusPicture::Busy);
        m_view.StartTimer(kRetryPeriodMs);
    }
}

// Leaves the status line and the timer to the callers, which show different texts for the same
// result. The reader starts only after a successful open.
bool ConnectionSupervisor::OpenUnitPort(const QString &deviceName)
{
    // A unit that is switched off or in standby refuses the open; the reason
    // is not shown, the status line asks for a key press instead.
    if (deviceName.isEmpty())
        return false;
    if (const std::optional<SystemError> failure = m_port.OpenDevice(deviceName)) {
        qCInfo(lcSupervision).noquote() << "The unit's port" << deviceName << "did not open:" << failure->text;
        return false;
    }
    m_port.StartReader();
    return true;
}

void ConnectionSupervisor::OnTimer()
{
    if (!m_usbMode) {
        // The waiting state is tested first, since the port is closed then and only a retry makes
        // sense.
        if (m_waitingForLine)
            RetryLine();
        else if (m_port.IsPortOpen() && m_port.IsDeviceGone())
            LoseLine();
        else
            TrackLink(SupervisionText::kNotConnected);
        return;
    }
    // With no unit present a tick does nothing; an arrival notice in OnDeviceChange is what sets
    // m_unitPresent again.
    if (!m_unitPresent)
        return;
    if (m_port.IsPortOpen() && m_port.IsDeviceGone()) {
        // Gone before the removal notice, or with none: the port is searched for again below.
        qCInfo(lcSupervision) << "The system reports the unit's port gone";
        m_port.ClosePort();
        m_connectedShown = false;
        m_view.ShowStatus(SupervisionText::kIsUnplugged, StatusPicture::Busy);
    }
    // Also reached on each retry tick while a present unit refuses to open. The search is repeated
    // because the port may have vanished or changed its name; a further refusal leaves the shown
    // text as it is.
    if (!m_port.IsPortOpen()) {
        const QString unitPort = FindUnitPort(m_discovery);
        m_unitPresent = !unitPort.isEmpty();
        if (!m_unitPresent) {
            m_view.ShowStatus(SupervisionText::kIsUnplugged, StatusPicture::Busy);
        } else if (OpenUnitPort(unitPort)) {
            m_view.StartTimer(kTimerPeriodMs);
            m_view.ShowStatus(SupervisionText::kOpen, StatusPicture::Ready);
        } else {
            m_view.StartTimer(kRetryPeriodMs);
        }
    }
    // Both are tested again because the block above may have changed them. A port opened in this
    // tick is tracked at once.
    if (m_unitPresent && m_port.IsPortOpen())
        TrackLink(SupervisionText::kCommunicationError);
}

// Compares the link with what was last shown: only alive with m_connectedShown false, or the
// reverse, changes the text. The lost text comes from the caller because the two modes word it
// differently.
void ConnectionSupervisor::TrackLink(const QString &lostText)
{
    // Shown only when the link changes, so the texts of a running session stay.
    const bool alive = m_port.IsLinkAlive();
    if (alive && !m_connectedShown) {
        qCInfo(lcSupervision) << "The unit answers";
        m_connectedShown = true;
        m_view.ShowStatus(SupervisionText::kConnected, StatusPicture::Ready);
    } else if (!alive && m_connectedShown) {
        qCInfo(lcSupervision) << "The unit stopped answering";
        m_connectedShown = false;
        m_view.ShowStatus(lostText, StatusPicture::Busy);
    }
}

// Handles a plug notice in USB mode and returns true on every path, including for devices with
// other ids.
bool ConnectionSupervisor::OnDeviceChange(const UsbDeviceNotice &notice)
{
    if (!m_usbMode || notice.vendorId != m_unit.vendorId || notice.productId != m_unit.productId)
        return true;
    if (notice.kind == UsbDeviceNotice::Kind::Removal) {
        qCInfo(lcSupervision).noquote() << "The unit was pulled out:" << notice.deviceName;
        // With the flag cleared, OnTimer returns early, so the timer may go on running without
        // searching or opening anything.
        m_unitPresent = false;
        m_connectedShown = false;
        m_port.ClosePort();
        m_view.ShowStatus(SupervisionText::kUnplugged, StatusPicture::Busy);
        return true;
    }
    qCInfo(lcSupervision).noquote() << "A unit was plugged in:" << notice.deviceName;
    // A second unit plugged in while one is open leaves the open one serving.
    if (m_port.IsPortOpen())
        return true;
    // The notice's device name serves only the log; the port to open is looked up by its
    // description.
    const QString unitPort = FindUnitPort(m_discovery);
    m_unitPresent = !unitPort.isEmpty();
    if (OpenUnitPort(unitPort)) {
        m_view.ShowStatus(SupervisionText::kOpen, StatusPicture::Ready);
        m_view.StartTimer(kTimerPeriodMs);
    } else {
        m_view.ShowStatus(SupervisionText::kStandby, StatusPicture::Busy);
        m_view.StartTimer(kRetryPeriodMs);
    }
    return true;
}

} // namespace orbanex
