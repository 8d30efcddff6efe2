#pragma once

#include "supervision/ConfigFile.h"

#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace orbanex {

class CComSetting;
class ConsoleDialogs;
class TraceFileChooser;

class DeviceSession;
class PortDiscovery;

namespace ComSettingText {
inline const QString kUsbPortQuestion =
    QStringLiteral("COM port will be automatically selected for USB devices\nDo you want to continue?");
inline const QString kRestartNotice = QStringLiteral("Please close and restart the ORBANEX application");
QString TraceFileNotCreated(const QString &path, const QString &cause);
// What the main window shows while the trace runs into the file at `path`.
QString TraceOnNotice(const QString &path);
inline const QString kTraceNotStarted =
    QStringLiteral("Could not start the trace file: the unit kept the line busy. Please try again.");
inline const QString kTraceNotStopped =
    QStringLiteral("Could not stop the trace file: the unit kept the line busy. Please try again.");
} // namespace ComSettingText

// The main window's "Com setting" button (open the COM setting window) and the
// traffic trace switch chosen in that window's popup menu. The main window owns
// one of these; the trace switch of each COM setting window it opens comes here.
class ComSettingCommands {
public:
    // The COM setting window lists the ports `discovery` finds present. A
    // non-empty deviceInUse is the device the console runs on instead of the
    // configured port.
    ComSettingCommands(QWidget &mainWindow, DeviceSession &session, const ConfigFile &config,
                       const PortDiscovery &discovery, QString deviceInUse, ConsoleDialogs &dialogs,
                       TraceFileChooser &traceChooser);
    ~ComSettingCommands();

    // In USB mode the user confirms first. Opens a new COM setting
    // window, which replaces the one kept before, and runs it; a newly chosen
    // port brings the restart notice, as it takes effect at the next start only.
    // A choice left unsaved by the trace switch is chosen again in the new window.
    void OnComSetting(bool usbMode, int windowState);

    // Nothing before a COM setting window was opened. Otherwise the trace goes
    // off, or on after the user chose its file, and the COM setting window ends
    // with IDCANCEL; a port chosen in it and not saved is kept for the next one.
    // A switch that fails (the file not created, the session lock not had) is
    // logged and told to the user; the trace stays as it was.
    void OnTraceSwitch();
    // The trace switch without a COM setting window (the main window's menu): the
    // trace goes off, or on after the user chose its file; a failure is told over
    // the main window.
    void SwitchTrace();

    // The trace is on: the last switch opened the file and no later one closed it.
    bool traceOn() const { return m_traceOn; }
    // The file the trace goes to while it is on.
    const QString &traceFile() const { return m_traceFile; }
    // The COM setting window last opened, or null.
    CComSetting *comSetting() const { return m_comSetting.get(); }

private:
    // Switches the trace; a failure is told over `asker`.
    void SwitchTraceOver(QWidget *asker);

    QWidget &m_mainWindow;
    DeviceSession &m_session;
    const ConfigFile &m_config;
    const PortDiscovery &m_discovery;
    QString m_deviceInUse;
    ConsoleDialogs &m_dialogs;
    TraceFileChooser &m_traceChooser;
    std::unique_ptr<CComSetting> m_comSetting;
    std::optional<PortSetting> m_unsavedChoice;
    bool m_traceOn = false;
    QString m_traceFile;
};

} // namespace orbanex
