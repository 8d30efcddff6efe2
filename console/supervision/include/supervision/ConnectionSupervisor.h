#pragma once

#include "link/SystemError.h"
#include "session/StatusPicture.h"
#include "supervision/ConfigFile.h"
#include "supervision/HotplugMonitor.h"
#include "supervision/UnitIdentity.h"

#include <QString>

#include <optional>

namespace orbanex {

class PortDiscovery;

// The serial port of the console's session as the supervisor uses it. The main
// window adapts its DeviceSession to it (SessionSupervisedPort).
class SupervisedPort {
public:
    virtual ~SupervisedPort() = default;

    // Open COM port number, or a device by its name. Nothing when it opened; else
    // the system's reason, and no port is open.
    virtual std::optional<SystemError> OpenPort(int number) = 0;
    virtual std::optional<SystemError> OpenDevice(const QString &deviceName) = 0;
    // Sets the window that receives the device events, then starts the reader.
    virtual void StartReader() = 0;
    // Stops the reader and closes the port.
    virtual void ClosePort() = 0;
    virtual bool IsPortOpen() const = 0;
    virtual bool IsLinkAlive() const = 0;
    // The system reports the open port's device gone (hang-up, failed line, node removed).
    virtual bool IsDeviceGone() const = 0;
};

// What the supervisor asks of the console window.
class SupervisionView {
public:
    virtual ~SupervisionView() = default;

    // The status line's text and picture, repainted at once.
    virtual void ShowStatus(const QString &text, StatusPicture picture) = 0;
    // (Re)starts timer 1 with this period; the window calls OnTimer on each tick.
    virtual void StartTimer(int periodMs) = 0;
    // A plain message box titled with the program's name.
    virtual void ShowMessage(const QString &text) = 0;
    // A Yes/No message box; true for Yes.
    virtual bool AskYesNo(const QString &question) = 0;
};

// Texts of the status line and of the messages shown here.
namespace SupervisionText {
inline const QString kNotConnected = QStringLiteral("Orbanex not connected...");
inline const QString kOpenPushKey = QStringLiteral("Orbanex open...push a Orbanex key");
inline const QString kStandbyTurnOn = QStringLiteral("Orbanex maybe standby, please push a key to turn it on...");
inline const QString kStandby = QStringLiteral("Orbanex maybe standby, please push a key...");
inline const QString kOpen = QStringLiteral("Orbanex open...");
inline const QString kUnplugged = QStringLiteral("Orbanex unplugged...");
inline const QString kIsUnplugged = QStringLiteral("The Orbanex is unplugged");
inline const QString kConnected = QStringLiteral("Orbanex connected...");
inline const QString kCommunicationError = QStringLiteral("Orbanex communication error...");
inline const QString kUsbQuestion =
    QStringLiteral("The application has detected that a ORBANEX with USB is installed on this computer\n"
                   " If you set the COM port value to USB, by the COM Setting box, the application will manage your "
                   "units in a better way\n"
                   "\n"
                   "Do you want that the application set it for you now?");
inline const QString kUsbDriverMissing =
    QStringLiteral("The application is setted as USB device, but the driver is not installed on the computer");
// Follows the system's reason when the port refused this user.
inline const QString kPermissionAdvice = QStringLiteral(
    "This user may not use the port. Install the orbanex package, whose udev rule gives the logged-in user "
    "the unit's USB port, or join the dialout group for serial ports (sudo adduser $USER dialout) and log in again.");
// Follows the system's reason when a named device is not there now.
inline const QString kWatchingAdvice =
    QStringLiteral("The console opens it by itself as soon as the device is plugged in.");
// "Error opening ..." with the device path, the system's reason, and kPermissionAdvice
// when the system refused this user the port (EACCES), or kWatchingAdvice when a named
// device is not there (it is watched for).
QString ErrorOpeningCom(int number, const SystemError &error);
QString ErrorOpeningDevice(const QString &deviceName, const SystemError &error);
} // namespace SupervisionText

// The USB identity whose notices concern the unit.
struct UnitUsbId {
    quint16 vendorId = UnitIdentity::kVendorId;
    quint16 productId = UnitIdentity::kProductId;
};

// Decides at start between a COM port and the unit's USB port, opens it, and
// from then on keeps the status line in step with the link. A port whose device
// the system reports gone is closed at once; in USB mode the unit's port is
// reopened when the unit comes back, otherwise the same COM port or device path
// is tried again every second until it opens. The session carries on over the
// new line.
class ConnectionSupervisor {
public:
    static constexpr int kTimerPeriodMs = 50;
    static constexpr int kRetryPeriodMs = 1000;

    ConnectionSupervisor(const PortDiscovery &discovery, HotplugMonitor &hotplug, SupervisedPort &port,
                         SupervisionView &view, const ConfigFile &config, UnitUsbId unit = {});

    // The start-up decision, after the configuration file was read. A non-empty
    // deviceOverride (ORBANEX_DEVICE) is opened instead of the configured port
    // and supervised as a COM port, and so is a named device set in the file.
    void Start(const PortSetting &port, int windowState, const QString &deviceOverride = {});

    // Timer 1 ticked.
    void OnTimer();

    // A USB device arrived or left. Always handled.
    bool OnDeviceChange(const UsbDeviceNotice &notice);

    // The value of ORBANEX_DEVICE, empty when it is not set.
    static QString DeviceOverrideFromEnvironment();

    // The port the file sets, USB after a Yes to the USB question.
    const PortSetting &portSetting() const { return m_setting; }
    bool usbMode() const { return m_usbMode; }
    bool unitPresent() const { return m_unitPresent; }
    bool connectedShown() const { return m_connectedShown; }
    // COM mode: the port's device went away and the port is tried again on each tick.
    bool waitingForLine() const { return m_waitingForLine; }

private:
    void StartOnDevice(const QString &deviceName);
    void StartComMode();
    void StartUsbMode();
    bool OpenUnitPort(const QString &deviceName);
    void TrackLink(const QString &lostText);
    // COM mode: opens the COM port or the named device; the system's reason when it did not open.
    std::optional<SystemError> OpenLine();
    void LoseLine();
    void RetryLine();

    const PortDiscovery &m_discovery;
    HotplugMonitor &m_hotplug;
    SupervisedPort &m_port;
    SupervisionView &m_view;
    const ConfigFile &m_config;
    UnitUsbId m_unit;

    PortSetting m_setting;
    bool m_usbMode = false;
    bool m_unitPresent = false;
    bool m_connectedShown = false;
    // The COM mode's line: a named device, or the COM port of m_setting when empty.
    QString m_lineDevice;
    bool m_waitingForLine = false;
    int m_lastRetryError = 0; // logged once for each new reason
};

} // namespace orbanex
