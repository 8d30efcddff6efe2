/*
 * Describes the console's custom-drawn controls to assistive technology through Qt's accessibility
 * framework. Once the factory is installed, Qt asks it for an adapter when a control is first
 * queried, and the adapter reads name, state, text or value from the live widget at each request,
 * keeping no copy. The notify functions work the other way: they tell listeners that something
 * changed. State and name events do not carry the new content, so the control must be updated
 * before they are sent.
 */
#include "widgets/kiroaccessible.h"

#include "widgets/kirobutton.h"
#include "widgets/kirodialog.h"
#include "widgets/kirolistwnd.h"
#include "widgets/kiromenu.h"
#include "widgets/kiromessagebox.h"
#include "widgets/kiroprogress.h"
#include "widgets/kiroscrollbar.h"
#include "widgets/kiroshowbox.h"
#include "widgets/kirostatic.h"
#include "widgets/kirostringwnd.h"
#include "widgets/kirosysbutton.h"
#include "widgets/kiroworkbar.h"
#include "widgets/labeltext.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace orbanex {

namespace {

// Dynamic property that carries a label's role from setAccessibleRole() to
// LabelAccessible::role().
constexpr char kRoleProperty[] = "kiroAccessibleRole";

// Read-only text for the text interface: what a label or a value box shows.
// There is no caret and no selection; character geometry is not offered.
class ShownText : public QAccessibleTextInterface {
public:
    // The single source for the text interface: ranges and character counts are all derived from
    // this string, so they agree with each other.
    virtual QString shownText() const = 0;

    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = shownText();
        // A negative or too large end means the end of the text, and the start is then held within
        // 0 and that end. For a text of 5 characters, (2, -1) gives the last 3 and (9, 12) gives
        // an empty string.
        if (endOffset < 0 || endOffset > all.size())
            endOffset = int(all.size());
        startOffset = qBound(0, startOffset, endOffset);
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shownText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // The whole text is reported as one run without attributes, whichever offset is asked for.
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
};

// A label's text as it is drawn: cut at the label's limit, its line breaks as new lines.
QString labelShownText(const CKiroStatic &label)
{
    return layoutLabelText(label.text()).join(QLatin1Char('\n'));
}

// Clicks the button as the pointer does: a left press and release at its centre,
// then the pointer leaves. The press of a key button so sends its key code and the
// click its command, in the same order as a click.
void clickAsPointer(QAbstractButton *button)
{
    const QPointF centre = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(centre);
    // A handler run by the press or the release may delete the button, so the pointer is tested
    // before each further event is sent.
    QPointer<QAbstractButton> alive(button);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &press);
    if (!alive)
        return;
    // The buttons argument is the state after the event: the left button is still held after the
    // press, and none is after the release.
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &release);
    if (!alive)
        return;
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
}

QString sysButtonName(const CKiroSysButton &button)
{
    switch (button.glyph()) {
    case CKiroSysButton::Close:
        return QStringLiteral("Close");
    case CKiroSysButton::Minimise:
        return QStringLiteral("Minimise");
    case CKiroSysButton::Maximise:
        return button.restoresWindow() ? QStringLiteral("Restore") : QStringLiteral("Maximise");
    default:
        return {};
    }
}

