// The console program, for now a plain window that serves the unit: it opens the
// port, runs the reader, answers every device event and shows what happens.
#include "DeviceSession.h"
#include "QtEventSink.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

namespace {

constexpr int kDefaultComPort = 1;
constexpr int kStatusIntervalMs = 50;
constexpr int kEventLines = 12;

QString eventName(int event)
{
    static const char *const names[] = {"WM_DEV_MENU",     "WM_DEV_REQUEST",       "WM_DEV_LIST",
                                        "WM_DEV_TEXT",     "WM_DEV_KEY_TAKEN",     "WM_DEV_DATA",
                                        "WM_DEV_READBACK", "WM_DEV_PROGRESS",      "WM_DEV_FILE_PROGRESS",
                                        "WM_DEV_CLOSE",    "WM_DEV_SHOW_PAGE",     "WM_DEV_REPORT"};
    const int index = event - orbanex::WM_DEV_MENU;
    if (index < 0 || index >= int(std::size(names)))
        return QString::number(event);
    return QString::fromLatin1(names[index]);
}

// The unit's port: ORBANEX_DEVICE names any tty, else the first COM port.
struct PortChoice {
    std::string device;
    int comNumber = kDefaultComPort;
};

PortChoice choosePort()
{
    PortChoice choice;
    const QByteArray device = qgetenv("ORBANEX_DEVICE");
    if (!device.isEmpty())
        choice.device = device.toStdString();
    return choice;
}

class PlainConsole : public QLabel {
public:
    explicit PlainConsole(orbanex::DeviceSession &session) : m_session(session)
    {
        setWindowTitle(QStringLiteral("Orbanex"));
        setMinimumSize(520, 300);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setMargin(12);
        setWordWrap(true);
        setTextFormat(Qt::PlainText);
        QObject::connect(&m_events, &orbanex::QtEventSink::deviceEvent, this,
                         [this](int event, qintptr wParam, qintptr lParam, bool sent) {
                             onDeviceEvent(event, wParam, lParam, sent);
                         });
        QObject::connect(&m_statusTimer, &QTimer::timeout, this, [this] { refresh(); });
    }

    bool connectToUnit(const PortChoice &port)
    {
        m_portName = port.device.empty() ? QStringLiteral("COM%1").arg(port.comNumber)
                                         : QString::fromStdString(port.device);
        const bool opened =
            port.device.empty() ? m_session.OpenPort(port.comNumber) : m_session.OpenDevice(port.device);
        if (!opened) {
            const QString which = port.device.empty() ? QString::number(port.comNumber)
                                                      : QStringLiteral(" ") + m_portName;
            m_openError = QStringLiteral("Error opening COM") + which + QStringLiteral(":\n")
                + QString::fromLocal8Bit(m_session.openErrorText());
            refresh();
            return false;
        }
        m_session.setNotifyWindow(&m_events);
        m_session.StartReader();
        m_statusTimer.start(kStatusIntervalMs);
        refresh();
        return true;
    }

    QString openError() const { return m_openError; }

    // The reader must be gone before the event receiver and the window are.
    void disconnect()
    {
        m_statusTimer.stop();
        m_session.ClosePort();
        m_session.setNotifyWindow(nullptr);
    }

private:
    void onDeviceEvent(int event, qintptr wParam, qintptr lParam, bool sent)
    {
        if (event == orbanex::WM_DEV_MENU)
            m_menuLoaded = true;
        m_eventLog.append(QStringLiteral("%1 (%2, %3)%4")
                              .arg(eventName(event))
                              .arg(wParam)
                              .arg(lParam)
                              .arg(sent ? QStringLiteral(", answered") : QString()));
        while (m_eventLog.size() > kEventLines)
            m_eventLog.removeFirst();
        refresh();
    }

    void refresh()
    {
        QStringList lines;
        if (!m_openError.isEmpty()) {
            lines << m_openError;
        } else {
            const bool alive = m_session.IsLinkAlive();
            lines << QStringLiteral("Port: %1").arg(m_portName);
            lines << (alive && m_menuLoaded ? QStringLiteral("Orbanex ready...")
                                            : QStringLiteral("Orbanex not connected..."));
            lines << QStringLiteral("Link: %1").arg(alive ? QStringLiteral("unit answering")
                                                          : QStringLiteral("no unit"));
            lines << QString() << QStringLiteral("Last events:");
            lines << m_eventLog;
        }
        const QString text = lines.join(QLatin1Char('\n'));
        if (text != this->text())
            setText(text);
    }

    orbanex::DeviceSession &m_session;
    orbanex::QtEventSink m_events;
    QTimer m_statusTimer;
    QString m_portName;
    QString m_openError;
    QStringList m_eventLog;
    bool m_menuLoaded = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orbanex"));
    orbanex::DeviceSession session;
    PlainConsole window(session);
    if (!window.connectToUnit(choosePort()))
        QMessageBox::critical(nullptr, QStringLiteral("Orbanex"), window.openError());
    window.show();
    const int result = app.exec();
    window.disconnect();
    return result;
}
