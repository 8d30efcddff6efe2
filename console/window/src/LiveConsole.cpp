/*
 * Ties the live values of a session to a graph window and a recorder. A button, a key shortcut and
 * a page action are all connected to openGraph, which makes the window at first use and shows the
 * same one afterwards. The recorder can be started from that window or through recordTo, and its
 * state changes drive a notice beside the status line.
 */
#include "window/LiveConsole.h"

#include "safefile_widgets/SaveDialog.h"
#include "widgets/kirodraw.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>

namespace orbanex {

namespace {

// The "Graph" button in the top band, right of the "info" button, in its style.
const QRect kGraphButtonRect = kiro::rectLTRB(505, 24, 590, 74);
constexpr quint32 kGraphButtonStyle = 12;
constexpr int kGraphCommand = 106;
constexpr int kNoticeWidth = 360;

} // namespace

LiveConsole::LiveConsole(const DeviceSession &session, QWidget &window, QWidget &page)
    : m_window(window), m_values(session), m_recorder(m_values)
{
    // Asks for the recording's file. m_graph is read when the chooser runs, not now, when the
    // window has yet to be made.
    m_chooser = [this] {
        const safefile::SaveChoice choice(
            [this](const QString &offered) {
                return safefile::showSaveDialog(m_graph.get(), QStringLiteral("CSV files (*.csv);;All files (*)"),
                                                offered);
            },
            [this](const QString &path) {
                return safefile::askToReplaceFile(m_graph.get(), QGuiApplication::applicationDisplayName(), path);
            },
            QStringLiteral("csv"));
        return choice.run(QStringLiteral("live-values.csv"));
    };

    m_graphButton.Create(QStringLiteral("Graph"), kGraphButtonStyle, kGraphButtonRect, &window, kGraphCommand);
    m_graphButton.SetBackColor(kiro::BodyColor);
    m_graphButton.setToolTip(QStringLiteral("Live graph of the page's values (Ctrl+G)"));
    m_graphButton.setAccessibleName(QStringLiteral("Live graph"));
    connect(&m_graphButton, &QAbstractButton::clicked, this, &LiveConsole::openGraph);

    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), &window);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &LiveConsole::openGraph);

    auto *graphAction = new QAction(QStringLiteral("Live &graph"), &page);
    graphAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    graphAction->setShortcutContext(Qt::WidgetShortcut);
    connect(graphAction, &QAction::triggered, this, &LiveConsole::openGraph);
    page.addAction(graphAction);
    // With this policy a right click on the page lists the page's own actions, which is how the
    // graph entry gets into a menu.
    page.setContextMenuPolicy(Qt::ActionsContextMenu);

    m_notice.Create(QString(), QRect(), &window);
    m_notice.SetColors(kiro::BodyColor, kiro::AccentColor);
    m_notice.hide();
    // The notice shows the recording time in whole seconds, so one tick a second keeps it current.
    m_noticeTimer.setInterval(1000);
    connect(&m_noticeTimer, &QTimer::timeout, this, &LiveConsole::showNotice);
    connect(&m_recorder, &live::ValueRecorder::stateChanged, this, &LiveConsole::showNotice);
}

LiveConsole::~LiveConsole() = default;

void LiveConsole::placeNotice(const QRect &statusLine)
{
    // QRect::right() is the last pixel inside: for a status line from x 0 with width 800 it is
    // 799, so the notice covers 439 to 798.
    m_notice.setGeometry(QRect(statusLine.right() - kNoticeWidth, statusLine.top(), kNoticeWidth, statusLine.height()));
}

bool LiveConsole::recordTo(const QString &path)
{
    return m_recorder.start(path, QFileInfo(path).absolutePath());
}

void LiveConsole::openGraph()
{
    if (!m_graph) {
        // The window calls m_chooser through a lambda, so it uses whatever chooser is set at the
        // time of the click.
        m_graph = std::make_unique<LiveGraphWindow>(m_values, m_recorder, [this] { return m_chooser(); });
        // A small screen, or a large scale factor, gets a window that still fits it.
        if (const QScreen *screen = m_window.screen())
            m_graph->resize(m_graph->size().boundedTo(screen->availableGeometry().size() * 0.9));
    }
    m_graph->show();
    m_graph->raise();
    m_graph->activateWindow();
}

// Runs at each state change and each tick. An empty text, with no recording and no failure, hides
// the notice; a failure stays visible although the timer stops.
void LiveConsole::showNotice()
{
    const QString text = LiveGraphWindow::recordingText(m_recorder);
    m_notice.setText(text);
    m_notice.setAccessibleName(text);
    m_notice.setVisible(!text.isEmpty());
    if (m_recorder.running())
        m_noticeTimer.start();
    else
        m_noticeTimer.stop();
}

} // namespace orbanex
