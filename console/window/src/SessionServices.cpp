#include "window/SessionServices.h"

#include "widgets/CTransportTool.h"
#include "session/DeviceSession.h"
#include "services/FileServices.h"
#include "services/PageReading.h"
#include "services/ServiceRules.h"
#include "widgets/kirolistwnd.h"
#include "widgets/kiromessagebox.h"
#include "widgets/kiroprogress.h"
#include "widgets/kiroshowbox.h"
#include "widgets/kirostatic.h"
#include "widgets/kirostringwnd.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>

namespace orbanex {

namespace {

QString unitText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes);
}

QByteArray toUnit(const QString &text)
{
    return text.toLatin1();
}

QString windowText(const QWidget *control)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *field = qobject_cast<const QTextEdit *>(control))
        return field->toPlainText();
    if (const auto *label = qobject_cast<const CKiroStatic *>(control))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    return control->windowTitle();
}

void setWindowText(QWidget *control, const QString &text)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(text);
    else if (auto *field = qobject_cast<QTextEdit *>(control))
        field->setPlainText(text);
    else if (auto *label = qobject_cast<CKiroStatic *>(control))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
    else
        control->setWindowTitle(text);
}

// The 1-based number of the selected line of a list box; 0 when none.
int selectedLineNumber(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? 0 : list->row(selected.constFirst()) + 1;
}

void fillList(QListWidget *list, const ListModel &lines)
{
    for (int i = 0; i < lines.lineCount(); ++i)
        list->addItem(unitText(lines.line(i)));
}

void setBar(CKiroProgress *bar, int total, int position)
{
    bar->SetRange(0, total);
    bar->SetPos(position);
}

// The elements of the page shown and what their controls hold.
class ShownPage final : public PageView {
public:
    ShownPage(std::vector<const PageElement *> elements, const ServiceHost &host)
        : m_elements(std::move(elements)), m_host(host)
    {
    }

    int elementCount() const override { return int(m_elements.size()); }
    std::uint8_t elementId(int index) const override { return m_elements[std::size_t(index)]->id; }
    char elementKind(int index) const override { return char(m_elements[std::size_t(index)]->kind); }
    bool hasControl(int index) const override { return control(index) != nullptr; }

    QByteArray value(int index) const override
    {
        QWidget *widget = control(index);
        if (!widget)
            return {};
        switch (elementKind(index)) {
        case 'c':
            return toUnit(m_host.choiceOf(widget));
        case 's':
            if (const auto *box = qobject_cast<const CKiroShowBox *>(widget))
                return toUnit(box->GetValue());
            return {};
        case 'l':
            if (const auto *list = qobject_cast<const QListWidget *>(widget)) {
                const int number = selectedLineNumber(list);
                return number > 0 ? toUnit(list->item(number - 1)->text()) : QByteArray();
            }
            return {};
        default:
            return toUnit(windowText(widget));
        }
    }

    QByteArray caption(int index) const override
    {
        QWidget *widget = control(index);
        if (!widget)
            return {};
        if (elementKind(index) == 'c')
            return toUnit(m_host.choiceCaptionOf(widget));
        if (const auto *box = qobject_cast<const CKiroShowBox *>(widget))
            return toUnit(box->GetCaption());
        return {};
    }

private:
    QWidget *control(int index) const { return m_host.elementControl(*m_elements[std::size_t(index)]); }

    std::vector<const PageElement *> m_elements;
    const ServiceHost &m_host;
};

} // namespace

SessionServices::SessionServices(DeviceSession &session, ServiceHost &host, FileChooser &chooser)
    : m_session(session), m_host(host), m_chooser(chooser)
{
}

SessionServices::~SessionServices() = default;

void SessionServices::handleDeviceEvent(int event, qintptr wParam, qintptr lParam)
{
    switch (event) {
    case WM_DEV_MENU: OnDevMenu(); break;
    case WM_DEV_REQUEST: OnDevRequest(); break;
    case WM_DEV_LIST: OnDevList(int(wParam)); break;
    case WM_DEV_TEXT: OnDevText(); break;
    case WM_DEV_KEY_TAKEN: OnDevKeyTaken(); break;
    case WM_DEV_DATA: OnDevData(); break;
    case WM_DEV_READBACK: OnDevReadback(int(wParam), int(lParam)); break;
    case WM_DEV_PROGRESS: OnDevProgress(); break;
    case WM_DEV_FILE_PROGRESS: OnDevFileProgress(int(wParam), int(lParam)); break;
    case WM_DEV_CLOSE: OnDevClose(); break;
    case WM_DEV_SHOW_PAGE: ShowPage(std::uint32_t(wParam)); break;
    case WM_DEV_REPORT: OnDevReport(); break;
    default: break;
    }
}

