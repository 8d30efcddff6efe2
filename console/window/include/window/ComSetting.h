#pragma once

#include "widgets/kirodialog.h"

#include <QString>

#include <optional>

class CKiroButton;
class CKiroStatic;
class ConsoleDialogs;
class QAction;
class QComboBox;
class QMenu;

namespace orbanex {
class ConfigFile;
} // namespace orbanex

namespace ComSettingText {
inline const QString kPrompt = QStringLiteral("Enter com number...");
inline const QString kUsb = QStringLiteral("USB");
inline const QString kVerboseItem = QStringLiteral("Verbose debug output");
inline const QString kBadPort = QStringLiteral("Choose USB or a COM port number from 01 to 50.");
} // namespace ComSettingText

// The COM setting window: the user picks the port the console uses from the
// next start on ("USB", "01" … "50", the list index being the port number).
// OK writes a changed port to the configuration file; Escape and the close
// button do nothing. A right click opens, at the pointer, the popup menu whose one item, the
// traffic trace switch, emits traceSwitchChosen(); whoever switches the trace then
// ends this window with IDCANCEL.
class CComSetting : public CKiroDialog {
    Q_OBJECT

public:
    static constexpr int kLastComPort = 50;

    CComSetting(QWidget *owner, const orbanex::ConfigFile &config, ConsoleDialogs &dialogs);

    // Copies of the owner's state, set before DoModal.
    void setTraceShown(bool shown) { m_traceShown = shown; }
    void setWindowState(int state) { m_windowState = state; }

    // Reads the configured port, selects it and runs the window.
    int DoModal() override;

    int selection() const { return m_selection; }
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
    std::optional<int> chosenPort() const;

    const orbanex::ConfigFile &m_config;
    ConsoleDialogs &m_dialogs;
    QMenu *m_popupMenu = nullptr;
    QAction *m_traceAction = nullptr;
    CKiroButton *m_ok = nullptr;
    CKiroStatic *m_prompt = nullptr;
    QComboBox *m_portList = nullptr;
    int m_selection = 1;
    bool m_traceShown = false;
    int m_windowState = 0;
    bool m_changed = false;
};
