#pragma once

#include <QtGlobal>

class QWidget;

// Messages between the console's windows.
//
// A widget tells its parent about something by *sending* a message: a
// synchronous call that returns only after the receiver has handled it, so the
// order of several messages is the order of the calls. A receiver is any
// QWidget that also derives from CKiroMessageTarget; a widget that does not is
// simply not told (the send returns 0). A window that only passes a message on
// (the page surface passing WM_KEY_PRESS to the main window) calls
// sendKiroMessage() again from its own onKiroMessage().
//
// Clicks of CKiroButton and CKiroSysButton reach the parent as WM_COMMAND with
// the button's command id in wParam, sent after any notification of the same
// release. The buttons also emit QAbstractButton::clicked() for plain Qt use.
namespace kiro {

inline constexpr int WM_COMMAND = 0x0111;
inline constexpr int WM_USER = 0x0400;

inline constexpr int WM_MENU_RESIZED = WM_USER + 100;   // menu window -> main window
inline constexpr int WM_TRANSPORT_KEY = WM_USER + 1000; // transport pad -> main window
inline constexpr int WM_SB_VSCROLL = WM_USER + 5000;    // scroll bar -> its parent
inline constexpr int WM_SB_HSCROLL = WM_USER + 5001;    // scroll bar -> its parent
inline constexpr int WM_SB_WHEEL = WM_USER + 5002;      // parent -> vertical scroll bar
inline constexpr int WM_MENU_SIZE = WM_USER + 6000;     // tree menu -> menu window
inline constexpr int WM_MENU_COMMAND = WM_USER + 6001;  // tree menu -> menu window -> main window
inline constexpr int WM_MENU_CLOSE = WM_USER + 6002;    // tree menu -> menu window -> main window
inline constexpr int WM_CHOICE_NEXT = WM_USER + 10000;  // Change button -> choice box
inline constexpr int WM_KEY_PRESS = WM_USER + 10001;    // key button -> page surface -> main window

// Standard command ids of the popup windows.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

} // namespace kiro

class CKiroMessageTarget {
public:
    virtual ~CKiroMessageTarget() = default;

    // Handles one message from `sender` (a child, or whoever passes it on)
    // and returns the message's result; 0 when it has none.
    virtual qintptr onKiroMessage(QWidget *sender, int message, quintptr wParam, qintptr lParam) = 0;
};

// Sends a message to `receiver` and waits for its result. Returns 0 when the
// receiver is null or is not a CKiroMessageTarget.
qintptr sendKiroMessage(QWidget *receiver, QWidget *sender, int message, quintptr wParam = 0, qintptr lParam = 0);

// Sends a message to the sender's parent widget.
qintptr sendKiroMessageToParent(QWidget *sender, int message, quintptr wParam = 0, qintptr lParam = 0);
