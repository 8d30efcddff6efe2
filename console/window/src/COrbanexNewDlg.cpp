/*
 * Runs the main window of the console: it creates the menu, the page, the status line and the
 * buttons, lays them out, paints the frame around them and keeps the window's size state. Device
 * messages pass from the event sink to SessionServices and then to LiveConsole, while menu
 * commands, page keys and transport keys go from the child windows into the same services. DoModal
 * runs Initialise first, which makes the children, then the services that refer to them, then the
 * connections, and starts the port supervisor last. Most ways to close lead through AskToClose;
 * the close button goes straight to CloseNow.
 */
#include "window/COrbanexNewDlg.h"

#include "suite/version.h"

#include "services/SessionServices.h"
#include "widgets/kirodraw.h"
#include "widgets/memdc.h"
#include "window/CClientWnd.h"
#include "window/CMenuWnd.h"
#include "window/ComSetting.h"
#include "window/ConsoleArt.h"
#include "window/ConsoleServiceHost.h"
#include "window/DialogFileChooser.h"
#include "window/LiveConsole.h"
#include "window/RequestWindows.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QWheelEvent>

#include <algorithm>

namespace orbanex {

#if !defined(ORBANEX_MAKER_WEB_ADDRESS) || !defined(ORBANEX_MANUAL_DIR) || !defined(ORBANEX_BUILT_GUIDE_DIR)
#error "ORBANEX_MAKER_WEB_ADDRESS, ORBANEX_MANUAL_DIR and ORBANEX_BUILT_GUIDE_DIR must be defined by the build"
#endif

namespace {

constexpr quint32 kComButtonStyle = 268; // icon box, caption beside the icon, frame
constexpr quint32 kInfoButtonStyle = 12; // icon box with frame
const QRect kComButtonRect = kiro::rectLTRB(325, 24, 450, 74);
const QRect kInfoButtonRect = kiro::rectLTRB(455, 24, 500, 74);
constexpr int kButtonIconSize = 40;
constexpr QSize kMenuBranchSize{180, 30};
constexpr QSize kMenuItemSize{200, 45};
constexpr int kMenuIndent = 30;

// The buttons' command ids; each button's click is connected to its handler.
constexpr int kCloseCommand = 101;
constexpr int kNextStateCommand = 102;
constexpr int kMinimiseCommand = 103;
constexpr int kComSettingCommand = 104;
constexpr int kInfoCommand = 105;

const QColor kSysButtonFace{40, 40, 40};

// Where the window menu opens by key: under the top band, near its left end.
constexpr int kWindowMenuLeft = 8;

// Where the trace notice goes on the top band's stripe: past the logo, short of the system buttons.
constexpr int kTraceNoticeLeft = 286;
constexpr int kTraceNoticeRightGap = 62;

} // namespace

QString COrbanexNewDlg::InfoText()
{
    return InfoText(QStringLiteral(ORBANEX_MAKER_WEB_ADDRESS), {QStringLiteral(ORBANEX_MANUAL_DIR "/index.html"),
                                                                QStringLiteral(ORBANEX_BUILT_GUIDE_DIR "/index.html")});
}

QString COrbanexNewDlg::InfoText(const QString &webAddress, const QStringList &guides)
{
    QString text = QStringLiteral("orbanex " SUITE_VERSION " (release R2.05a)\n\n");
    // An address under the reserved ".invalid" domain is a stand-in that leads nowhere.
    if (!webAddress.isEmpty() && !webAddress.endsWith(QStringLiteral(".invalid")))
        text += QStringLiteral("Web site ") + webAddress + QStringLiteral("\n\n");
    // The first guide that exists on disk is named, so the order of the list is the order of
    // preference.
    const auto found =
        std::find_if(guides.begin(), guides.end(), [](const QString &guide) { return QFileInfo::exists(guide); });
    // With no guide on disk the first of the list is named all the same, and an empty list gives
    // an empty string, as value(0) does not fail on a missing entry.
    const QString guide = found != guides.end() ? *found : guides.value(0);
    return text + QStringLiteral("The manual: man orbanex\nThe user guide: ") + guide;
}

// Several fields of the context are moved into members, so whatever is set up after them has to
// use m_config, m_session and m_deviceOverride, not the emptied fields. Where the context brings
// no trace chooser, the window's own m_saveDialog serves.
COrbanexNewDlg::COrbanexNewDlg(ConsoleContext context)
    : QDialog(nullptr, Qt::Window | Qt::FramelessWindowHint),
      m_dialogs(context.dialogs),
      m_config(std::move(context.config)),
      m_deviceOverride(std::move(context.deviceOverride)),
      m_recordPath(std::move(context.recordPath)),
      m_session(std::move(context.port)),
      m_supervisedPort(m_session, m_events),
      m_supervisionView(m_statusLine, *this, m_supervisionTimer, m_dialogs),
      m_supervisor(context.discovery, context.hotplug, m_supervisedPort, m_supervisionView, m_config),
      m_frame(*this),
      m_states(*this, WindowStates::platformConfirmation()),
      m_comSettingCommands(*this, m_session, m_config, context.discovery, m_deviceOverride, m_dialogs,
                           context.traceChooser ? *context.traceChooser : m_saveDialog)
{
    // Qt clears nothing behind this window, so paintEvent has to fill the bands that the child
    // windows leave free.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setMinimumSize(WindowGeometry::kMinimumWidth, WindowGeometry::kMinimumHeight);
    resize(WindowGeometry::kNormalWidth, WindowGeometry::kNormalHeight);
    // The reader is started only after Initialise made the services.
    connect(&m_events, &QtEventSink::deviceEvent, this, [this](const DeviceMessage &message) {
        // The services take the message first, so the page and its id handed to LiveConsole are
        // those that hold after the message.
        m_services->onDeviceEvent(message);
        m_live->afterDeviceEvent(message, m_services->currentPageId(), m_services->currentPage());
    });
    connect(&m_supervisionTimer, &QTimer::timeout, this, [this] { m_supervisor.OnTimer(); });
}

COrbanexNewDlg::~COrbanexNewDlg()
{
    // The timer stops first, so the supervisor gets no further tick while the port is closed. All
    // this happens in the body, where the members it touches are still alive.
    m_supervisionTimer.stop();
    m_session.ClosePort();
    m_session.setNotifyWindow(nullptr);
}

int COrbanexNewDlg::DoModal()
{
    Initialise();
    // CloseNow may already have run if something in Initialise let events through, such as a
    // question to the user. exec() would then show the window again and wait, so the result set by
    // done() is returned instead.
    return m_closed ? result() : exec();
}

void COrbanexNewDlg::Initialise()
{
    setWindowIcon(ConsoleArt::ProgramIcon());
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // Taken before any state is applied, so it holds the centred normal size that ShowNormalSize
    // later goes back to.
    m_normalGeometry = geometry();
    // The window is shown once, in the saved state where there is one (maximised with
    // the state "fitted" where there is none). A second state asked for before the
    // window system configured the first would be lost under Wayland.
    const ConsoleConfig config = m_config.Read();
    // Set before the state is applied, because resizeEvent reads it to decide whether the new
    // geometry counts as the normal one.
    m_windowState = config.windowState.value_or(WindowGeometry::FittedToWorkArea);
    if (config.windowState)
        ApplyWindowState(m_windowState);
    else
        ShowMaximised();
    setWindowTitle(kWindowText);

    CreateChildren();
    // A chooser set beforehand is kept and not owned here. Otherwise the window makes its own,
    // which m_dialogChooser owns and m_fileChooser only points to.
    if (!m_fileChooser) {
        m_dialogChooser = std::make_unique<DialogFileChooser>(
            this, [this](const QString &text) { m_dialogs.Tell(this, text, ConsoleDialogs::Icon::None); },
            [this](const QString &question) {
                return m_dialogs.AskYesNo(this, question, ConsoleDialogs::Icon::None, ConsoleDialogs::Default::Yes);
            });
        m_fileChooser = m_dialogChooser.get();
    }
    m_requestWindows = std::make_unique<RequestWindows>(this);
    // The host keeps to the menu and page windows by reference, so CreateChildren must have run,
    // and the services below need the host, the request windows and the file chooser in turn.
    m_serviceHost = std::make_unique<ConsoleServiceHost>(m_statusLine, *m_menuWnd, *m_clientWnd);
    m_services = std::make_unique<SessionServices>(m_session, *m_serviceHost, *m_requestWindows, *m_fileChooser);
    m_live = std::make_unique<LiveConsole>(m_session, *this, *m_clientWnd);
    // none
    if (!m_recordPath.isEmpty())
        m_live->recordTo(m_recordPath);
    ConnectChildren();

    // Resizes before this point found no LiveConsole, so this run is the first that can place its
    // notice.
    LayoutChildren();
    // The window itself holds the focus until the user picks a control, so no
    // button shows a focus frame it was never given.
    setFocus(Qt::OtherFocusReason);
    // Comes last because device messages may follow as soon as a port is open, and their handler
    // uses m_services and m_live without checking for null.
    m_supervisor.Start(config.port, m_windowState, m_deviceOverride);
}

void COrbanexNewDlg::CreateChildren()
{
    const WindowGeometry::MainLayout layout = WindowGeometry::Layout(size());
    const struct {
        CKiroSysButton &button;
        int glyph;
        QRect rect;
        int command;
    } sysButtons[] = {{m_close, CKiroSysButton::Close, layout.close, kCloseCommand},
                      {m_maximise, CKiroSysButton::Maximise, layout.maximise, kNextStateCommand},
                      {m_minimise, CKiroSysButton::Minimise, layout.minimise, kMinimiseCommand}};
    for (const auto &sys : sysButtons) {
        sys.button.Create(sys.glyph, sys.rect.x(), sys.rect.y(), WindowGeometry::kSysButtonSize, this, sys.command);
        sys.button.SetBackColor(kiro::AccentColor);
        sys.button.SetGlyphColors(kSysButtonFace, kiro::AccentColor, kiro::DarkBevelColor, kSysButtonFace);
        // Reached by Tab, so the window is sized and closed by keys alone.
        sys.button.setFocusPolicy(Qt::TabFocus);
    }

    m_menuRect = layout.menu;
    m_menuWnd = std::make_unique<CMenuWnd>(this, m_menuRect);
    m_menuWnd->SetBackColor(kiro::BodyColor);
    m_menuWnd->SetBranchColor(kiro::AccentColor);
    // The setters take the height before the width, while QSize is written width first: {180, 30}
    // is passed as 30, 180.
    m_menuWnd->SetBranchSize(kMenuBranchSize.height(), kMenuBranchSize.width());
    m_menuWnd->SetItemSize(kMenuItemSize.height(), kMenuItemSize.width());
    m_menuWnd->SetIndent(kMenuIndent);
    m_layoutReady = true;
    m_clientWnd = std::make_unique<CClientWnd>(this, layout.client);

    m_comButton.Create(QStringLiteral("Com setting"), kComButtonStyle, kComButtonRect, this, kComSettingCommand);
    m_comButton.SetBackColor(kiro::BodyColor);
    m_comButton.SetFont(QStringLiteral("MS sans serif"), 10);
    const QIcon comIcon = ConsoleArt::ComSettingIcon();
    m_comButton.SetIcons(comIcon, kButtonIconSize, kButtonIconSize, comIcon, kButtonIconSize, kButtonIconSize, comIcon,
                         kButtonIconSize, kButtonIconSize);
    m_infoButton.Create(QStringLiteral("info"), kInfoButtonStyle, kInfoButtonRect, this, kInfoCommand);
    m_infoButton.SetBackColor(kiro::BodyColor);
    const QIcon infoIcon = ConsoleArt::InfoIcon();
    m_infoButton.SetIcons(infoIcon, kButtonIconSize, kButtonIconSize, infoIcon, kButtonIconSize, kButtonIconSize,
                          infoIcon, kButtonIconSize, kButtonIconSize);

    m_statusLine.Create(this, layout.status, layout.led, layout.workBar);
    CreateWindowMenu();
}

void COrbanexNewDlg::CreateWindowMenu()
{
    // setParent without flags would turn the menu from a popup into a widget embedded in the
    // window, so its own flags are handed back.
    m_windowMenu.setParent(this, m_windowMenu.windowFlags());
    m_windowMenu.setTitle(QStringLiteral("Window"));
    m_windowMenu.setAccessibleName(QStringLiteral("Window menu"));
    // An action group is exclusive by default: marking one state clears the mark of the others.
    auto *states = new QActionGroup(&m_windowMenu);
    const struct {
        int state;
        QString text;
    } entries[] = {{WindowGeometry::NormalSize, QStringLiteral("&Restore")},
                   {WindowGeometry::Maximised, QStringLiteral("Ma&ximise")},
                   {WindowGeometry::FittedToWorkArea, QStringLiteral("&Fit to the screen")}};
    for (const auto &entry : entries) {
        // The state is captured by value, because the table of entries is gone by the time the
        // action is chosen.
        QAction *action =
            m_windowMenu.addAction(entry.text, this, [this, state = entry.state] { SetWindowState(state); });
        action->setCheckable(true);
        states->addAction(action);
        // The state's value is the index, so a new state needs a slot in m_stateActions as well as
        // an entry in the table above.
        m_stateActions[std::size_t(entry.state)] = action;
    }
    m_windowMenu.addAction(QStringLiteral("Mi&nimise"), this, &COrbanexNewDlg::Minimise);
    m_windowMenu.addSeparator();
    m_traceAction = m_windowMenu.addAction(ComSettingText::kVerboseItem, this, [this] {
        m_comSettingCommands.SwitchTrace();
        // The title and the notice on the band follow whatever SwitchTrace ended with, which is
        // asked for anew and not assumed.
        ShowTraceState();
    });
    m_traceAction->setCheckable(true);
    m_windowMenu.addSeparator();
    m_windowMenu.addAction(QStringLiteral("&Close"), this, &COrbanexNewDlg::AskToClose);
    connect(&m_windowMenu, &QMenu::aboutToShow, this, &COrbanexNewDlg::UpdateWindowMenu);

    // The window has no system frame, so it opens its own menu on the usual key for a window menu.
    auto *altSpace = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), this);
    connect(altSpace, &QShortcut::activated, this, [this] { ShowWindowMenu(); });
}