std::vector<const PageElement *> SessionServices::shownElements() const
{
    // Elements are never changed or freed once parsed, so they can be used after
    // the model lock is let go.
    return m_session.withModels([this](const SessionModels &models) {
        std::vector<const PageElement *> elements;
        if (m_currentPage < 0 || m_currentPage >= models.menu.pageCount())
            return elements;
        for (const auto &element : models.menu.page(m_currentPage).used())
            elements.push_back(element.get());
        return elements;
    });
}

void SessionServices::setRequestState(std::uint8_t state)
{
    m_session.updateModels([state](SessionModels &models) { models.status.bytes.requestState = state; });
}

void SessionServices::showBusy()
{
    m_host.showStatus(BusyText, ServiceHost::Picture::Busy);
    m_host.startWorkBar();
}

// ----------------------------------------------------------------- menu and pages

void SessionServices::OnDevMenu()
{
    m_host.showStatus(ReadyText, ServiceHost::Picture::Unchanged);
    // Icon ids were derived from the icon types when the description was parsed.
    m_session.withModels([this](const SessionModels &models) { buildMenuTree(models.menu, m_host.menuTree()); });
}

void SessionServices::OnMenuCommand(int commandId)
{
    if (!m_busy)
        ShowPage(std::uint32_t(commandId));
}

void SessionServices::ShowPage(std::uint32_t pageId)
{
    struct PageToShow {
        int index;
        std::uint32_t autoKey;
        std::vector<const PageElement *> elements;
    };
    std::vector<const PageElement *> allElements;
    std::vector<PageToShow> pages;
    m_session.withModels([&](const SessionModels &models) {
        for (int index = 0; index < models.menu.pageCount(); ++index) {
            const Page &page = models.menu.page(index);
            PageToShow shown{index, page.autoKey, {}};
            for (const auto &element : page.used()) {
                allElements.push_back(element.get());
                shown.elements.push_back(element.get());
            }
            if (page.pageId == pageId)
                pages.push_back(std::move(shown));
        }
    });

    if (pageId != m_currentPageId) {
        m_host.resetPageScroll();
        for (const PageElement *element : allElements)
            m_host.removeElementControl(*element);
    }
    m_currentPageId = pageId;
    for (const PageToShow &page : pages) {
        m_currentPage = page.index;
        for (const PageElement *element : page.elements)
            m_host.createElementControl(*element);
        if (page.autoKey != 0) {
            m_session.updateModels([&](SessionModels &models) {
                models.status.bytes.keyCode = autoKeyBytes(page.autoKey);
                models.status.bytes.choice = kNone;
            });
            m_busy = true;
            showBusy();
        }
    }
}

// ------------------------------------------------------------------ keys and status

void SessionServices::OnKeyPress(std::uint32_t keyCode)
{
    if (m_busy)
        return;
    const auto lock = m_session.lockSession(kKeyLockWait);
    if (!lock.owns_lock())
        return;
    m_busy = true;
    QListWidget *list = nullptr;
    for (const PageElement *element : shownElements()) {
        if (element->kind == 'l')
            list = qobject_cast<QListWidget *>(m_host.elementControl(*element));
    }
    const int line = list ? selectedLineNumber(list) : 0;
    const QByteArray lineText = line > 0 ? toUnit(list->item(line - 1)->text()) : QByteArray();
    m_session.updateModels([&](SessionModels &models) {
        models.status.bytes.setKeyCode(keyCode);
        if (list) {
            models.status.bytes.choice = line > 0 ? std::uint8_t(line) : kNone;
            if (line > 0)
                models.status.replyText = lineText;
        }
    });
    showBusy();
}

void SessionServices::OnDevKeyTaken()
{
    m_busy = false;
    m_host.showStatus(ReadyText, ServiceHost::Picture::Ready);
    m_host.stopWorkBar();
}