// Both button classes: a push button named by its caption (a system button by
// what it does), pressed while held, checkable when it toggles.
class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(CKiroButtonBase *button) : QAccessibleWidget(button, QAccessible::PushButton) {}

    QString text(QAccessible::Text t) const override
    {
        // A name set explicitly on the widget wins; the caption or glyph name is only the
        // fallback. Descriptions, help and the other text kinds come from Qt's base class.
        if (t != QAccessible::Name || !button()->accessibleName().isEmpty())
            return QAccessibleWidget::text(t);
        if (const auto *sys = qobject_cast<const CKiroSysButton *>(button()))
            return sysButtonName(*sys);
        return button()->text();
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->isDown();
        if (const auto *kiro = qobject_cast<const CKiroButton *>(button());
            kiro && kiro->styleFlags() & CKiroButton::Toggle) {
            s.checkable = true;
            s.checked = kiro->toggled();
        }
        // A closed branch is still expandable, with expanded false; a button that opens no branch
        // gets neither flag.
        if (const std::optional<bool> open = menuBranchOpen()) {
            s.expandable = true;
            s.expanded = *open;
        }
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList{QAccessibleActionInterface::pressAction()} + QAccessibleWidget::actionNames();
    }

    // The click runs from the event loop, as the request that asked for it has been
    // answered: a click that opens a modal window must not hold the answer back.
    void doAction(const QString &actionName) override
    {
        if (actionName != QAccessibleActionInterface::pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        if (!button()->isEnabled())
            return;
        QAbstractButton *target = button();
        // The button is the timer's context object, so the pending click is dropped if the button
        // is destroyed before the event loop gets to it.
        QTimer::singleShot(0, target, [target] { clickAsPointer(target); });
    }

private:
    // The cast holds because the constructor accepts nothing but a CKiroButtonBase.
    CKiroButtonBase *button() const { return static_cast<CKiroButtonBase *>(widget()); }

    // Whether the branch of the tree menu this button opens is open; nothing for other buttons.
    std::optional<bool> menuBranchOpen() const
    {
        const auto *menu = qobject_cast<const CKiroMenu *>(button()->parentWidget());
        const int id = button()->commandId();
        if (!menu || id < CKiroMenu::BranchCommandFirst || id > CKiroMenu::BranchCommandLast)
            return std::nullopt;
        // The command id encodes the entry's slot: BranchCommandFirst + 3 stands for slot 3. An id
        // in the range is not enough, so the slot must be in use and the menu must hold this very
        // button for it. Slot 0, the root, is turned away by isEntry().
        const int index = id - CKiroMenu::BranchCommandFirst;
        if (!menu->tree().isEntry(index) || menu->button(index) != button())
            return std::nullopt;
        return menu->tree().entry(index).expanded;
    }
};

// Read-only text shown by a drawn control, offered through the text interface.
class ReadOnlyTextAccessible : public QAccessibleWidget, public ShownText {
public:
    ReadOnlyTextAccessible(QWidget *widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}
    using ShownText::text;

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }
    // Qt finds optional interfaces through this void pointer. The cast to the interface type must
    // come first, since with several base classes that part of the object can lie at another
    // address than the object itself.
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
};

// A label: static text (or the role set for it) named by its text.
class LabelAccessible : public ReadOnlyTextAccessible {
public:
    explicit LabelAccessible(CKiroStatic *label) : ReadOnlyTextAccessible(label, QAccessible::StaticText) {}
    using ShownText::text;

    QAccessible::Role role() const override
    {
        // The property is invalid until setAccessibleRole() has been called for this label, which
        // then counts as plain static text.
        const QVariant role = label()->property(kRoleProperty);
        return role.isValid() ? QAccessible::Role(role.toInt()) : QAccessible::StaticText;
    }
    // Declaring this overload hides the inherited text(int, int) by name; the using declaration
    // above keeps the ranged form callable next to it.
    QString text(QAccessible::Text t) const override
    {
        // An explicit accessible name replaces the label's text as Name, but Value stays the shown
        // text, so what is on screen can still be read.
        if ((t == QAccessible::Name && label()->accessibleName().isEmpty()) || t == QAccessible::Value)
            return shownText();
        return QAccessibleWidget::text(t);
    }
    QString shownText() const override { return labelShownText(*label()); }

private:
    CKiroStatic *label() const { return static_cast<CKiroStatic *>(widget()); }
};

// A value box: static text named by its caption, whose text is the value.
class ValueBoxAccessible : public ReadOnlyTextAccessible {
public:
    explicit ValueBoxAccessible(CKiroShowBox *box) : ReadOnlyTextAccessible(box, QAccessible::StaticText) {}
    using ShownText::text;