// Runs each time the menu is about to show, because both marks can be out of date: the maximise
// button changes the state, and the Com setting dialog can change the trace. It also corrects the
// mark that Qt flips by itself when the trace entry is chosen.
void COrbanexNewDlg::UpdateWindowMenu()
{
    m_stateActions[std::size_t(m_windowState)]->setChecked(true);
    m_traceAction->setChecked(m_comSettingCommands.traceOn());
}

void COrbanexNewDlg::ShowWindowMenu(std::optional<QPoint> at)
{
    // Without a point, as when opened by key, the menu appears just under the top band near the
    // left end.
    m_windowMenu.popup(at.value_or(mapToGlobal(QPoint(kWindowMenuLeft, WindowGeometry::TopBand(size()).height()))));
}

// ------------------------------------------------------------------- wiring

void COrbanexNewDlg::ConnectChildren()
{
    connect(&m_close, &QAbstractButton::clicked, this, &COrbanexNewDlg::CloseNow);
    connect(&m_maximise, &QAbstractButton::clicked, this, &COrbanexNewDlg::NextWindowState);
    connect(&m_minimise, &QAbstractButton::clicked, this, &COrbanexNewDlg::Minimise);
    connect(&m_comButton, &QAbstractButton::clicked, this, &COrbanexNewDlg::OnComSetting);
    connect(&m_infoButton, &QAbstractButton::clicked, this, &COrbanexNewDlg::ShowInfo);
    // The lambdas hold this plain pointer, so m_services must not be replaced while the
    // connections stand.
    SessionServices *services = m_services.get();
    connect(m_requestWindows.get(), &RequestWindows::transportKey, this,
            [services](TransportKey key) { services->onTransportKey(key); });
    connect(m_menuWnd.get(), &CMenuWnd::menuCommand, this,
            [services](int commandId) { services->onMenuCommand(commandId); });
    connect(m_menuWnd.get(), &CMenuWnd::closeRequested, this, &COrbanexNewDlg::AskToClose);
    connect(m_menuWnd.get(), &CMenuWnd::resizedByUser, this, &COrbanexNewDlg::OnMenuResized);
    connect(m_clientWnd.get(), &CClientWnd::keyPressed, this,
            [services](quint32 code, const std::optional<ListSelection> &listLine) {
                services->onKeyPress(code, listLine);
            });
}

