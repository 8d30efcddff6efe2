/*
 * Shows a page as real widgets on a form that scrolls behind a smaller view. The form makes, names
 * and drops the widget of each page element, the area between form and window clips it, and the
 * window adds the scroll bars. A press of a page key travels upward by signal, with the selected
 * line of the key list attached. The scroll position is held both by the bars and by m_scrolled,
 * so code that moves the page has to set both.
 */
#include "window/CClientWnd.h"

#include "services/UnitText.h"
#include "session/MenuDescription.h"
#include "widgets/focusoutline.h"
#include "widgets/kirobutton.h"
#include "widgets/kirodraw.h"
#include "widgets/kiroprogress.h"
#include "widgets/kiroshowbox.h"
#include "widgets/kirostatic.h"
#include "widgets/memdc.h"
#include "widgets/unittextvalidator.h"
#include "window/CChooseBox.h"
#include "window/ConsoleArt.h"
#include "window/NearestCaption.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPaintEvent>
#include <QTextEdit>

#include <algorithm>

namespace orbanex {

namespace {

constexpr quint32 kIconKeyStyle = CKiroButton::SendKeyPress | CKiroButton::IconBox | CKiroButton::Frame;
constexpr quint32 kPlainKeyStyle = CKiroButton::SendKeyPress | CKiroButton::NormalFace;
constexpr int kPageIconSize = 80;
constexpr int kScrollLineStep = 30;

const QColor kEntryFieldBack{230, 230, 230};
const QColor kTextFieldBack{180, 180, 180};

void setBaseColour(QWidget &widget, const QColor &colour)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, colour);
    // The text colour is set along with the base, so a system palette with light text cannot make
    // the field unreadable on its light ground.
    palette.setColor(QPalette::Text, Qt::black);
    widget.setPalette(palette);
}

// The single-line entry field: what the user types shows in capitals.
std::unique_ptr<QWidget> makeEntryField()
{
    auto field = std::make_unique<QLineEdit>();
    QLineEdit *edit = field.get();
    // Qt emits textEdited for the user's edits only, not for setText, so the correction below does
    // not call this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText moves the cursor to the end. Without the saved position, a letter typed in
            // the middle of a word would throw the cursor behind the last one.
            const int cursor = edit->cursorPosition();
            edit->setText(upper);
            edit->setCursorPosition(cursor);
        }
    });
    setBaseColour(*edit, kEntryFieldBack);
    UnitTextValidator::attachTo(*edit);
    edit->setFrame(false);
    edit->setFont(kiro::makeFont(QStringLiteral("Arial"), 22, 12, 400));
    return field;
}

// The read-only multi-line text field with a thin sunken edge. It carries no
// scroll bar: the system's light one would not fit the dark page; the wheel and
// the keys still scroll a longer text.
std::unique_ptr<QWidget> makeTextField()
{
    auto field = std::make_unique<QTextEdit>();
    field->setReadOnly(true);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    field->setLineWidth(1);
    setBaseColour(*field, kTextFieldBack);
    field->setFont(kiro::makeFont(QStringLiteral("Arial"), 18, 12, 400));
    return field;
}

} // namespace

// ---------------------------------------------------------------- CClientForm

CClientForm::CClientForm(QWidget *parent) : QWidget(parent)
{
    // Qt does not clear the background of a widget with this attribute, so paintEvent has to cover
    // the whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The control map is destroyed before the QWidget base deletes its children. Each dying widget
// takes itself off the form's child list, so none is deleted twice.
CClientForm::~CClientForm() = default;

void CClientForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    CMemDC dc(painter, rect(), kiro::HotFillColor);
}