    QString text(QAccessible::Text t) const override
    {
        // The caption is given whole, not in the two lines it may be split into for drawing.
        if (t == QAccessible::Name && box()->accessibleName().isEmpty())
            return box()->GetCaption();
        if (t == QAccessible::Value)
            return shownText();
        return QAccessibleWidget::text(t);
    }
    QString shownText() const override { return box()->GetValue(); }

private:
    CKiroShowBox *box() const { return static_cast<CKiroShowBox *>(widget()); }
};

// Bars whose value the user reads but does not set through assistive technology:
// a progress bar fills as the unit reports, a scroll bar moves by its own arrows,
// track and thumb.
class ReadOnlyValueAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    ReadOnlyValueAccessible(QWidget *bar, QAccessible::Role role) : QAccessibleWidget(bar, role) {}

    QString text(QAccessible::Text t) const override
    {
        // The number comes from the subclass's currentValue(), so the spoken text and the value
        // interface cannot differ.
        if (t == QAccessible::Value)
            return QString::number(currentValue().toInt());
        return QAccessibleWidget::text(t);
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    // Requests to set the value are dropped, which keeps the bar read-only for assistive
    // technology.
    void setCurrentValue(const QVariant &) override {}
    QVariant minimumStepSize() const override { return 0; }
};

class ProgressAccessible : public ReadOnlyValueAccessible {
public:
    explicit ProgressAccessible(CKiroProgress *bar) : ReadOnlyValueAccessible(bar, QAccessible::ProgressBar) {}

    QVariant currentValue() const override { return bar()->pos(); }
    QVariant maximumValue() const override { return bar()->maxPos(); }
    QVariant minimumValue() const override { return bar()->minPos(); }

private:
    CKiroProgress *bar() const { return static_cast<CKiroProgress *>(widget()); }
};

class ScrollBarAccessible : public ReadOnlyValueAccessible {
public:
    explicit ScrollBarAccessible(CKiroScrollBar *bar) : ReadOnlyValueAccessible(bar, QAccessible::ScrollBar) {}

    QVariant currentValue() const override { return bar()->GetPos(); }
    // This is the end of the range, not the last position showing a whole page: with the model's
    // default range of 0 to 1000 and page 10, extent() is 990.
    QVariant maximumValue() const override { return bar()->model().maxPos(); }
    QVariant minimumValue() const override { return bar()->model().minPos(); }

private:
    CKiroScrollBar *bar() const { return static_cast<CKiroScrollBar *>(widget()); }
};

// The busy animation: busy while it runs.
class WorkBarAccessible : public QAccessibleWidget {
public:
    explicit WorkBarAccessible(CKiroWorkBar *bar)
        : QAccessibleWidget(bar, QAccessible::Animation, QStringLiteral("Busy"))
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Read from the animation's timer at each query, so no flag has to be kept in step with
        // Start() and Stop().
        s.busy = static_cast<const CKiroWorkBar *>(widget())->isRunning();
        return s;
    }
};

// The popup windows: dialogs named by their title; the unit's message box is an
// alert whose description is its message, line by line.
class DialogAccessible : public QAccessibleWidget {
public:
    // The role is fixed here from the dialog's real type, so the factory needs only one entry for
    // the popup windows.
    explicit DialogAccessible(CKiroDialog *dialog)
        : QAccessibleWidget(dialog,
                            qobject_cast<CKiroMessageBox *>(dialog) ? QAccessible::AlertMessage : QAccessible::Dialog)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        // The list and entry windows keep their title in a member of their own. It is used only
        // when neither an accessible name nor a window title is set; otherwise the base class
        // answers.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty() && widget()->windowTitle().isEmpty()) {
            if (const auto *list = qobject_cast<const CKiroListWnd *>(widget()))
                return list->title();
            if (const auto *entry = qobject_cast<const CKiroStringWnd *>(widget()))
                return entry->title();
        }
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty()) {
            if (const auto *box = qobject_cast<const CKiroMessageBox *>(widget())) {
                QStringList lines;
                // Absent and empty labels are skipped, so the lines "A", "" and "B" give "A" and
                // "B" without a blank line between them.
                for (int index = 0; index < 3; ++index) {
                    if (const CKiroStatic *label = box->lineLabel(index); label && !label->text().isEmpty())
                        lines << labelShownText(*label);
                }
                return lines.join(QLatin1Char('\n'));
            }
        }
        return QAccessibleWidget::text(t);
    }
};