// -------------------------------------------------------- commands, closing

void COrbanexNewDlg::OnComSetting()
{
    m_comSettingCommands.OnComSetting(m_supervisor.usbMode(), m_windowState);
    // The dialog may have switched the trace, so the title and the band are refreshed whatever was
    // chosen there.
    ShowTraceState();
}

void COrbanexNewDlg::ShowTraceState()
{
    const bool on = m_comSettingCommands.traceOn();
    setWindowTitle(on ? kWindowText + QStringLiteral(" \u2013 ")
                            + ComSettingText::TraceOnNotice(m_comSettingCommands.traceFile())
                      : kWindowText);
    // Only the top band is redrawn, as PaintRegion draws the trace notice nowhere else.
    update(WindowGeometry::TopBand(size()));
}

void COrbanexNewDlg::ShowInfo()
{
    m_dialogs.Tell(this, InfoText(), ConsoleDialogs::Icon::Information);
}

void COrbanexNewDlg::AskToClose()
{
    // No by default: a second Enter, typed before the user read the question, keeps
    // the program and its line to the unit.
    if (m_dialogs.AskYesNo(this, kCloseQuestion, ConsoleDialogs::Icon::Information, ConsoleDialogs::Default::No))
        CloseNow();
}

void COrbanexNewDlg::CloseNow()
{
    // Set before done(), so that a close event arriving from here on is accepted by closeEvent
    // without a question, and so that DoModal can tell that the dialog is over.
    m_closed = true;
    done(QDialog::Accepted);
}

