#pragma once

#include "session/DeviceSession.h"
#include "session/QtEventSink.h"
#include "supervision/ConfigFile.h"
#include "supervision/ConnectionSupervisor.h"
#include "widgets/kirobutton.h"
#include "widgets/kirosysbutton.h"
#include "window/BorderlessFrame.h"
#include "window/ComSettingCommands.h"
#include "window/ConsoleDialogs.h"
#include "window/ConsoleSupervisionView.h"
#include "window/SessionSupervisedPort.h"
#include "window/StatusLine.h"
#include "window/TraceFileChooser.h"
#include "window/WindowGeometry.h"
#include "window/WindowStates.h"

#include <QDialog>
#include <QMenu>
#include <QPixmap>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>

namespace orbanex {

class CClientWnd;
class CMenuWnd;
class ConsoleServiceHost;
class ConsoleTestAccess;
class DialogFileChooser;
class LiveConsole;
class HotplugMonitor;
class PortDiscovery;

class FileChooser;
class RequestWindows;
class SessionServices;

// What the main window works with besides itself: the session's serial port,
// where ports and hot-plug notices come from, the message boxes and the
// configuration file. The program passes the system's; tests pass scripted ones.
struct ConsoleContext {
    std::unique_ptr<SerialPort> port;
    const PortDiscovery &discovery;
    HotplugMonitor &hotplug;
    ConsoleDialogs &dialogs;
    ConfigFile config;
    // A device to open instead of the configured port (ORBANEX_DEVICE).
    QString deviceOverride;
    // Where the traffic trace goes; null asks with the save-file dialog.
    TraceFileChooser *traceChooser = nullptr;
    // A file to record the value boxes' updates to from the start (--record).
    QString recordPath = {};
};

// The console's one window: a borderless, custom-drawn dialog with the logo
// and system buttons in the top band, the "Com setting" and "info" buttons,
// the menu window and the client window, and the status line at the bottom.
// It lays them out, keeps the frame and the window states, and wires them to
// the session services, which decide what the unit's events and the user's
// keys do, and to the connection supervisor.
class COrbanexNewDlg : public QDialog {
    Q_OBJECT
public:
    static inline const QString kWindowText = QStringLiteral("ORBANEX");
    static inline const QString kCloseQuestion = QStringLiteral("Do you want to close ORBANEX ?");
    // The information box: program release, the maker's web address and where the manual is.
    static QString InfoText();
    // The same for a web address (left out when it is a stand-in under ".invalid") and the
    // places the guide may be, the installed one first: the first that exists is named,
    // else the first.
    static QString InfoText(const QString &webAddress, const QStringList &guides);

    explicit COrbanexNewDlg(ConsoleContext context);
    ~COrbanexNewDlg() override;

    // Creates the children, reads the configuration, shows the window and
    // connects to the unit.
    void Initialise();
    // Initialise, then run until the window is closed.
    int DoModal();

    // Where the unit's file requests and reports are chosen; the platform's dialogs
    // unless set before Initialise.
    void SetFileChooser(FileChooser &chooser) { m_fileChooser = &chooser; }

public slots:
    void reject() override;
    void accept() override;

protected:
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend class ConsoleTestAccess;

    void CreateChildren();
    void ConnectChildren();
    void OnComSetting();
    void OnMenuResized();
    void NextWindowState();
    // Shows the window in `state`, which is saved for the next start.
    void SetWindowState(int state);
    void Minimise();
    // The window menu: the window states, minimise, the trace switch and close, for
    // keys (Alt+Space anywhere; Shift+F10 or the menu key on the top band) and for a
    // right click on the band. Opens under the band's left end unless placed at `at`.
    void CreateWindowMenu();
    void ShowWindowMenu(std::optional<QPoint> at = std::nullopt);
    void UpdateWindowMenu();
    void ShowInfo();
    // The window's title and its top band say whether the traffic trace runs.
    void ShowTraceState();
    void AskToClose();
    void CloseNow();
    void FitToWorkArea();
    void ShowMaximised();
    void ShowNormalSize();
    void ApplyWindowState(int state);
    void LayoutChildren();
    void PaintRegion(QPainter &painter, const QRect &region, bool topBand);
    void PaintTraceNotice(QPainter &painter) const;
    // The frame is dragged in any state but maximised.
    bool Draggable() const;

    ConsoleDialogs &m_dialogs;
    ConfigFile m_config;
    QString m_deviceOverride;
    QString m_recordPath;
    // The sink is declared before the session, so the session, and the reader
    // with it, is gone before the sink the reader hands its events to.
    QtEventSink m_events;
    DeviceSession m_session;
    QTimer m_supervisionTimer;
    StatusLine m_statusLine;
    SessionSupervisedPort m_supervisedPort;
    ConsoleSupervisionView m_supervisionView;
    ConnectionSupervisor m_supervisor;
    BorderlessFrame m_frame;
    WindowStates m_states;
    SaveDialogTraceFileChooser m_saveDialog;
    ComSettingCommands m_comSettingCommands;
    CKiroButton m_comButton;
    CKiroButton m_infoButton;
    CKiroSysButton m_close;
    CKiroSysButton m_maximise;
    CKiroSysButton m_minimise;
    QMenu m_windowMenu;
    std::array<QAction *, 3> m_stateActions{};
    QAction *m_traceAction = nullptr;
    QPixmap m_logo;
    int m_windowState = WindowGeometry::Maximised;
    bool m_restorePending = false;
    std::unique_ptr<CMenuWnd> m_menuWnd;
    QRect m_menuRect;
    std::unique_ptr<CClientWnd> m_clientWnd;
    bool m_layoutReady = false;
    // Where the window goes for "normal size and place".
    QRect m_normalGeometry;
    bool m_closed = false;
    // The services and the unit's windows come last, so those windows go before
    // the window's other children.
    FileChooser *m_fileChooser = nullptr;
    std::unique_ptr<DialogFileChooser> m_dialogChooser;
    std::unique_ptr<RequestWindows> m_requestWindows;
    std::unique_ptr<ConsoleServiceHost> m_serviceHost;
    std::unique_ptr<SessionServices> m_services;
    std::unique_ptr<LiveConsole> m_live;
};

} // namespace orbanex
