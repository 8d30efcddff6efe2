#pragma once

#include "supervision/ConfigFile.h"
#include "widgets/kirodialog.h"

#include <QList>
#include <QString>

#include <optional>

class QAction;
class QComboBox;
class QMenu;

namespace orbanex {

class CKiroButton;
class CKiroStatic;
class ConsoleDialogs;

struct SerialPortEntry;

namespace ComSettingText {
inline const QString kPrompt = QStringLiteral("Enter com number...");
inline const QString kUsb = QStringLiteral("USB");
inline const QString kVerboseItem = QStringLiteral("Verbose debug output");
inline const QString kBadPort =
    QStringLiteral("Choose USB, a COM port number from 01 to 50 or a serial port of the list.");
// A serial port of the system as its line in the list: the device and its description.
QString PortLine(const QString &device, const QString &description);
// A numbered line: the number alone, or, for a port the system has now, the number
// followed by that port's line.
QString NumberLine(int number, const QString &presentPortLine = {});
} // namespace ComSettingText

// The COM setting window: the user picks the port the console uses from the
// next start on: "USB", "01" … "50" (the list index being the port number; the
// numbers of ports the system has now show their device), then the system's other
// serial ports by device and description. The closed box shows its line from the
// start, so a long description is cut, not the device.
// OK writes a changed port to the configuration file; Escape and the close button
// end the window with IDCANCEL and leave the port as it was. A right click opens,
// at the pointer, the popup menu whose one item, the traffic trace switch, emits
// traceSwitchChosen(); whoever switches the trace then ends this window with IDCANCEL.
class CComSetting : public CKiroDialog {
    Q_OBJECT

public:
    static constexpr int kLastComPort = 50;

    CComSetting(QWidget *owner, const ConfigFile &config, ConsoleDialogs &dialogs);

    // Copies of the owner's state, set before DoModal.
    void setTraceShown(bool shown) { m_traceShown = shown; }
    void setWindowState(int state) { m_windowState = state; }
    // The system's serial ports, listed after the numbers; the ones the numbers
    // already reach (COM n is /dev/ttyS(n-1)) are left out.
    void setSystemPorts(const QList<SerialPortEntry> &ports);
    // The device the console runs on instead of the configured port; the window
    // opens with it chosen.
    void setDeviceInUse(const QString &device) { m_deviceInUse = device; }
    // A choice made in an earlier window and not saved; the window opens with it chosen.
    void setUnsavedChoice(const std::optional<PortSetting> &choice) { m_unsavedChoice = choice; }

    // Reads the configured port, selects it and runs the window.
    int DoModal() override;

    // The port the window opened with (the file's, or the device in use); after OK the chosen one.
    const PortSetting &selection() const { return m_selection; }
    // The port the list names now; nothing when its text names none.
    std::optional<PortSetting> choice() const;
    bool changed() const { return m_changed; }
    bool traceShown() const { return m_traceShown; }

    // The port a list text names: "USB" (any letter case) is 0, a number from
    // 1 to 50 (leading zeros allowed) that COM port; anything else nothing.
    static std::optional<int> PortFromText(const QString &text);

    QComboBox *portList() const { return m_portList; }
    CKiroStatic *prompt() const { return m_prompt; }
    CKiroButton *okButton() const { return m_ok; }
    QMenu *popupMenu() const { return m_popupMenu; }
    QAction *traceAction() const { return m_traceAction; }

    void reject() override;

signals:
    void traceSwitchChosen();

protected:
    void OnCommand(int id) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void OnInitDialog();
    void OnOK();
    void Select(const PortSetting &port);
    void ShowLineFromItsStart();
    PortSetting SettingAt(int index) const;

    const ConfigFile &m_config;
    ConsoleDialogs &m_dialogs;
    QMenu *m_popupMenu = nullptr;
    QAction *m_traceAction = nullptr;
    CKiroButton *m_ok = nullptr;
    CKiroStatic *m_prompt = nullptr;
    QComboBox *m_portList = nullptr;
    PortSetting m_selection;
    QString m_deviceInUse;
    std::optional<PortSetting> m_unsavedChoice;
    bool m_traceShown = false;
    int m_windowState = 0;
    bool m_changed = false;
};

} // namespace orbanex