void COrbanexNewDlg::accept()
{
    AskToClose();
}

// QDialog calls reject for Escape on its own account. Without this override, and the one of
// accept, the dialog would end without the question.
void COrbanexNewDlg::reject()
{
    AskToClose();
}

void COrbanexNewDlg::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_Escape:
        // Only keys that no child took arrive here. The page form accepts Enter itself, so Enter
        // in an entry field does not bring up the question.
        AskToClose();
        return;
    case Qt::Key_F10:
        // Shift has to be the only modifier. Plain F10, or F10 with Ctrl and Shift, goes on to
        // QDialog.
        if (event->modifiers() != Qt::ShiftModifier)
            break;
        [[fallthrough]];
    case Qt::Key_Menu:
        // The menu key that no control took: the band's buttons, the window itself,
        // or a page control without a menu of its own.
        ShowWindowMenu();
        event->accept();
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(event);
}

void COrbanexNewDlg::contextMenuEvent(QContextMenuEvent *event)
{
    // A request made by key has no pointer position worth using, so the menu opens at its standard
    // place.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        ShowWindowMenu();
        event->accept();
        return;
    }
    if (WindowGeometry::TopBand(size()).contains(event->pos())) {
        ShowWindowMenu(event->globalPos());
        event->accept();
        return;
    }
    // A click outside the top band is not handled here, and ignoring the event lets Qt pass it on.
    event->ignore();
}