void CClientForm::keyPressEvent(QKeyEvent *event)
{
    // Enter in a text field or a list has done all it does there; the field keeps
    // its text for the unit to read back.
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A second call for the same element keeps the control it has, with whatever the user typed there.
// The element's address is the key and is read again in later naming passes, so the element must
// stay alive and in place until RemoveElementControl is called.
void CClientForm::CreateElementControl(const PageElement &element)
{
    if (m_controls.contains(&element))
        return;
    if (std::unique_ptr<QWidget> control = MakeControl(element))
        m_controls.emplace(&element, std::move(control));
    // Run after each new element, not just for fields: a label that arrives later may be the
    // nearest caption of a field made earlier.
    NameControlsFromCaptions();
}

// Works in two passes, because every label must be known before the first field looks for the
// nearest one.
void CClientForm::NameControlsFromCaptions()
{
    std::vector<PlacedCaption> captions;
    for (const auto &[element, control] : m_controls) {
        // Only labels: a key button above a field names what it does, not what the field holds.
        if (element->kind == ElementKind::Label)
            captions.push_back({control->geometry(), static_cast<const CKiroStatic &>(*control).text()});
    }
    for (const auto &[element, control] : m_controls) {
        QString name;
        switch (element->kind) {
        case ElementKind::EntryField:
        case ElementKind::TextField:
        case ElementKind::ListBox:
        case ElementKind::ProgressBar:
            name = NearestCaption::before(control->geometry(), captions);
            break;
        default:
            // Other kinds are left alone; a choice box, for one, names itself in SetCaption. The
            // continue belongs to the loop, so nothing below the switch runs for them.
            continue;
        }
        // A control with nothing before it keeps a name that says what it is.
        if (name.isEmpty())
            name = element->kind == ElementKind::EntryField  ? QStringLiteral("Entry field")
                   : element->kind == ElementKind::TextField ? QStringLiteral("Text field")
                   : element->kind == ElementKind::ListBox   ? QStringLiteral("List")
                                                             : QStringLiteral("Progress");
        // The pass is repeated for each new element, so a name that stays the same is not set
        // again and announces no change.
        if (control->accessibleName() != name)
            control->setAccessibleName(name);
    }
}

void CClientForm::RemoveElementControl(const PageElement &element)
{
    // The map owns the widget, so erasing the entry also deletes it and takes it off the form.
    // Pointers got from ElementControl are dead after this.
    m_controls.erase(&element);
}

QWidget *CClientForm::ElementControl(const PageElement &element) const
{
    const auto found = m_controls.find(&element);
    return found == m_controls.end() ? nullptr : found->second.get();
}

// Three outcomes have to be kept apart: no value when there is no key list or its control is not a
// list, a default ListSelection when the list has nothing selected, and a filled one otherwise.
std::optional<ListSelection> CClientForm::KeyListSelection() const
{
    if (!m_keyList)
        return std::nullopt;
    if (const auto *list = qobject_cast<const QListWidget *>(ElementControl(*m_keyList)))
        return SelectionOf(*list);
    return std::nullopt;
}

ListSelection CClientForm::SelectionOf(const QListWidget &list)
{
    const QList<QListWidgetItem *> selected = list.selectedItems();
    if (selected.isEmpty())
        return {};
    const int row = list.row(selected.constFirst());
    // Rows count from 1 in the result, so Qt's row 0 becomes 1 and row 4 becomes 5.
    return {row + 1, toUnit(list.item(row)->text())};
}

// Each widget made here gets this form as its parent for display, while the returned unique_ptr
// owns it. A new kind needs a case here, and one in NameControlsFromCaptions if it takes its name
// from a label.
std::unique_ptr<QWidget> CClientForm::MakeControl(const PageElement &element)
{
    const QString first = unitText(element.firstText());
    const QRect rect = element.pixelRect();
    const int controlId = kFirstControlId + element.id;

    switch (element.kind) {
    case ElementKind::KeyButton: {
        auto button = std::make_unique<CKiroButton>();
        if (element.iconType != 0) {
            button->Create(first, kIconKeyStyle, rect, this, controlId);
            button->SetBackColor(kiro::HotFillColor);
            const QIcon icon = ConsoleArt::PageIcon(element.iconId);
            button->SetIcons(icon, kPageIconSize, kPageIconSize, icon, kPageIconSize, kPageIconSize, icon,
                             kPageIconSize, kPageIconSize);
        } else {
            button->Create(first, kPlainKeyStyle, rect, this, controlId);
        }
        button->SetKeyCode(element.keyCode);
        connect(button.get(), &CKiroButton::keyPressed, this,
                [this](quint32 code) { emit keyPressed(code, KeyListSelection()); });
        return button;
    }
    case ElementKind::ChoiceBox: {
        auto box = std::make_unique<CChooseBox>();
        // The edges are worked out from the size because QRect::right() is one less than left plus
        // width: left 10 and width 100 give 110 here, where right() would give 109.
        box->Create(this, rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height());
        box->SetCaption(first);
        box->SetChoices(unitText(element.secondText()));
        return box;
    }
    case ElementKind::ProgressBar: {
        auto bar = std::make_unique<CKiroProgress>();
        bar->Create(rect, this);
        bar->show();
        return bar;
    }
    case ElementKind::ValueBox: {
        auto box = std::make_unique<CKiroShowBox>();
        box->Create(rect, this, controlId);
        box->setWindowTitle(first);
        box->SetCaption(first);
        box->SetValue(QString());
        return box;
    }
    case ElementKind::Label: {
        auto label = std::make_unique<CKiroStatic>();
        label->Create(first, rect, this);
        return label;
    }
    case ElementKind::EntryField:
    case ElementKind::ListBox:
    case ElementKind::TextField: {
        std::unique_ptr<QWidget> control = element.kind == ElementKind::EntryField  ? makeEntryField()
                                           : element.kind == ElementKind::TextField ? makeTextField()
                                                                                    : std::make_unique<QListWidget>();
        control->setParent(this);
        control->setGeometry(rect);
        // These three are plain Qt widgets with no Create call that takes an id, so the id is kept
        // as a property.
        control->setProperty("controlId", controlId);
        // Qt leaves a child hidden when it is added to a parent that already shows, so it must be
        // shown by hand.
        control->show();
        FocusOutline::attach(*control);
        return control;
    }
    }
    return nullptr; // a kind this console does not know
}

// ------------------------------------------------------------- CClientAreaWnd

CClientAreaWnd::CClientAreaWnd(QWidget *parent) : QWidget(parent), m_form(this)
{
    m_form.show();
}

// The form is as wide as the view but never narrower than kMinWidth, and its height is fixed, so
// sideways scrolling is needed only in a narrow view. Placing it at 0, 0 also undoes any earlier
// scrolling of the form.
QSize CClientAreaWnd::ResizeForm()
{
    m_formWidth = std::max(width(), CClientForm::kMinWidth);
    m_form.setGeometry(0, 0, m_formWidth, CClientForm::kHeight);
    return m_form.size();
}

// ----------------------------------------------------------------- CClientWnd

CClientWnd::CClientWnd(QWidget *parent, const QRect &rect)
    : QWidget(parent), m_area(this), m_scrolled(m_vbar, m_hbar, this, [this](int dx, int dy) { m_area.scroll(dx, dy); })
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Page"));
    m_vbar.Create(CKiroScrollBar::Vertical, this);
    m_hbar.Create(CKiroScrollBar::Horizontal, this);
    // An arrow's click moves the page by about a line of its text, a wheel notch by two.
    m_vbar.SetLineStep(kScrollLineStep);
    m_hbar.SetLineStep(kScrollLineStep);
    // Set once both bars exist. Until then resizeEvent must not call Layout, which moves the bars
    // and sets their ranges.
    m_created = true;
    connect(&m_area.form(), &CClientForm::keyPressed, this, &CClientWnd::keyPressed);
    // The signal covers the whole application, so OnFocusChanged has to sort out the changes that
    // concern this page.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { OnFocusChanged(now); });
    setGeometry(rect);
    // Called directly because Qt may hold back the resize event of a widget that is not yet shown.
    Layout();
    show();
}