void SessionServices::OnTransportKey(int code)
{
    const auto lock = m_session.lockSession(kKeyLockWait);
    if (!lock.owns_lock())
        return;
    m_session.updateModels([code](SessionModels &models) {
        models.status.bytes.keyCode = transportKeyBytes(code);
        models.status.bytes.choice = kNone;
        models.status.replyText.clear();
    });
    if (code == kTransportEscCode)
        m_busy = false;
}

// ---------------------------------------------------------------------- requests

void SessionServices::OnDevRequest()
{
    const auto [letter, text] = m_session.withModels([](const SessionModels &models) {
        return std::pair{models.request.requestLetter(), models.request.text()};
    });
    const std::optional<RequestRule> rule = requestRule(letter);
    if (!rule)
        return;
    switch (rule->slot) {
    case RequestSlot::MessageBox:
        if (m_messageBox)
            return;
        if (rule->modal)
            runMessageBox(*rule, unitText(text));
        else
            openModelessBox(letter, rule->boxKind, unitText(text));
        break;
    case RequestSlot::ListWindow:
        if (!m_listWindow)
            runListWindow(unitText(text));
        break;
    case RequestSlot::TextWindow:
        if (!m_textWindow)
            runTextWindow(unitText(text));
        break;
    case RequestSlot::FileDialog:
        if (!m_fileDialogOpen)
            runFileRequest(letter, text);
        break;
    case RequestSlot::TransportPad:
        if (!m_transportPad)
            openTransportPad();
        break;
    }
}

void SessionServices::runMessageBox(const RequestRule &rule, const QString &text)
{
    m_messageBox = std::make_unique<CKiroMessageBox>(text, rule.boxKind, m_host.hostWindow());
    setRequestState(1);
    const int result = m_messageBox->DoModal();
    setRequestState(result == kiro::IDOK ? rule.acceptedState : rule.otherState);
    m_messageBox.reset();
}

void SessionServices::openModelessBox(int letter, int kind, const QString &text)
{
    m_messageBox = std::make_unique<CKiroMessageBox>(m_host.hostWindow());
    m_messageBox->Create(text, kind, m_host.hostWindow());
    m_messageBox->show();
    if (letter == 'w')
        m_messageBox->StartWorkBar();
    if (letter == 'p') {
        m_messageBox->SetProgressRange(0, 1000);
        m_messageBox->SetProgressPos(0);
    }
    setRequestState(1);
}

void SessionServices::runListWindow(const QString &title)
{
    m_listWindow = std::make_unique<CKiroListWnd>(m_host.hostWindow(), title);
    setRequestState(1);
    const int result = m_listWindow->DoModal();
    const int selection = m_listWindow->selection();
    m_session.updateModels([&](SessionModels &models) {
        if (result == kiro::IDOK) {
            models.status.bytes.choice = selection > 0 ? std::uint8_t(selection) : kNone;
            models.status.replyText = selection > 0 ? models.list.lineByNumber(selection) : QByteArray();
        }
        models.status.bytes.requestState = result == kiro::IDOK ? 2 : 4;
    });
    m_listWindow.reset();
}

void SessionServices::runTextWindow(const QString &title)
{
    m_textWindow = std::make_unique<CKiroStringWnd>(m_host.hostWindow(), title);
    setRequestState(1);
    const int result = m_textWindow->DoModal();
    const QByteArray typed = toUnit(m_textWindow->result());
    m_session.updateModels([&](SessionModels &models) {
        if (result == kiro::IDOK)
            models.status.replyText = typed;
        models.status.bytes.requestState = result == kiro::IDOK ? 2 : 4;
    });
    m_textWindow.reset();
}

void SessionServices::runFileRequest(int letter, const QByteArray &filter)
{
    m_fileDialogOpen = true;
    setRequestState(1);
    const std::uint8_t state = letter == 'o' ? runOpenRequest(m_session, m_chooser, filter)
                                             : runSaveRequest(m_session, m_chooser, filter);
    setRequestState(state);
    m_fileDialogOpen = false;
    OnDevFileProgress(0, 0);
}

void SessionServices::openTransportPad()
{
    m_transportPad = std::make_unique<CTransportTool>(m_host.hostWindow());
    m_transportPad->show();
    m_busy = true;
}