void COrbanexNewDlg::closeEvent(QCloseEvent *event)
{
    // CloseNow has already been through, so asking again would hold up a close that is decided.
    if (m_closed) {
        event->accept();
        return;
    }
    // The window system's close request takes the path of Escape.
    event->ignore();
    AskToClose();
}

// -------------------------------------------------------------- window state

void COrbanexNewDlg::FitToWorkArea()
{
    // With no screen known the window keeps its present geometry.
    if (QScreen *screen = this->screen())
        m_states.showNormal(screen->availableGeometry());
}

void COrbanexNewDlg::ShowMaximised()
{
    const QScreen *screen = this->screen();
    // With no screen known the present geometry stands in for the work area.
    m_states.showMaximised(screen ? screen->availableGeometry() : geometry());
}

void COrbanexNewDlg::ShowNormalSize()
{
    m_states.showNormal(m_normalGeometry);
}

void COrbanexNewDlg::ApplyWindowState(int state)
{
    switch (state) {
    case WindowGeometry::FittedToWorkArea:
        FitToWorkArea();
        break;
    case WindowGeometry::Maximised:
        ShowMaximised();
        break;
    // Any value other than the two above, a saved one included, ends in the normal size.
    default:
        ShowNormalSize();
        break;
    }
}

void COrbanexNewDlg::NextWindowState()
{
    SetWindowState(WindowGeometry::NextWindowState(m_windowState));
}

