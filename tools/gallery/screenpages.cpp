// Gallery pages of the scroll bar, the value box, the tree menu and the list
// and text-entry windows, each in its states, with a live scrolling window and
// a live menu window that route the widgets' messages as the console does.
#include "gallerypage.h"

#include "widgets/kirobutton.h"
#include "widgets/kirodraw.h"
#include "widgets/kirolistwnd.h"
#include "widgets/kiromenu.h"
#include "widgets/kiroscrollbar.h"
#include "widgets/kiroshowbox.h"
#include "widgets/kirostringwnd.h"
#include "widgets/memdc.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

using namespace orbanex;

namespace {

// The new page has no parent, so the caller owns it together with the children added to it. The
// background fill must be switched on, since a child widget does not otherwise paint its palette's
// window colour.
QWidget *makePage(const QSize &size)
{
    auto *page = new QWidget;
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, kiro::BodyColor);
    palette.setColor(QPalette::WindowText, kiro::LightBevelColor);
    page->setPalette(palette);
    page->setAutoFillBackground(true);
    page->setFixedSize(size);
    return page;
}

QLabel *addCaption(QWidget *page, const QString &text, const QRect &rect)
{
    auto *label = new QLabel(text, page);
    label->setFont(kiro::makeFont(QStringLiteral("Arial"), 13, 0, QFont::Normal));
    label->setGeometry(rect);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Delivers the event at once, so the target has handled it when the call returns and the event can
// live on the stack. `button` is the one that changed and `held` those down afterwards: a drag
// move passes NoButton and LeftButton.
void sendMouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// ---- Scroll bar -----------------------------------------------------------

// How a sample bar is brought into the look it shows.
enum class BarLook { AsSet, ThumbHot, ThumbDragged, DecHot, IncPressed };

// Values for SetRange and SetPos, plus the look that arrangeScrollBars produces later. `page` is
// the visible part of the range, so with maxPos 1000 and page 200 the last position is 800.
struct BarSample {
    QString caption;
    int maxPos;
    int page;
    int pos;
    BarLook look;
};

// A sample's index sets its place on the page. There is room for eight vertical bars: a ninth
// would start at x 30 + 8 * 80 = 670 and run to 685, into the live window that begins at 680.
const QList<BarSample> BarSamples = {
    {QStringLiteral("0-1000, page 200, pos 0"), 1000, 200, 0, BarLook::AsSet},
    {QStringLiteral("pos 400"), 1000, 200, 400, BarLook::AsSet},
    {QStringLiteral("pos 800 (the end)"), 1000, 200, 800, BarLook::AsSet},
    {QStringLiteral("content fits: 0-300, page 480"), 300, 480, 0, BarLook::AsSet},
    {QStringLiteral("thumb hot"), 1000, 200, 400, BarLook::ThumbHot},
    {QStringLiteral("thumb dragged, not yet released"), 1000, 200, 0, BarLook::ThumbDragged},
    {QStringLiteral("dec arrow hot"), 1000, 200, 400, BarLook::DecHot},
    {QStringLiteral("inc arrow held at the end"), 1000, 200, 800, BarLook::IncPressed},
};

// Dynamic property that carries a sample's BarLook from building to arranging. Bars without it,
// such as those inside ScrollDemo, are left alone.
const char *BarLookProperty = "galleryBarLook";

// A scrolling window as the console builds them: a large drawn surface moved
// by one vertical and one horizontal bar; the wheel goes to the vertical bar.
class ScrollDemo : public QWidget {
public:
    static constexpr QSize ContentSize{640, 960};

    explicit ScrollDemo(QWidget *parent) : QWidget(parent)
    {
        // Qt then erases nothing before paintEvent, so an area left undrawn there could show stale
        // pixels.
        setAttribute(Qt::WA_OpaquePaintEvent);
        m_vbar.Create(CKiroScrollBar::Vertical, this);
        m_hbar.Create(CKiroScrollBar::Horizontal, this);
        for (CKiroScrollBar *bar : {&m_vbar, &m_hbar}) {
            // One handler serves both bars: it ignores the signal's position and reads both, so
            // the offset is right whichever bar moved.
            connect(bar, &CKiroScrollBar::scrolled, this, [this] {
                m_offset = QPoint(m_hbar.GetPos(), m_vbar.GetPos());
                update();
            });
        }
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        m_vbar.Reposition(0, 0, width(), height());
        m_hbar.Reposition(0, 0, width(), height());
        // The 15 pixels are the strip a bar occupies. At a height of 260 the view shows 245 of the
        // 960, which leaves 715 to scroll.
        m_vbar.SetRange(0, ContentSize.height(), height() - 15);
        m_hbar.SetRange(0, ContentSize.width(), width() - 15);
        m_vbar.show();
        m_hbar.show();
        m_offset = {};
    }

    // The offset is not touched here; it follows through the bar's scrolled signal. The event
    // stays accepted, so a scroll area around the page does not scroll as well.
    void wheelEvent(QWheelEvent *event) override { m_vbar.wheel(event->angleDelta().y()); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter screen(this);
        CMemDC dc(screen, kiro::rectLTRB(0, 0, width() - 15, height() - 15), kiro::BodyColor);
        // From here on drawing uses content coordinates: with an offset of 80, 40 the cell
        // labelled "80, 40" lands in the top left corner.
        dc.translate(-m_offset);
        dc.setPen(kiro::LightBevelColor);
        dc.setFont(kiro::makeFont(QStringLiteral("Arial"), 13, 0, QFont::Normal));
        for (int y = 0; y < ContentSize.height(); y += 40) {
            for (int x = 0; x < ContentSize.width(); x += 80) {
                dc.drawRect(x + 2, y + 2, 75, 35);
                dc.drawText(x + 8, y + 24, QStringLiteral("%1, %2").arg(x).arg(y));
            }
        }
        dc.resetTransform();
        // The corner between the bars.
        dc.fillRect(kiro::rectLTRB(width() - 15, height() - 15, width(), height()), kiro::BodyColor);
    }

private:
    // Held by value: members are destroyed before the QWidget base, which deletes only the
    // children still left then, so neither bar is deleted twice.
    CKiroScrollBar m_vbar;
    CKiroScrollBar m_hbar;
    QPoint m_offset;
};

QWidget *buildScrollBarPage()
{
    QWidget *page = makePage({1060, 560});
    addCaption(page, QStringLiteral("Vertical bars, 15 x 232"), QRect(10, 8, 400, 20));
    addCaption(page, QStringLiteral("Horizontal bars, 232 x 15"), QRect(10, 336, 400, 20));
    for (int i = 0; i < BarSamples.size(); ++i) {
        const BarSample &sample = BarSamples[i];
        for (const bool vertical : {true, false}) {
            auto *bar = new CKiroScrollBar(page);
            bar->Create(vertical ? CKiroScrollBar::Vertical : CKiroScrollBar::Horizontal, page);
            if (vertical) {
                addCaption(page, sample.caption, QRect(10 + i * 80, 270, 76, 70));
                bar->setGeometry(30 + i * 80, 30, 15, 232);
            } else {
                // Three to a row: sample 7 has column 7 % 3 = 1 and row 7 / 3 = 2, which puts its
                // bar at x 350, y 476.
                addCaption(page, sample.caption, QRect(10 + (i % 3) * 340, 356 + (i / 3) * 50, 330, 20));
                bar->setGeometry(10 + (i % 3) * 340, 376 + (i / 3) * 50, 232, 15);
            }
            bar->SetRange(0, sample.maxPos, sample.page);
            bar->SetPos(sample.pos);
            bar->setProperty(BarLookProperty, int(sample.look));
            bar->show();
        }
    }
    addCaption(page, QStringLiteral("Live: a scrolling window (arrows, track, thumb, wheel)"), QRect(680, 8, 370, 20));
    auto *demo = new ScrollDemo(page);
    demo->setGeometry(680, 30, 360, 260);
    return page;
}

// Brings each look about through the bar's own mouse handling. No press is followed by a release,
// so a dragged or pressed bar is still held when the picture is taken.
void arrangeScrollBars(QWidget *page)
{
    for (CKiroScrollBar *bar : page->findChildren<CKiroScrollBar *>()) {
        const QVariant look = bar->property(BarLookProperty);
        if (!look.isValid())
            continue;
        const bool vertical = bar->orientation() == CKiroScrollBar::Vertical;
        // Maps a distance along the bar to a point near its middle line: at(100) is 7, 100 on a
        // vertical bar and 100, 7 on a horizontal one.
        const auto at = [&](int along) { return vertical ? QPoint(7, along) : QPoint(along, 7); };
        const int length = vertical ? bar->height() : bar->width();
        const QRect thumb = bar->thumbRect();
        const int thumbMiddle = vertical ? thumb.center().y() : thumb.center().x();
        switch (BarLook(look.toInt())) {
        case BarLook::AsSet:
            break;
        case BarLook::ThumbHot:
            sendMouse(bar, QEvent::MouseMove, at(thumbMiddle), Qt::NoButton, Qt::NoButton);
            break;
        case BarLook::ThumbDragged:
            sendMouse(bar, QEvent::MouseMove, at(thumbMiddle), Qt::NoButton, Qt::NoButton);
            sendMouse(bar, QEvent::MouseButtonPress, at(thumbMiddle), Qt::LeftButton, Qt::LeftButton);
            // The move reports the left button as held, which makes it a drag. The sample starts
            // at position 0, so the thumb has room to travel.
            sendMouse(bar, QEvent::MouseMove, at(thumbMiddle + 70), Qt::NoButton, Qt::LeftButton);
            break;
        case BarLook::DecHot:
            sendMouse(bar, QEvent::MouseMove, at(7), Qt::NoButton, Qt::NoButton);
            break;
        case BarLook::IncPressed:
            // Seven pixels from the far end is 225 on a bar of 232. The sample stands at 800, its
            // last position, so the held arrow has nothing left to scroll.
            sendMouse(bar, QEvent::MouseMove, at(length - 7), Qt::NoButton, Qt::NoButton);
            sendMouse(bar, QEvent::MouseButtonPress, at(length - 7), Qt::LeftButton, Qt::LeftButton);
            break;
        }
    }
}

// ---- Value box ------------------------------------------------------------

QWidget *buildValueBoxPage()
{
    QWidget *page = makePage({980, 420});
    struct Sample {
        QString note;
        int width;
        QString caption;
        QString value;
    };
    const QList<Sample> samples = {
        {QStringLiteral("new box, texts not yet set"), 200, {}, {}},
        {QStringLiteral("short caption"), 200, QStringLiteral("Engine speed"), QStringLiteral("752 rpm")},
        {QStringLiteral("long caption: breaks at the last space that fits half the width"), 200,
         QStringLiteral("Coolant temperature sensor voltage"), QStringLiteral("1.84 V")},
        {QStringLiteral("no space to break at: whole caption on the bottom line"), 200,
         QStringLiteral("InjectorBalanceCylinderFive"), QStringLiteral("-2.1")},
        {QStringLiteral("empty value"), 200, QStringLiteral("Fault code"), QString()},
        {QStringLiteral("long value runs over the caption"), 200, QStringLiteral("Boost"),
         QStringLiteral("123456789.123 kPa")},
        {QStringLiteral("300 wide: more room for the first line"), 300,
         QStringLiteral("Coolant temperature sensor voltage"), QStringLiteral("1.84 V")},
        {QStringLiteral("150 wide"), 150, QStringLiteral("Coolant temperature sensor voltage"),
         QStringLiteral("1.84 V")},
    };
    for (int i = 0; i < samples.size(); ++i) {
        const Sample &sample = samples[i];
        // Cells are 320 wide and 130 high, so even the 300 wide box fits. Sample 6 goes to column
        // 0, row 2, with its note at y 270 and its box at 314.
        const QPoint at(10 + (i % 3) * 320, 10 + (i / 3) * 130);
        addCaption(page, sample.note, QRect(at, QSize(310, 40)));
        auto *box = new CKiroShowBox(page);
        box->Create(QRect(at + QPoint(0, 44), QSize(sample.width, 50)), page, 2000 + i);
        // Only the first sample has a null caption, and its box stays as created. The empty value
        // sample has a caption, so SetValue is still called for it.
        if (!sample.caption.isNull()) {
            box->SetCaption(sample.caption);
            box->SetValue(sample.value);
        }
    }
    return page;
}

// ---- Tree menu ------------------------------------------------------------

// A menu window as the console builds it: the tree menu with one vertical and
// one horizontal scroll bar and the last item command shown below.
class MenuDemo : public QWidget {
public:
    explicit MenuDemo(QWidget *parent) : QWidget(parent)
    {
        m_menu = new CKiroMenu(this);
        m_menu->SetBranchSize(30, 180);
        m_menu->SetItemSize(45, 200);
        m_menu->SetIndent(30);
        m_menu->SetBackColor(kiro::BodyColor);
        m_menu->SetBranchColor(kiro::AccentColor);
        m_vbar.Create(CKiroScrollBar::Vertical, this);
        m_hbar.Create(CKiroScrollBar::Horizontal, this);
        m_lastCommand = new QLabel(this);
        m_lastCommand->setFont(kiro::makeFont(QStringLiteral("Arial"), 13, 0, QFont::Normal));
        // The bars get the new range against the visible area, then the position the menu was last
        // scrolled to, so that thumb and content agree.
        connect(m_menu, &CKiroMenu::contentResized, this, [this](int contentWidth, int contentHeight) {
            m_vbar.SetRange(0, contentHeight, menuArea().height());
            m_vbar.SetPos(m_lastV);
            m_vbar.repaint();
            m_hbar.SetRange(0, contentWidth, menuArea().width());
            m_hbar.SetPos(m_lastH);
            m_hbar.repaint();
        });
        connect(&m_vbar, &CKiroScrollBar::scrolled, this, [this](int pos) {
            // Scroll takes a movement, not a position: from 30 to 50 it gets 30 - 50 = -20. The
            // old position must be read before it is overwritten, or the difference would always
            // be 0.
            m_menu->Scroll(0, m_lastV - pos);
            m_lastV = pos;
        });
        connect(&m_hbar, &CKiroScrollBar::scrolled, this, [this](int pos) {
            m_menu->Scroll(m_lastH - pos, 0);
            m_lastH = pos;
        });
        connect(m_menu, &CKiroMenu::menuCommand, this,
                [this](int commandId) { m_lastCommand->setText(QStringLiteral("menu command %1").arg(commandId)); });
    }

    CKiroMenu *menu() const { return m_menu; }
    CKiroScrollBar *vbar() { return &m_vbar; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const QRect area = menuArea();
        m_menu->setGeometry(area);
        m_vbar.Reposition(0, 0, width(), height() - 20);
        m_hbar.Reposition(0, 0, width(), height() - 20);
        m_vbar.show();
        m_hbar.show();
        m_lastCommand->setGeometry(0, height() - 20, width(), 20);
    }

    void wheelEvent(QWheelEvent *event) override { m_vbar.wheel(event->angleDelta().y()); }

private:
    // The height loses 15 for the horizontal bar and 20 for the command label, so a demo of 320 x
    // 520 gives the menu 305 x 485.
    QRect menuArea() const { return kiro::rectLTRB(0, 0, width() - 15, height() - 35); }

    CKiroMenu *m_menu = nullptr;
    CKiroScrollBar m_vbar;
    CKiroScrollBar m_hbar;
    QLabel *m_lastCommand = nullptr;
    int m_lastV = 0;
    int m_lastH = 0;
};

// The unit's menu as the protocol layer would build it.
void fillSampleMenu(CKiroMenu *menu)
{
    const QIcon icon(QStringLiteral(":/gallery/icons/item.svg"));
    int command = 100;
    // The counter is raised before use, so the items get 101 to 107 in creation order; branches
    // take no number.
    const auto item = [&](const char *text, int parent) {
        return menu->AddItem(QString::fromLatin1(text), ++command, parent, icon, 32, 32);
    };
    // Parent 0 puts an entry at the top level. arrangeTreeMenus addresses entries by creation
    // order, counted from 1: Engine 1, Live data 4, Fuelling 5, Injectors 7. An entry inserted
    // here shifts those after it, and the numbers there must follow.
    const int engine = menu->AddBranch(QStringLiteral("Engine"), 0);
    item("Read faults", engine);
    item("Clear faults", engine);
    const int live = menu->AddBranch(QStringLiteral("Live data"), engine);
    item("Fuelling", live);
    item("Boost and air", live);
    const int injectors = menu->AddBranch(QStringLiteral("Injectors"), engine);
    item("Balance test", injectors);
    const int body = menu->AddBranch(QStringLiteral("Body"), 0);
    item("Immobiliser", body);
    item("Unit settings", 0);
}

// Opens an entry's branch the way its button's click does.
void openBranch(CKiroMenu *menu, int index)
{
    if (CKiroButton *branch = menu->button(index))
        branch->click();
}

QWidget *buildTreeMenuPage()
{
    QWidget *page = makePage({1000, 560});
    const QList<QString> notes = {
        QStringLiteral("all branches closed"),
        QStringLiteral("Engine and its Live data open"),
        QStringLiteral("scrolled down by six wheel steps; an item hot"),
    };
    for (int i = 0; i < notes.size(); ++i) {
        addCaption(page, notes[i], QRect(10 + i * 330, 8, 320, 20));
        auto *demo = new MenuDemo(page);
        demo->setGeometry(10 + i * 330, 30, 320, 520);
        fillSampleMenu(demo->menu());
    }
    return page;
}

void arrangeTreeMenus(QWidget *page)
{
    QList<MenuDemo *> demos;
    // MenuDemo has no Q_OBJECT, so findChildren could not tell it from the captions; a dynamic
    // cast can. The children come in creation order, so the list matches the notes.
    for (QObject *child : page->children()) {
        if (auto *demo = dynamic_cast<MenuDemo *>(child))
            demos.append(demo);
    }
    if (demos.size() < 3)
        return;
    openBranch(demos[1]->menu(), 1);
    openBranch(demos[1]->menu(), 4);
    CKiroMenu *scrolled = demos[2]->menu();
    // The branches are opened before the wheel turns, so the scrolling works on the longer
    // content.
    openBranch(scrolled, 1);
    openBranch(scrolled, 4);
    openBranch(scrolled, 7);
    for (int i = 0; i < 6; ++i)
        demos[2]->vbar()->wheel(-120);
    // The hot item is Fuelling. The point is in the button's own coordinates, so it is right
    // wherever scrolling has put the button.
    if (CKiroButton *item = scrolled->button(5))
        sendMouse(item, QEvent::MouseMove, item->rect().center(), Qt::NoButton, Qt::NoButton);
}

// ---- List and text windows ------------------------------------------------

template <typename Dialog>
Dialog *embed(Dialog *dialog, QPoint at)
{
    // Qt::Widget turns the dialog into a plain child, so the position that follows counts from the
    // page and not the screen. Changing the flags can hide a widget, so show comes last.
    dialog->setWindowFlags(Qt::Widget);
    dialog->move(at);
    dialog->show();
    return dialog;
}

QWidget *buildPopupPage()
{
    QWidget *page = makePage({880, 560});
    embed(new CKiroListWnd(page, QStringLiteral("Choose the map to load")), QPoint(10, 10));
    auto *filled = embed(new CKiroListWnd(page, QStringLiteral("Files on the unit")), QPoint(440, 10));
    for (int i = 1; i <= 14; ++i)
        filled->list()->addItem(QStringLiteral("LOG%1.FU1").arg(i, 3, 10, QChar(u'0')));
    // Rows count from 0, so among the names just added this is LOG003.FU1; the row must exist
    // before it can be selected.
    filled->list()->setCurrentRow(2);

    embed(new CKiroStringWnd(page, QStringLiteral("Name of the new file")), QPoint(10, 360));
    auto *typed = embed(new CKiroStringWnd(page, QStringLiteral("Vehicle identification")), QPoint(440, 360));
    typed->entryBox()->setText(QStringLiteral("SALLDHM7"));
    return page;
}

// The && chain works because registerGalleryPage always returns true; a false would keep the later
// pages from being registered. Only the builder functions are stored, so no widget is made before
// the QApplication exists. A nullptr leaves `arrange` empty, which main.cpp tests before calling.
const bool registered = registerGalleryPage({QStringLiteral("Scroll bar"), 50, buildScrollBarPage, arrangeScrollBars})
                        && registerGalleryPage({QStringLiteral("Value box"), 60, buildValueBoxPage, nullptr})
                        && registerGalleryPage({QStringLiteral("Tree menu"), 70, buildTreeMenuPage, arrangeTreeMenus})
                        && registerGalleryPage({QStringLiteral("List and text windows"), 80, buildPopupPage, nullptr});

} // namespace