// Qt calls this with the object's own class name and then with those of its base classes until an
// interface comes back. Naming CKiroButtonBase and CKiroDialog therefore covers the classes
// derived from them, and a null result lets the search go on to Qt's own interfaces. The names
// include the namespace, which is why they are taken from the meta-objects. Qt takes ownership of
// the returned interface.
QAccessibleInterface *kiroInterface(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String(CKiroButtonBase::staticMetaObject.className()))
        return new ButtonAccessible(static_cast<CKiroButtonBase *>(object));
    if (className == QLatin1String(CKiroStatic::staticMetaObject.className()))
        return new LabelAccessible(static_cast<CKiroStatic *>(object));
    if (className == QLatin1String(CKiroShowBox::staticMetaObject.className()))
        return new ValueBoxAccessible(static_cast<CKiroShowBox *>(object));
    if (className == QLatin1String(CKiroProgress::staticMetaObject.className()))
        return new ProgressAccessible(static_cast<CKiroProgress *>(object));
    if (className == QLatin1String(CKiroScrollBar::staticMetaObject.className()))
        return new ScrollBarAccessible(static_cast<CKiroScrollBar *>(object));
    if (className == QLatin1String(CKiroWorkBar::staticMetaObject.className()))
        return new WorkBarAccessible(static_cast<CKiroWorkBar *>(object));
    if (className == QLatin1String(CKiroDialog::staticMetaObject.className()))
        return new DialogAccessible(static_cast<CKiroDialog *>(object));
    return nullptr;
}

} // namespace

namespace kiro {

// Call this before any control is queried: Qt keeps the interface it first made for an object, so
// a control asked about earlier stays with the generic one.
void installAccessibleInterfaces()
{
    QAccessible::installFactory(kiroInterface);
}

// Only LabelAccessible reads the stored role, so setting it on another kind of control has no
// effect. No event is sent, so a listener that already read the role is not told.
void setAccessibleRole(QWidget &label, QAccessible::Role role)
{
    label.setProperty(kRoleProperty, int(role));
}

// The caller passes both texts because the event carries them; it reports the old text as replaced
// from offset 0. Equal texts send nothing, so setting the same text again is not announced.
void notifyTextChanged(QWidget *control, const QString &oldText, const QString &newText)
{
    if (!QAccessible::isActive() || oldText == newText)
        return;
    QAccessibleTextUpdateEvent event(control, 0, oldText, newText);
    QAccessible::updateAccessibility(&event);
}

// The event says only that the name changed. A listener then asks the adapter's text() for it, so
// call this once the new name is in effect.
void notifyNameChanged(QWidget *control)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(control, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void notifyValueChanged(QWidget *control, int value)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(control, value);
    QAccessible::updateAccessibility(&event);
}

namespace {

// The flags in `changed` mark which states changed, not their new values; a listener reads those
// from state().
void notifyStateChanged(QWidget *control, const QAccessible::State &changed)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleStateChangeEvent event(control, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void notifyBusyChanged(QWidget *control)
{
    QAccessible::State changed;
    // Set to true when the animation stops as well as when it starts, because it only names the
    // state that changed.
    changed.busy = true;
    notifyStateChanged(control, changed);
}

void notifyExpandedChanged(QWidget *control)
{
    QAccessible::State changed;
    // Likewise true for both opening and closing a branch; ButtonAccessible::state() tells which
    // it was.
    changed.expanded = true;
    notifyStateChanged(control, changed);
}

} // namespace kiro

} // namespace orbanex
