#include "window/ComSetting.h"

#include "link/SerialPort.h"
#include "supervision/PortDiscovery.h"
#include "widgets/dialogunits.h"
#include "widgets/kirobutton.h"
#include "widgets/kirodraw.h"
#include "widgets/kirostatic.h"
#include "window/ConsoleDialogs.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>

namespace orbanex {

namespace {

// Placement in dialog units, from the window's template.
constexpr int kWidthDlu = 150;
constexpr int kHeightDlu = 88;
constexpr QRect kPromptDlu{7, 25, 127, 16};
constexpr QRect kPortListDlu{7, 37, 136, 163}; // height includes the dropped-down list

// The OK button spans the port list's width, this far below its bottom edge.
constexpr int kOkTopGap = 10;
constexpr int kOkBottomGap = 55;

constexpr int kDefaultPort = 1;
constexpr int kDefaultWindowState = 0;

// The lines after the numbers carry their device path.
constexpr int kDeviceRole = Qt::UserRole;

// The number that reaches a port, or 0 when no number of the list does.
int NumberOfPort(const QString &device)
{
    for (int port = 1; port <= CComSetting::kLastComPort; ++port) {
        if (device == QString::fromStdString(comDevicePath(port)))
            return port;
    }
    return 0;
}

// The device's own text shown on one line.
QString OneLine(QString text)
{
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    return text.simplified();
}

} // namespace

QString ComSettingText::PortLine(const QString &device, const QString &description)
{
    const QString shown = OneLine(description);
    return shown.isEmpty() ? device : device + QStringLiteral(" \u2014 ") + shown;
}

QString ComSettingText::NumberLine(int number, const QString &presentPortLine)
{
    const QString digits = QString::asprintf("%02d", number);
    return presentPortLine.isEmpty() ? digits : digits + QStringLiteral(": ") + presentPortLine;
}

CComSetting::CComSetting(QWidget *owner, const ConfigFile &config, ConsoleDialogs &dialogs)
    : CKiroDialog(owner, true), m_config(config), m_dialogs(dialogs)
{
    setFixedSize(kiro::dluToPixels(kWidthDlu, kHeightDlu));

    m_prompt = new CKiroStatic(this);
    m_prompt->SetColors(kiro::BodyColor, kiro::LightBevelColor);
    m_prompt->Create(ComSettingText::kPrompt,
                     kiro::dluToPixels(kPromptDlu.x(), kPromptDlu.y(), kPromptDlu.width(), kPromptDlu.height()), this);

    m_portList = new QComboBox(this);
    m_portList->setEditable(true);
    m_portList->setInsertPolicy(QComboBox::NoInsert);
    m_portList->insertItem(0, ComSettingText::kUsb);
    for (int port = 1; port <= kLastComPort; ++port)
        m_portList->insertItem(port, ComSettingText::NumberLine(port));
    const QRect listRect =
        kiro::dluToPixels(kPortListDlu.x(), kPortListDlu.y(), kPortListDlu.width(), kPortListDlu.height());
    const int boxHeight = m_portList->sizeHint().height();
    m_portList->setGeometry(listRect.x(), listRect.y(), listRect.width(), boxHeight);
    const int rowHeight = qMax(1, m_portList->fontMetrics().height() + 2);
    m_portList->setMaxVisibleItems(qMax(1, (listRect.height() - boxHeight) / rowHeight));
    connect(m_portList, &QComboBox::currentIndexChanged, this, &CComSetting::ShowLineFromItsStart);

    const QRect box = m_portList->geometry();
    const int boxBottom = box.y() + box.height();
    m_ok = new CKiroButton(this);
    m_ok->Create(QStringLiteral("OK"), CKiroButton::NormalFace,
                 kiro::rectLTRB(box.x(), boxBottom + kOkTopGap, box.x() + box.width(), boxBottom + kOkBottomGap), this,
                 kiro::IDOK);
    takeCommandsOf(*m_ok);

    m_popupMenu = new QMenu(this);
    m_traceAction = m_popupMenu->addAction(ComSettingText::kVerboseItem);
    m_traceAction->setCheckable(true);
    connect(m_traceAction, &QAction::triggered, this, [this] {
        // The check mark shows the owner's trace state, not the click.
        m_traceAction->setChecked(m_traceShown);
        emit traceSwitchChosen();
    });
}

int CComSetting::DoModal()
{
    OnInitDialog();
    return CKiroDialog::DoModal();
}

void CComSetting::setSystemPorts(const QList<SerialPortEntry> &ports)
{
    while (m_portList->count() > kLastComPort + 1)
        m_portList->removeItem(m_portList->count() - 1);
    for (int number = 1; number <= kLastComPort; ++number)
        m_portList->setItemText(number, ComSettingText::NumberLine(number));
    for (const SerialPortEntry &port : ports) {
        if (port.systemLocation.isEmpty())
            continue;
        const QString line = ComSettingText::PortLine(port.systemLocation, port.description);
        if (const int number = NumberOfPort(port.systemLocation))
            m_portList->setItemText(number, ComSettingText::NumberLine(number, line));
        else
            m_portList->addItem(line, port.systemLocation);
    }
    // The box is as narrow as the window; its open list is as wide as its longest line
    // (the screen still bounds it), so a port's whole description can be read there.
    int widest = 0;
    for (int line = 0; line < m_portList->count(); ++line)
        widest = qMax(widest, m_portList->view()->fontMetrics().horizontalAdvance(m_portList->itemText(line)));
    const int margins = 4 * m_portList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_portList)
                        + m_portList->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_portList);
    m_portList->view()->setMinimumWidth(widest + margins);
}