void CClientWnd::CreateElementControl(const PageElement &element)
{
    m_area.form().CreateElementControl(element);
}

void CClientWnd::RemoveElementControl(const PageElement &element)
{
    m_area.form().RemoveElementControl(element);
}

QWidget *CClientWnd::ElementControl(const PageElement &element) const
{
    return m_area.form().ElementControl(element);
}

void CClientWnd::OnFocusChanged(QWidget *now)
{
    // The pointer is null when no widget has the focus. A control inside the form is scrolled into
    // view, so moving by Tab does not lead to a field the user cannot see.
    if (now && m_area.form().isAncestorOf(now))
        ScrollIntoView(*now);
}

namespace {

// The scroll position along one axis that shows [start, start + length) in a view
// `viewLength` long now at `pos`, moving as little as it can; never past `extent`.
int positionShowing(int pos, int start, int length, int viewLength, int extent)
{
    // The far end is brought in first and the start last, so the start wins when both do not fit.
    // In a view of 300 at 0, a control at 500 of length 40 gives 240. One of length 400 gives 600
    // here, and the next step takes it back to 500.
    if (start + length > pos + viewLength)
        pos = start + length - viewLength;
    if (start < pos)
        pos = start;
    // The extent is negative when the view is larger than the form, and std::clamp needs its upper
    // bound not below the lower. A form of 600 in a view of 700 gives -100, which becomes 0.
    return std::clamp(pos, 0, std::max(extent, 0));
}

} // namespace

