/*
 * Gives tests a view into a console window by reading its members directly through one stored
 * reference. Larger parts come back as references or pointers to the live objects, so a change
 * made through a non-const one acts on the window itself, while flags, the state number and the
 * menu rectangle are copies that must be read again after the window changes. The window has to
 * outlive this object and whatever it hands out.
 */
#pragma once

#include "services/SessionServices.h"
#include "window/CClientWnd.h"
#include "window/CMenuWnd.h"
#include "window/COrbanexNewDlg.h"
#include "window/LiveConsole.h"
#include "window/RequestWindows.h"

namespace orbanex {

// The console window's parts as the tests look at them, without production
// accessors that only tests would call. Usable by whoever links orbanex_window.
class ConsoleTestAccess {
public:
    // The cast lets a test holding only a const window reach mutable parts; changing them is
    // defined only if the window object itself was not created const.
    explicit ConsoleTestAccess(const COrbanexNewDlg &window) : m_window(const_cast<COrbanexNewDlg &>(window)) {}

    DeviceSession &session() const { return m_window.m_session; }
    // Dereferenced without a check, as in requests() and live(), so the window must already hold
    // the object.
    SessionServices &services() const { return *m_window.m_services; }
    // The windows the unit asked for.
    RequestWindows &requests() const { return *m_window.m_requestWindows; }
    const ConnectionSupervisor &supervisor() const { return m_window.m_supervisor; }
    LiveConsole &live() const { return *m_window.m_live; }
    const ComSettingCommands &comSettingCommands() const { return m_window.m_comSettingCommands; }
    bool IsPortOpen() const { return m_window.m_supervisedPort.IsPortOpen(); }

    // Returned as a plain pointer, null while the window holds no such child, so check it before
    // use.
    CMenuWnd *menuWnd() const { return m_window.m_menuWnd.get(); }
    CClientWnd *clientWnd() const { return m_window.m_clientWnd.get(); }
    CKiroSysButton &closeButton() const { return m_window.m_close; }
    CKiroSysButton &maximiseButton() const { return m_window.m_maximise; }
    CKiroSysButton &minimiseButton() const { return m_window.m_minimise; }
    CKiroButton &comButton() const { return m_window.m_comButton; }
    CKiroButton &infoButton() const { return m_window.m_infoButton; }
    const CKiroStatic &statusLine() const { return m_window.m_statusLine.textLabel(); }
    const StatusLamp &statusPicture() const { return m_window.m_statusLine.lamp(); }
    const CKiroWorkBar &workBar() const { return m_window.m_statusLine.workBar(); }

    QMenu &windowMenu() const { return m_window.m_windowMenu; }

    int windowStateValue() const { return m_window.m_windowState; }
    QRect menuRect() const { return m_window.m_menuRect; }
    bool restorePending() const { return m_window.m_restorePending; }
    WindowGeometry::DragZone dragZone() const { return m_window.m_frame.dragZone(); }
    bool isClosed() const { return m_window.m_closed; }

private:
    COrbanexNewDlg &m_window;
};

} // namespace orbanex
