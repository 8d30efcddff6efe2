/*
 * Runs the port setting window and switches the session's trace file on and off, either from that
 * window or directly over the main window. The trace flag, the trace file's path and a port chosen
 * but not saved are kept here, so they outlast each window and are handed to the next one.
 * Switching the trace inside the window also closes it.
 */
#include "window/ComSettingCommands.h"

#include "session/DeviceSession.h"
#include "supervision/PortDiscovery.h"
#include "window/ComSetting.h"
#include "window/ConsoleDialogs.h"
#include "window/TraceFileChooser.h"

#include "WindowLogging.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <utility>

namespace orbanex {

// Both texts go into a single arg call, so a "%2" inside the path is left alone and not replaced
// by the cause.
QString ComSettingText::TraceFileNotCreated(const QString &path, const QString &cause)
{
    return QStringLiteral("The trace file %1 could not be created: %2").arg(QDir::toNativeSeparators(path), cause);
}

// Only the last part of the path is shown: "/tmp/run/trace.txt" gives "Verbose debug output to
// trace.txt".
QString ComSettingText::TraceOnNotice(const QString &path)
{
    return QStringLiteral("Verbose debug output to %1").arg(QFileInfo(path).fileName());
}

// Apart from the device text, the arguments are kept as references and must outlive this object.
ComSettingCommands::ComSettingCommands(QWidget &mainWindow, DeviceSession &session, const ConfigFile &config,
                                       const PortDiscovery &discovery, QString deviceInUse, ConsoleDialogs &dialogs,
                                       TraceFileChooser &traceChooser)
    : m_mainWindow(mainWindow),
      m_session(session),
      m_config(config),
      m_discovery(discovery),
      m_deviceInUse(std::move(deviceInUse)),
      m_dialogs(dialogs),
      m_traceChooser(traceChooser)
{
}

// Defined where CComSetting is a complete type, which deleting the window held by m_comSetting
// needs.
ComSettingCommands::~ComSettingCommands() = default;

void ComSettingCommands::OnComSetting(bool usbMode, int windowState)
{
    // Answering no leaves before a window is made, so a kept unsaved choice stays for the next
    // call.
    if (usbMode
        && !m_dialogs.AskYesNo(&m_mainWindow, ComSettingText::kUsbPortQuestion, ConsoleDialogs::Icon::None,
                               ConsoleDialogs::Default::Yes))
        return;
    m_comSetting = std::make_unique<CComSetting>(&m_mainWindow, m_config, m_dialogs);
    QObject::connect(m_comSetting.get(), &CComSetting::traceSwitchChosen, m_comSetting.get(),
                     [this] { OnTraceSwitch(); });
    // Everything is handed over before DoModal, because the window picks its line and sets its
    // check mark as DoModal begins. A device can only be found in the list once the ports are in
    // it.
    m_comSetting->setTraceShown(m_traceOn);
    m_comSetting->setWindowState(windowState);
    m_comSetting->setSystemPorts(m_discovery.PresentPorts());
    m_comSetting->setDeviceInUse(m_deviceInUse);
    // The exchange empties the member, so a kept choice serves one window and does not return in
    // later ones.
    m_comSetting->setUnsavedChoice(std::exchange(m_unsavedChoice, std::nullopt));
    // OK on an unchanged port writes nothing and leaves changed() false, so no restart notice
    // appears.
    if (m_comSetting->DoModal() == kiro::IDOK && m_comSetting->changed())
        m_dialogs.Tell(&m_mainWindow, ComSettingText::kRestartNotice, ConsoleDialogs::Icon::Information);
}

void ComSettingCommands::OnTraceSwitch()
{
    if (!m_comSetting)
        return;
    SwitchTraceOver(m_comSetting.get());
    // The window ends without OK: a port chosen in it waits for the next one.
    if (const std::optional<PortSetting> choice = m_comSetting->choice();
        choice && *choice != m_comSetting->selection())
        m_unsavedChoice = choice;
    // Ending with IDCANCEL keeps OnComSetting from giving the restart notice. With port 1 saved
    // and 3 picked, 3 is kept above and shown when the window next opens.
    m_comSetting->done(kiro::IDCANCEL);
}

void ComSettingCommands::SwitchTrace()
{
    SwitchTraceOver(&m_mainWindow);
}

void ComSettingCommands::SwitchTraceOver(QWidget *asker)
{
    // Both operations drop out when the reader holds the session too long; the
    // flag follows the file actually open, so the check mark never claims a
    // trace that is not being written.
    std::optional<QString> failure;
    // When the trace is off and no file is chosen, neither branch runs: the trace stays off and no
    // message appears.
    if (m_traceOn) {
        if (!m_session.CloseTrace()) {
            qCWarning(lcWindow, "The trace file was not closed: the session stayed busy for %lld ms",
                      static_cast<long long>(kTraceCloseLockWait.count()));
            failure = ComSettingText::kTraceNotStopped;
        }
        m_traceOn = m_session.isTracing();
    } else if (const auto path = m_traceChooser.ChooseTraceFile(asker)) {
        switch (m_session.OpenTrace(*path)) {
        case TraceOpenResult::Opened:
            m_traceFile = *path;
            break;
        case TraceOpenResult::LockNotHad:
            qCWarning(lcWindow, "The trace file %s was not opened: the session stayed busy for %lld ms",
                      qUtf8Printable(*path), static_cast<long long>(kTraceOpenLockWait.count()));
            failure = ComSettingText::kTraceNotStarted;
            break;
        case TraceOpenResult::FileNotCreated:
            qCWarning(lcWindow, "The trace file %s was not created: %s", qUtf8Printable(*path),
                      qUtf8Printable(m_session.traceErrorText()));
            failure = ComSettingText::TraceFileNotCreated(*path, m_session.traceErrorText());
            break;
        }
        m_traceOn = m_session.isTracing();
    }
    if (failure)
        m_dialogs.Tell(asker, *failure, ConsoleDialogs::Icon::None);
    // A close that failed while the session still traces keeps the path, since that file is still
    // in use.
    if (!m_traceOn)
        m_traceFile.clear();
}

} // namespace orbanex