void CClientWnd::ScrollIntoView(const QWidget &control)
{
    // Room for the focus outline around the control and 2 pixels more, so the outline is not cut
    // off at the edge of the view.
    constexpr int kMargin = FocusOutline::kThickness + 2;
    // Mapped to the form because the focused widget may sit deeper, such as the button inside a
    // choice box. Form coordinates do not change as the page scrolls, so they can be compared with
    // scroll positions directly.
    const QRect wanted = QRect(control.mapTo(&m_area.form(), QPoint(0, 0)), control.size())
                             .adjusted(-kMargin, -kMargin, kMargin, kMargin);
    const int vNow = m_scrolled.verticalPos();
    const int hNow = m_scrolled.horizontalPos();
    const int v = positionShowing(vNow, wanted.top(), wanted.height(), m_areaRect.height(),
                                  m_formSize.height() - m_areaRect.height());
    const int h = positionShowing(hNow, wanted.left(), wanted.width(), m_areaRect.width(),
                                  m_formSize.width() - m_areaRect.width());
    if (v == vNow && h == hNow)
        return;
    m_vbar.SetPos(v);
    m_vbar.repaint();
    m_hbar.SetPos(h);
    m_hbar.repaint();
    m_scrolled.scrollTo(h, v);
}

void CClientWnd::ResetScroll()
{
    m_vbar.SetPos(0);
    m_vbar.repaint();
    m_hbar.SetPos(0);
    m_hbar.repaint();
    m_scrolled.scrollHome();
}

void CClientWnd::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_created)
        Layout();
}

void CClientWnd::Layout()
{
    const int right = width();
    const int bottom = height();
    m_vbar.Reposition(0, 0, right, bottom);
    m_hbar.Reposition(0, 0, right, bottom);
    m_areaRect = kiro::rectLTRB(0, 0, right - CKiroScrollBar::thickness, bottom - CKiroScrollBar::thickness);
    // The area gets its size before ResizeForm, which reads the area's width, and the ranges below
    // need the form size that ResizeForm returns.
    m_area.setGeometry(m_areaRect);
    m_area.show();
    m_formSize = m_area.ResizeForm();
    m_vbar.SetRange(0, m_formSize.height(), m_areaRect.height());
    m_vbar.repaint();
    m_hbar.SetRange(0, m_formSize.width(), m_areaRect.width());
    m_hbar.repaint();
    // The form is back at 0, 0 by now, so the offset from before the layout no longer holds.
    m_scrolled.forget();
}

void CClientWnd::paintEvent(QPaintEvent *)
{
    const int t = CKiroScrollBar::thickness;
    // Only the square where the two bar strips meet is painted here; the view and the bars are
    // widgets that draw themselves.
    const QRect corner = kiro::rectLTRB(width() - t, height() - t, width(), height());
    QPainter painter(this);
    CMemDC dc(painter, corner, m_cornerColor);
    kiro::drawBevel(dc, corner);
}

} // namespace orbanex