void CComSetting::OnInitDialog()
{
    // The choice shown is what the file says, unless the console runs on a device
    // given at its start; then it is that device.
    if (!m_config.Exists()) {
        if (const auto failure = m_config.Write(PortSetting::Com(kDefaultPort), kDefaultWindowState))
            m_dialogs.Tell(this, *failure, ConsoleDialogs::Icon::None);
        m_selection = PortSetting::Com(kDefaultPort);
    } else {
        m_selection = m_config.Read().port;
    }
    if (!m_deviceInUse.isEmpty())
        m_selection = PortSetting::Device(m_deviceInUse);

    Select(m_unsavedChoice.value_or(m_selection));
    ShowLineFromItsStart();
    m_portList->repaint();

    m_traceAction->setChecked(m_traceShown);
}

void CComSetting::Select(const PortSetting &port)
{
    if (port.isDevice()) {
        int index = m_portList->findData(port.device, kDeviceRole);
        if (index <= kLastComPort) {
            // Not present now (or not a port the system lists): shown by its path.
            m_portList->addItem(port.device, port.device);
            index = m_portList->count() - 1;
        }
        m_portList->setCurrentIndex(index);
    } else if (port.comPort >= 0 && port.comPort <= kLastComPort) {
        m_portList->setCurrentIndex(port.comPort);
    } else {
        m_portList->setCurrentIndex(-1);
        m_portList->setEditText(QString());
    }
}

void CComSetting::ShowLineFromItsStart()
{
    // The box is narrower than a long line; its text field would show the line's end.
    m_portList->lineEdit()->setCursorPosition(0);
}

PortSetting CComSetting::SettingAt(int index) const
{
    if (index <= kLastComPort)
        return PortSetting::Com(index);
    return PortSetting::Device(m_portList->itemData(index, kDeviceRole).toString());
}

std::optional<int> CComSetting::PortFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(ComSettingText::kUsb, Qt::CaseInsensitive) == 0)
        return 0;
    bool isNumber = false;
    const int port = trimmed.toInt(&isNumber, 10);
    if (!isNumber || port < 1 || port > kLastComPort || trimmed.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return port;
}

std::optional<PortSetting> CComSetting::choice() const
{
    const QString text = m_portList->currentText();
    const int index = m_portList->currentIndex();
    if (index >= 0 && m_portList->itemText(index) == text)
        return SettingAt(index);
    // Typed text counts when it names a line of the list: a number, USB, or a
    // listed port by its line or its device.
    if (const std::optional<int> port = PortFromText(text))
        return PortSetting::Com(*port);
    const QString trimmed = text.trimmed();
    for (int line = kLastComPort + 1; line < m_portList->count(); ++line) {
        if (m_portList->itemText(line) == trimmed || m_portList->itemData(line, kDeviceRole).toString() == trimmed)
            return SettingAt(line);
    }
    return std::nullopt;
}

void CComSetting::OnOK()
{
    const auto port = choice();
    if (!port) {
        m_dialogs.Tell(this, ComSettingText::kBadPort, ConsoleDialogs::Icon::None);
        return;
    }
    if (*port != m_selection) {
        if (const auto failure = m_config.Write(*port, m_windowState)) {
            m_dialogs.Tell(this, *failure, ConsoleDialogs::Icon::None);
            return;
        }
        m_selection = *port;
        m_changed = true;
    }
    done(kiro::IDOK);
}

void CComSetting::OnCommand(int id)
{
    switch (id) {
    case kiro::IDOK:
        OnOK();
        break;
    case kiro::IDCANCEL:
    case CloseCommand:
        done(kiro::IDCANCEL);
        break;
    default:
        CKiroDialog::OnCommand(id);
        break;
    }
}

void CComSetting::reject()
{
    // Escape and the window system's close request leave the port as it was.
    done(kiro::IDCANCEL);
}

void CComSetting::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        m_popupMenu->popup(event->globalPosition().toPoint());
        return;
    }
    CKiroDialog::mousePressEvent(event);
}

} // namespace orbanex
