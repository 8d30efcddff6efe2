#pragma once

#include "session/DeviceSession.h"
#include "session/QtEventSink.h"
#include "supervision/ConfigFile.h"
#include "supervision/ConnectionSupervisor.h"
#include "widgets/kirobutton.h"
#include "widgets/kiromessages.h"
#include "widgets/kirostatic.h"
#include "widgets/kirosysbutton.h"
#include "widgets/kiroworkbar.h"
#include "window/BorderlessFrame.h"
#include "window/ComSettingCommands.h"
#include "window/ConsoleDialogs.h"
#include "window/ConsoleSupervisionView.h"
#include "window/SessionServices.h"
#include "window/SessionSupervisedPort.h"
#include "window/TraceFileChooser.h"
#include "window/WindowGeometry.h"

#include <QDialog>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include <memory>

class CClientWnd;
class CMenuWnd;
class ConsoleServiceHost;
class DialogFileChooser;
namespace orbanex {
class HotplugMonitor;
class PortDiscovery;
} // namespace orbanex

// What the main window works with besides itself: the session's serial port,
// where ports and hot-plug notices come from, the message boxes and the
// configuration file. The program passes the system's; tests pass scripted ones.
struct ConsoleContext {
    std::unique_ptr<orbanex::SerialPort> port;
    const orbanex::PortDiscovery &discovery;
    orbanex::HotplugMonitor &hotplug;
    ConsoleDialogs &dialogs;
    orbanex::ConfigFile config;
    // A device to open instead of the configured port (ORBANEX_DEVICE).
    QString deviceOverride;
    // Where the traffic trace goes; null asks with the save-file dialog.
    TraceFileChooser *traceChooser = nullptr;
};

// The console's one window: a borderless, custom-drawn dialog with the logo
// and system buttons in the top band, the "Com setting" and "info" buttons,
// the menu window and the client window, and the status line at the bottom.
// It owns the session with the unit, receives its device events, and keeps
// the connection supervised.
class COrbanexNewDlg : public QDialog, public CKiroMessageTarget {
    Q_OBJECT
public:
    enum Command {
        CloseCommand = 101,
        NextStateCommand = 102,
        MinimiseCommand = 103,
        ComSettingCommand = 104,
        InfoCommand = 105,
        TraceCommand = 106,
    };

    static inline const QString kWindowText = QStringLiteral("ORBANEX");
    static inline const QString kCloseQuestion = QStringLiteral("Do you want to close ORBANEX ?");
    // The information box: program release, the maker's web address and where the manual is.
    static QString InfoText();

    explicit COrbanexNewDlg(ConsoleContext context);
    // Stops the reader and closes the port before any member goes.
    ~COrbanexNewDlg() override;

    // Creates the children, reads the configuration, shows the window and
    // connects to the unit.
    void Initialise();
    // Initialise, then run until the window is closed.
    int DoModal();

    // The status line's text and picture, repainted at once.
    void ShowStatus(const QString &text, orbanex::StatusPicture picture);
    // The status line's text, repainted at once; the picture stays.
    void ShowStatusText(const QString &text);
    // Where the unit's file requests and reports are chosen; the platform's dialogs
    // unless set before Initialise.
    void SetFileChooser(orbanex::FileChooser &chooser) { m_fileChooser = &chooser; }
    orbanex::SessionServices &services() { return *m_services; }

    qintptr onKiroMessage(QWidget *sender, int message, quintptr wParam, qintptr lParam) override;

    bool IsPortOpen() const { return m_supervisedPort.IsPortOpen(); }

    orbanex::DeviceSession &session() { return m_session; }
    const ComSettingCommands &comSettingCommands() const { return m_comSettingCommands; }
    const orbanex::ConnectionSupervisor &supervisor() const { return m_supervisor; }
    CMenuWnd *menuWnd() const { return m_menuWnd.get(); }
    CClientWnd *clientWnd() const { return m_clientWnd.get(); }
    CKiroSysButton &closeButton() { return m_close; }
    CKiroSysButton &maximiseButton() { return m_maximise; }
    CKiroSysButton &minimiseButton() { return m_minimise; }
    CKiroButton &comButton() { return m_comButton; }
    CKiroButton &infoButton() { return m_infoButton; }
    const CKiroStatic &statusLine() const { return m_status; }
    const QLabel &statusPicture() const { return m_led; }
    const CKiroWorkBar &workBar() const { return m_workBar; }
    const QPixmap &logo() const { return m_logo; }
    int windowStateValue() const { return m_windowState; }
    int menuWidth() const { return m_menuWidth; }
    QRect menuRect() const { return m_menuRect; }
    QRect clientRect() const { return m_clientRect; }
    bool restorePending() const { return m_restorePending; }
    WindowGeometry::DragZone dragZone() const;
    bool isClosed() const { return m_closed; }

public slots:
    void reject() override;
    void accept() override;

protected:
    // Command 104: the COM setting window.
    virtual void OnComSetting();
    // Command 106, from the COM setting window's popup menu.
    virtual void OnTrace();

    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void OnCommand(int id);
    void OnMenuResized();
    void NextWindowState();
    void Minimise();
    void ShowInfo();
    void AskToClose();
    void CloseNow();
    void FitToWorkArea();
    void ShowMaximised();
    void ShowNormalSize();
    void ApplyWindowState(int state);
    void PlaceSystemButtons();
    void LayoutChildren();
    void PaintRegion(QPainter &painter, const QRect &region, bool topBand);
    // The frame is dragged in any state but maximised.
    bool draggable() const;

    ConsoleDialogs &m_dialogs;
    orbanex::ConfigFile m_config;
    QString m_deviceOverride;
    CKiroButton m_comButton;
    CKiroButton m_infoButton;
    orbanex::DeviceSession m_session;
    orbanex::QtEventSink m_events;
    QTimer m_supervisionTimer;
    SessionSupervisedPort m_supervisedPort;
    ConsoleSupervisionView m_supervisionView;
    orbanex::ConnectionSupervisor m_supervisor;
    BorderlessFrame m_frame;
    SaveDialogTraceFileChooser m_saveDialog;
    ComSettingCommands m_comSettingCommands;
    CKiroWorkBar m_workBar;
    QPixmap m_logo;
    CKiroSysButton m_close;
    CKiroSysButton m_maximise;
    CKiroSysButton m_minimise;
    int m_windowState = WindowGeometry::Maximised;
    bool m_restorePending = false;
    int m_menuWidth = WindowGeometry::kDefaultMenuWidth;
    std::unique_ptr<CMenuWnd> m_menuWnd;
    QRect m_menuRect;
    bool m_layoutReady = false;
    QRect m_clientRect;
    CKiroStatic m_status;
    QLabel m_led;
    QPixmap m_readyPicture;
    QPixmap m_busyPicture;
    std::unique_ptr<CClientWnd> m_clientWnd;
    // Where the window goes for "normal size and place".
    QRect m_normalGeometry;
    bool m_closed = false;
    // The session services come last, so the windows the unit opened go before
    // the window's other children.
    orbanex::FileChooser *m_fileChooser = nullptr;
    std::unique_ptr<DialogFileChooser> m_dialogChooser;
    std::unique_ptr<ConsoleServiceHost> m_serviceHost;
    std::unique_ptr<orbanex::SessionServices> m_services;
};