void SessionServices::OnDevClose()
{
    const int letter = m_session.withModels([](const SessionModels &models) { return models.request.requestLetter(); });
    const ClosePlan plan = closePlan(letter, m_messageBox != nullptr, m_listWindow != nullptr,
                                     m_textWindow != nullptr, m_transportPad != nullptr);
    if (plan.destroyMessageBox) {
        // A box in its modal run (a question kept open while the unit sent a
        // modeless request that was dropped) is ended instead; its run then reports
        // the answer as cancelled and lets the box go.
        if (m_messageBox->isModalRun())
            m_messageBox->reject();
        else
            m_messageBox.reset();
    }
    if (plan.cancelListWindow)
        m_listWindow->reject();
    if (plan.cancelTextWindow)
        m_textWindow->reject();
    if (plan.destroyTransportPad)
        m_transportPad.reset();
}

// ---------------------------------------------------------------- file progress

void SessionServices::OnDevFileProgress(int total, int position)
{
    if (m_messageBox) {
        if (m_messageBox->GetKind() == CKiroMessageBox::ProgressMessage) {
            m_messageBox->SetProgressRange(0, total);
            m_messageBox->SetProgressPos(position);
        }
        return;
    }
    for (const PageElement *element : shownElements()) {
        if (element->kind != 'p')
            continue;
        if (auto *bar = qobject_cast<CKiroProgress *>(m_host.elementControl(*element)))
            setBar(bar, total, position);
    }
}

// ---------------------------------------------------------------- page contents

void SessionServices::OnDevList(int listId)
{
    if (listId == 0) {
        if (m_listWindow)
            m_session.withModels([this](const SessionModels &models) { fillList(m_listWindow->list(), models.list); });
        return;
    }
    for (const PageElement *element : shownElements()) {
        if (element->id != listId)
            continue;
        if (auto *list = qobject_cast<QListWidget *>(m_host.elementControl(*element))) {
            list->clear();
            m_session.withModels([list](const SessionModels &models) { fillList(list, models.list); });
        }
    }
}

void SessionServices::OnDevText()
{
    const auto [id, text] = m_session.withModels([](const SessionModels &models) {
        return std::pair{models.text.elementId(), models.text.text()};
    });
    for (const PageElement *element : shownElements()) {
        if (element->id != id)
            continue;
        if (QWidget *control = m_host.elementControl(*element))
            setWindowText(control, unitText(text));
    }
}

void SessionServices::OnDevData()
{
    const std::vector<const PageElement *> elements = shownElements();
    struct SetText {
        int index;
        QString text;
    };
    std::vector<SetText> texts;
    m_session.withModels([&](const SessionModels &models) {
        for (int index = 1; index <= int(elements.size()); ++index) {
            if (models.data.isSet(index))
                texts.push_back({index, unitText(models.data.text(index))});
        }
    });
    for (const SetText &set : texts) {
        for (const PageElement *element : elements) {
            if (element->id != set.index)
                continue;
            QWidget *control = m_host.elementControl(*element);
            if (!control)
                continue;
            switch (element->kind) {
            case 'c':
                m_host.selectChoice(control, set.text);
                break;
            case 'e':
                setWindowText(control, set.text);
                break;
            case 's':
                if (auto *box = qobject_cast<CKiroShowBox *>(control))
                    box->SetValue(set.text);
                break;
            case 't':
                setWindowText(control, set.text);
                control->repaint();
                break;
            default:
                break;
            }
        }
    }
}

void SessionServices::OnDevProgress()
{
    const auto [id, first, second] = m_session.withModels([](const SessionModels &models) {
        return std::tuple{models.progress.elementId(), models.progress.first(), models.progress.second()};
    });
    if (id == kTransportProgressElement && m_transportPad)
        setBar(m_transportPad->progressBar(), first, second);
    for (const PageElement *element : shownElements()) {
        if (element->id != id)
            continue;
        if (auto *bar = qobject_cast<CKiroProgress *>(m_host.elementControl(*element)))
            setBar(bar, first, second);
    }
}

void SessionServices::OnDevReadback(int firstId, int lastId)
{
    const ShownPage page(shownElements(), m_host);
    m_session.updateModels([&](SessionModels &models) { buildReadback(page, firstId, lastId, models.data); });
}

void SessionServices::OnDevReport()
{
    const ShownPage page(shownElements(), m_host);
    const Report report = m_session.updateModels([&](SessionModels &models) { return buildReport(page, models.report); });
    if (!report.hadCodes || m_fileDialogOpen)
        return;
    m_fileDialogOpen = true;
    saveReport(m_chooser, report.text);
    m_fileDialogOpen = false;
}

} // namespace orbanex
