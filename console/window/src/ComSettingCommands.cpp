#include "window/ComSettingCommands.h"

#include "session/DeviceSession.h"
#include "window/ComSetting.h"
#include "window/ConsoleDialogs.h"
#include "window/TraceFileChooser.h"

#include <QDir>

QString ComSettingText::TraceFileNotCreated(const QString &path, const QString &cause)
{
    return QStringLiteral("The trace file %1 could not be created: %2").arg(QDir::toNativeSeparators(path), cause);
}

ComSettingCommands::ComSettingCommands(QWidget &mainWindow, orbanex::DeviceSession &session,
                                       const orbanex::ConfigFile &config, ConsoleDialogs &dialogs,
                                       TraceFileChooser &traceChooser)
    : m_mainWindow(mainWindow), m_session(session), m_config(config), m_dialogs(dialogs), m_traceChooser(traceChooser)
{
}

ComSettingCommands::~ComSettingCommands() = default;

void ComSettingCommands::OnComSetting(bool usbMode, int windowState)
{
    if (usbMode && !m_dialogs.AskYesNo(&m_mainWindow, ComSettingText::kUsbPortQuestion, ConsoleDialogs::Icon::None))
        return;
    m_comSetting = std::make_unique<CComSetting>(&m_mainWindow, m_config, m_dialogs);
    m_comSetting->setTraceShown(m_traceOn);
    m_comSetting->setWindowState(windowState);
    if (m_comSetting->DoModal() == kiro::IDOK && m_comSetting->changed())
        m_dialogs.Tell(&m_mainWindow, ComSettingText::kRestartNotice, ConsoleDialogs::Icon::Information);
}

void ComSettingCommands::OnTraceSwitch()
{
    if (!m_comSetting)
        return;
    // Both operations drop out when the reader holds the session too long; the
    // flag follows the file actually open, so the check mark never claims a
    // trace that is not being written.
    if (m_traceOn) {
        m_session.CloseTrace();
        m_traceOn = m_session.isTracing();
    } else if (const auto path = m_traceChooser.ChooseTraceFile(m_comSetting.get())) {
        const orbanex::TraceOpenResult opened = m_session.OpenTrace(*path);
        m_traceOn = m_session.isTracing();
        if (opened == orbanex::TraceOpenResult::FileNotCreated)
            m_dialogs.Tell(m_comSetting.get(), ComSettingText::TraceFileNotCreated(*path, m_session.traceErrorText()),
                           ConsoleDialogs::Icon::None);
    }
    m_comSetting->done(kiro::IDCANCEL);
}
