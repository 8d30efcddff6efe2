#pragma once

#include <QString>

#include <memory>

class CComSetting;
class ConsoleDialogs;
class QWidget;
class TraceFileChooser;

namespace orbanex {
class ConfigFile;
class DeviceSession;
} // namespace orbanex

namespace ComSettingText {
inline const QString kUsbPortQuestion =
    QStringLiteral("COM port will be automatically selected for USB devices\nDo you want to continue?");
inline const QString kRestartNotice = QStringLiteral("Please close and restart the ORBANEX application");
QString TraceFileNotCreated(const QString &path, const QString &cause);
} // namespace ComSettingText

// The main window's commands 104 (open the COM setting window) and 106 (switch
// the traffic trace, chosen in that window's popup menu). The main window owns
// one of these and passes both commands to it.
class ComSettingCommands {
public:
    static constexpr int kComSettingCommand = 104;
    static constexpr int kTraceCommand = 106;

    ComSettingCommands(QWidget &mainWindow, orbanex::DeviceSession &session, const orbanex::ConfigFile &config,
                       ConsoleDialogs &dialogs, TraceFileChooser &traceChooser);
    ~ComSettingCommands();

    // Command 104. In USB mode the user confirms first. Opens a new COM setting
    // window, which replaces the one kept before, and runs it; a newly chosen
    // port brings the restart notice, as it takes effect at the next start only.
    void OnComSetting(bool usbMode, int windowState);

    // Command 106. Nothing before a COM setting window was opened. Otherwise the
    // trace goes off, or on after the user chose its file, and the COM setting
    // window ends with IDCANCEL.
    void OnTraceSwitch();

    // The trace is on: the last switch opened the file and no later one closed it.
    bool traceOn() const { return m_traceOn; }
    // The COM setting window last opened, or null.
    CComSetting *comSetting() const { return m_comSetting.get(); }

private:
    QWidget &m_mainWindow;
    orbanex::DeviceSession &m_session;
    const orbanex::ConfigFile &m_config;
    ConsoleDialogs &m_dialogs;
    TraceFileChooser &m_traceChooser;
    std::unique_ptr<CComSetting> m_comSetting;
    bool m_traceOn = false;
};