void COrbanexNewDlg::SetWindowState(int state)
{
    // The state is set first, as the resize that follows reads it: still at NormalSize,
    // resizeEvent would store the maximised geometry as the normal one.
    m_windowState = state;
    ApplyWindowState(m_windowState);
    repaint();
    // The port setting is written along with the state, so the supervisor is asked for the current
    // one. A failed write is reported, but the window keeps its new state for this run.
    if (const std::optional<QString> failure = m_config.Write(m_supervisor.portSetting(), m_windowState))
        m_dialogs.Tell(this, *failure, ConsoleDialogs::Icon::None);
}

void COrbanexNewDlg::Minimise()
{
    showMinimized();
    repaint();
    // Tells changeEvent that the next state change out of minimised is a return from this button.
    m_restorePending = true;
}

// -------------------------------------------------------------------- layout

void COrbanexNewDlg::LayoutChildren()
{
    // Initialise sets the window state before CreateChildren runs, so resize events can come while
    // there are no child windows to place.
    if (!m_layoutReady)
        return;
    // Every size change puts the menu back to its standard width.
    const WindowGeometry::MainLayout layout = WindowGeometry::Layout(size());
    m_menuRect = layout.menu;
    m_menuWnd->setGeometry(m_menuRect);
    m_clientWnd->setGeometry(layout.client);
    m_statusLine.Place(layout.status, layout.led, layout.workBar);
    // LiveConsole is made later than the other children, so it may still be missing here.
    if (m_live)
        m_live->placeNotice(layout.status);
    m_close.Move(layout.close.x(), layout.close.y());
    m_maximise.Move(layout.maximise.x(), layout.maximise.y());
    m_minimise.Move(layout.minimise.x(), layout.minimise.y());
}

void COrbanexNewDlg::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    LayoutChildren();
    // The normal geometry follows the user's own resizing only. Sizes that come from maximising,
    // minimising or fitting are kept out, or a restore would bring back the wrong one.
    if (m_windowState == WindowGeometry::NormalSize && !isMaximized() && !isMinimized())
        m_normalGeometry = geometry();
}

// The page takes what the menu leaves beside it. The new menu edge is also kept in m_menuRect, by
// which wheelEvent divides the window; it lasts until the next LayoutChildren.
void COrbanexNewDlg::OnMenuResized()
{
    m_menuRect = m_menuWnd->geometry();
    m_clientWnd->setGeometry(WindowGeometry::ClientRectBeside(m_menuRect, size()));
}

// ------------------------------------------------------------------ painting

void COrbanexNewDlg::PaintRegion(QPainter &painter, const QRect &region, bool topBand)
{
    CMemDC dc(painter, region, kiro::BodyColor);
    if (topBand) {
        // Drawn again whenever the window moves to a screen of another pixel density.
        const qreal ratio = devicePixelRatioF();
        // The picture is kept between paints. It is null at the first one, and later it is made
        // again only when its pixel ratio no longer matches the window's.
        if (m_logo.isNull() || !qFuzzyCompare(m_logo.devicePixelRatio(), ratio))
            m_logo = ConsoleArt::LogoPicture(kiro::BodyColor, ratio);
        dc.drawPixmap(0, 0, m_logo);
        // PaintTraceNotice uses the same top and bottom, 6 and 23, for its text box, so the two
        // have to change together.
        dc.fillRect(kiro::rectLTRB(280, 6, width() - 5, 23), kiro::AccentColor);
        if (m_comSettingCommands.traceOn())
            PaintTraceNotice(dc);
    }
    m_frame.paint(dc);
}

