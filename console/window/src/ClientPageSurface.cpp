/*
 * Carries page operations out on the client window's Qt widgets. Most calls take a PageElement,
 * ask the client window for its control, convert between unit bytes and QString, and cast the
 * widget to the class its kind calls for. Creating and removing controls, scrolling and the key
 * list are passed straight to the client window, held here by reference. Writes to an element
 * without a control do nothing. The snapshot runs the other way, gathering what the controls hold
 * into a value of its own.
 */
#include "window/ClientPageSurface.h"

#include "services/UnitText.h"
#include "session/MenuDescription.h"
#include "widgets/kiroprogress.h"
#include "widgets/kiroshowbox.h"
#include "widgets/kirostatic.h"
#include "window/CChooseBox.h"
#include "window/CClientWnd.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>

namespace orbanex {

namespace {

// The first class that matches decides, and the window title serves a control of none of them.
// setWindowText tries the same classes in the same order, so a text is read back from the property
// it was written to. The control must not be null.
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
    else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        // QAbstractButton::setText derives a shortcut from an "&" in the text, so the shortcut has
        // to be cleared after it; the other way round, "&Start" would still get its key.
        button->setText(text);
        // The unit's "&" is shown as written, never taken as a shortcut key.
        button->setShortcut(QKeySequence());
    } else
        control->setWindowTitle(text);
}

// The control's value: a choice box's choice, a value box's value, the selected
// line of a list box, else the control's text.
QByteArray valueOf(const QWidget *control, ElementKind kind)
{
    // The kind picks the reader and the cast confirms the class. A choice, value or list box whose
    // control is of another class gives empty bytes, not its window title.
    switch (kind) {
    case ElementKind::ChoiceBox:
        if (const auto *box = qobject_cast<const CChooseBox *>(control))
            return toUnit(box->GetChoice());
        return {};
    case ElementKind::ValueBox:
        if (const auto *box = qobject_cast<const CKiroShowBox *>(control))
            return toUnit(box->GetValue());
        return {};
    case ElementKind::ListBox:
        if (const auto *list = qobject_cast<const QListWidget *>(control))
            return CClientForm::SelectionOf(*list).text;
        return {};
    // These kinds share the plain text read below the switch.
    case ElementKind::EntryField:
    case ElementKind::TextField:
    case ElementKind::Label:
    case ElementKind::KeyButton:
    case ElementKind::ProgressBar:
        break;
    }
    return toUnit(windowText(control));
}

// A choice box is recognised by its kind, but a value box by the class of its control, whatever
// kind is passed. Everything else has an empty caption.
QByteArray captionOf(const QWidget *control, ElementKind kind)
{
    if (kind == ElementKind::ChoiceBox) {
        const auto *box = qobject_cast<const CChooseBox *>(control);
        return box ? toUnit(box->GetCaption()) : QByteArray();
    }
    if (const auto *box = qobject_cast<const CKiroShowBox *>(control))
        return toUnit(box->GetCaption());
    return {};
}

} // namespace

ClientPageSurface::ClientPageSurface(CClientWnd &client) : m_client(client) {}

void ClientPageSurface::resetScroll()
{
    m_client.ResetScroll();
}

void ClientPageSurface::createControl(const PageElement &element)
{
    m_client.CreateElementControl(element);
}

void ClientPageSurface::removeControl(const PageElement &element)
{
    m_client.RemoveElementControl(element);
}

// The naming pass follows the write so that it works from the new text. It runs here for an
// element of any kind, while setData runs it for labels only.
void ClientPageSurface::setText(const PageElement &element, const QByteArray &text)
{
    if (QWidget *control = m_client.ElementControl(element)) {
        setWindowText(control, unitText(text));
        m_client.area().form().NameControlsFromCaptions();
    }
}

void ClientPageSurface::setData(const PageElement &element, const QByteArray &text)
{
    QWidget *control = m_client.ElementControl(element);
    if (!control)
        return;
    switch (element.kind) {
    case ElementKind::ChoiceBox:
        if (auto *box = qobject_cast<CChooseBox *>(control))
            box->SelectChoice(unitText(text));
        break;
    case ElementKind::EntryField:
        setWindowText(control, unitText(text));
        break;
    case ElementKind::ValueBox:
        if (auto *box = qobject_cast<CKiroShowBox *>(control))
            box->SetValue(unitText(text));
        break;
    case ElementKind::Label:
        setWindowText(control, unitText(text));
        // repaint draws at once instead of waiting for the event loop, so the new label shows even
        // while the caller keeps the thread busy.
        control->repaint();
        m_client.area().form().NameControlsFromCaptions();
        break;
    // Data sent to these kinds leaves the control as it was. List boxes are filled through
    // fillList and progress bars moved through setProgress.
    case ElementKind::KeyButton:
    case ElementKind::ListBox:
    case ElementKind::ProgressBar:
    case ElementKind::TextField:
        break;
    }
}

void ClientPageSurface::fillList(const PageElement &element, const QByteArrayList &lines)
{
    // qobject_cast passes null through, so one check covers both a missing control and one of
    // another class.
    auto *list = qobject_cast<QListWidget *>(m_client.ElementControl(element));
    if (!list)
        return;
    // The lines replace the earlier ones; an empty list of lines leaves the box empty.
    list->clear();
    for (const QByteArray &line : lines)
        list->addItem(unitText(line));
}

void ClientPageSurface::setProgress(const PageElement &element, int total, int position)
{
    if (auto *bar = qobject_cast<CKiroProgress *>(m_client.ElementControl(element))) {
        // The range goes first, so that a position such as 150 of 200 is not set against an
        // earlier range of 0 to 100.
        bar->SetRange(0, total);
        bar->SetPos(position);
    }
}

void ClientPageSurface::setKeyList(const PageElement *element)
{
    m_client.SetKeyList(element);
}

// Gives one entry per element, in the order passed, including elements without a control. The
// pointers are followed unchecked, so none may be null.
PageSnapshot ClientPageSurface::snapshot(const std::vector<const PageElement *> &elements) const
{
    std::vector<PageSnapshot::Element> held;
    held.reserve(elements.size());
    for (const PageElement *element : elements) {
        const ElementKind kind = element->kind;
        PageSnapshot::Element shot{element->id, kind, false, {}, {}};
        if (const QWidget *control = m_client.ElementControl(*element)) {
            // Tells a control with an empty value from an element that has no control, as both
            // carry empty bytes.
            shot.hasControl = true;
            shot.value = valueOf(control, kind);
            shot.caption = captionOf(control, kind);
        }
        held.push_back(std::move(shot));
    }
    return PageSnapshot(std::move(held));
}

} // namespace orbanex