void COrbanexNewDlg::PaintTraceNotice(QPainter &painter) const
{
    // On the orange stripe, between the logo and the system buttons.
    const QRect box = kiro::rectLTRB(kTraceNoticeLeft, 6, width() - kTraceNoticeRightGap, 23);
    QFont font(kiro::fontFamilyFor(QStringLiteral("MS sans serif")));
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kiro::BodyColor);
    const QFontMetrics metrics(font);
    // The whole notice where it fits; on a narrow window the short one, whose file name
    // loses its middle, so its start and its ending both stay readable.
    const QString path = m_comSettingCommands.traceFile();
    QString notice = ComSettingText::TraceOnNotice(path);
    // In a window 700 wide the box runs from 286 to 638 and is 352 wide. A longer notice is
    // replaced by the lead and the bare file name, which gets 352 less the width of the lead.
    if (metrics.horizontalAdvance(notice) > box.width()) {
        const QString lead = QStringLiteral("Trace: ");
        notice = lead
                 + metrics.elidedText(QFileInfo(path).fileName(), Qt::ElideMiddle,
                                      box.width() - metrics.horizontalAdvance(lead));
    }
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, notice);
}

void COrbanexNewDlg::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Back from the minimise button: a window fitted to the work area is fitted again. Done
    // here rather than at the next paint, so painting never changes the geometry.
    if (event->type() == QEvent::WindowStateChange && m_restorePending && !isMinimized()) {
        // Cleared before the fit, because fitting changes the window again and may bring another
        // state change here.
        m_restorePending = false;
        if (m_windowState == WindowGeometry::FittedToWorkArea)
            FitToWorkArea();
    }
}

void COrbanexNewDlg::paintEvent(QPaintEvent *)
{
    // Painted whatever the state claims: a compositor that never reports the end of a
    // minimised state would otherwise leave the frame unpainted once the window shows.
    QPainter painter(this);
    // Only the four bands around the edge are painted; the menu, page and other child widgets draw
    // themselves.
    const QSize s = size();
    PaintRegion(painter, WindowGeometry::BottomBand(s), false);
    PaintRegion(painter, WindowGeometry::RightStrip(s), false);
    PaintRegion(painter, WindowGeometry::LeftStrip(s), false);
    PaintRegion(painter, WindowGeometry::TopBand(s), true);
}

// ------------------------------------------------------- moving and resizing

bool COrbanexNewDlg::Draggable() const
{
    // A window fitted to the work area can still be dragged, since FitToWorkArea shows it as a
    // normal window that merely has the size of that area.
    return m_windowState != WindowGeometry::Maximised;
}

void COrbanexNewDlg::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Dropped before the frame sees the press, so nothing held pending in m_states is left
        // over when a drag starts.
        m_states.dropPending();
        m_frame.press(event->position().toPoint(), Draggable());
    }
}

void COrbanexNewDlg::mouseMoveEvent(QMouseEvent *event)
{
    // Passed on with or without a pressed button, as mouse tracking is on for this window.
    m_frame.pointerMoved(event->position().toPoint(), Draggable());
}

void COrbanexNewDlg::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_frame.release();
}

void COrbanexNewDlg::wheelEvent(QWheelEvent *event)
{
    // The wheel goes by where the pointer is, not by which side has the focus. Only the horizontal
    // position counts: the pointer and the window's left edge are both taken in screen
    // coordinates, while the menu's right edge is given in the window's own.
    const int pointerX = event->globalPosition().toPoint().x();
    const int windowLeft = mapToGlobal(QPoint(0, 0)).x();
    const int turn = event->angleDelta().y();
    if (WindowGeometry::WheelGoesToClient(pointerX, windowLeft, m_menuRect.x() + m_menuRect.width()))
        m_clientWnd->Wheel(turn);
    else
        m_menuWnd->Wheel(turn);
    // Accepted whichever side scrolled, so Qt does not offer the same turn to anything else.
    event->accept();
}

} // namespace orbanex
