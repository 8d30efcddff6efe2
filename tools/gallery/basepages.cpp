// Gallery pages of the buttons, the dialog base and label, the bars and the
// message box.
#include "gallerypage.h"

#include "widgets/kirobutton.h"
#include "widgets/kirodialog.h"
#include "widgets/kirodraw.h"
#include "widgets/kiromessagebox.h"
#include "widgets/kiroprogress.h"
#include "widgets/kirostatic.h"
#include "widgets/kirosysbutton.h"
#include "widgets/kiroworkbar.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>

using namespace orbanex;

namespace {

// Looks travel as ints: the page builders store one in a widget property and driveAll casts it
// back for drive. The last two make sense only for a button with the Toggle flag, and
// buildButtonsPage leaves their cells empty for the others.
enum class Look { Normal, Hot, Pressed, HeldOutside, Toggled, ToggledHot };

// Gives the columns of the button page their order and headings. buildSystemButtonsPage also takes
// its headings from here by index, so the first four entries must stay in the order of its own
// list: normal, hot, pressed, held outside.
const QList<std::pair<Look, QString>> Looks = {
    {Look::Normal, QStringLiteral("normal")},   {Look::Hot, QStringLiteral("hot")},
    {Look::Pressed, QStringLiteral("pressed")}, {Look::HeldOutside, QStringLiteral("held outside")},
    {Look::Toggled, QStringLiteral("toggled")}, {Look::ToggledHot, QStringLiteral("toggled, hot")},
};

// The page has no parent, so whoever calls the builder takes ownership; everything placed on the
// page is its child and is deleted with it.
QWidget *makePage(const QSize &size)
{
    auto *page = new QWidget;
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, kiro::BodyColor);
    palette.setColor(QPalette::WindowText, kiro::LightBevelColor);
    page->setPalette(palette);
    // A child widget does not paint its palette's Window colour by itself, so without this the
    // body colour would be missing once the page sits inside another widget.
    page->setAutoFillBackground(true);
    page->setFixedSize(size);
    return page;
}

// The label takes its text colour from the page's palette, which it inherits as a child. Text
// wraps inside the rectangle and is cut off where it runs out of height, so a long caption needs a
// taller rectangle.
void addCaption(QWidget *page, const QString &text, const QRect &rect)
{
    auto *label = new QLabel(text, page);
    label->setFont(kiro::makeFont(QStringLiteral("Arial"), 13, 0, QFont::Normal));
    label->setGeometry(rect);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// The name is the bare file name in the compiled-in resources: "com" becomes
// ":/gallery/icons/com.svg".
QIcon icon(const char *name)
{
    return QIcon(QStringLiteral(":/gallery/icons/%1.svg").arg(QLatin1String(name)));
}

// The button argument is the one whose change caused the event, held is what is down after it: a
// left press passes LeftButton for both, its release LeftButton and NoButton, a move NoButton and
// whatever is still held. sendEvent delivers before it returns, so the event can live on the stack
// and successive calls arrive in order.
void send(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Brings a button into a look by the pointer events a user would make.
void drive(QWidget *button, Look look)
{
    const QPoint centre = button->rect().center();
    // Widget coordinates start at 0,0, so this point lies outside a button of any size.
    const QPoint outside(-20, -20);
    switch (look) {
    case Look::Normal:
        return;
    case Look::Hot:
        send(button, QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton);
        return;
    case Look::Pressed:
        send(button, QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton);
        // No release follows, here or in the held-outside case, so the button is left in the
        // middle of a press.
        send(button, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
        return;
    case Look::HeldOutside:
        send(button, QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton);
        send(button, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
        // The left button is still reported as held, which makes this a drag off the button and
        // not a plain departure of the pointer.
        send(button, QEvent::MouseMove, outside, Qt::NoButton, Qt::LeftButton);
        return;
    case Look::Toggled:
    case Look::ToggledHot: {
        send(button, QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton);
        send(button, QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
        send(button, QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
        // After the release the pointer still rests on the centre. A Leave event takes it away for
        // the plain toggled look, while the hot one skips this and keeps the pointer there.
        if (look == Look::Toggled) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(button, &leave);
        }
        return;
    }
    }
}

// Dynamic property in which a builder notes the look a button is to get. Noting it separates
// building a page from sending the events, which driveAll does later.
const char *LookProperty = "galleryLook";

// The search covers all descendants, not just direct children; the system buttons need that
// because each sits in a strip of its own. Captions and strips carry no look, so their property is
// invalid and they are passed over.
void driveAll(QWidget *page)
{
    for (QWidget *child : page->findChildren<QWidget *>()) {
        const QVariant look = child->property(LookProperty);
        if (look.isValid())
            drive(child, static_cast<Look>(look.toInt()));
    }
}

// One row of the button page. The where text is the caption at the left of the row, and setUp may
// be empty for a button that keeps what Create gave it.
struct ButtonSample {
    quint32 flags;
    QString caption;
    QSize size;
    QString where;
    std::function<void(CKiroButton *)> setUp;
};

void setUpMessageBoxButton(CKiroButton *button)
{
    button->SetBackColor(QColor(25, 25, 25));
    button->SetFrameColors(kiro::LightBevelColor, kiro::LightBevelColor, kiro::DarkBevelColor, kiro::AccentColor,
                           kiro::DarkBevelColor);
    button->SetFaceColors(kiro::AccentColor, kiro::AccentColor, kiro::AccentColor, kiro::DarkBevelColor);
}

// Each where text begins with the decimal value of flags, so the page shows which flags a row was
// made with; change the two together. A caption column is 180 px wide, which the widest sample,
// 170 px, nearly fills.
QList<ButtonSample> buttonSamples()
{
    return {
        {12,
         QStringLiteral("info"),
         {45, 50},
         QStringLiteral("12 \"info\""),
         [](CKiroButton *b) {
             // The same colour makePage gives the page, whereas the samples using HotFillColor
             // stand out from it.
             b->SetBackColor(kiro::BodyColor);
             b->SetIcons(icon("info"), 40, 40, icon("info"), 40, 40, icon("info"), 40, 40);
         }},
        {268,
         QStringLiteral("Com setting"),
         {125, 50},
         QStringLiteral("268 \"Com setting\""),
         [](CKiroButton *b) {
             b->SetBackColor(kiro::BodyColor);
             b->SetFont(QStringLiteral("MS sans serif"), 10);
             b->SetIcons(icon("com"), 40, 40, icon("com"), 40, 40, icon("com"), 40, 40);
         }},
        {300,
         QStringLiteral("Fault codes"),
         {170, 40},
         QStringLiteral("300 menu item"),
         [](CKiroButton *b) {
             b->SetBackColor(kiro::HotFillColor);
             // The middle icon is deliberately a null one of size 0; the first and third are the
             // same picture.
             b->SetIcons(icon("item"), 32, 32, QIcon(), 0, 0, icon("item"), 32, 32);
         }},
        {8204,
         QStringLiteral("Run"),
         {100, 100},
         QStringLiteral("8204 key with icon"),
         [](CKiroButton *b) {
             b->SetBackColor(kiro::HotFillColor);
             b->SetIcons(icon("key"), 80, 80, icon("key"), 80, 80, icon("key"), 80, 80);
         }},
        {4104,
         QStringLiteral("Change"),
         {45, 34},
         QStringLiteral("4104 Change"),
         [](CKiroButton *b) {
             b->SetBackColor(kiro::HotFillColor);
             // The one sample with three different pictures, so a mix-up of the icon arguments
             // would show here.
             b->SetIcons(icon("change-normal"), 32, 32, icon("change-pressed"), 32, 32, icon("change-hot"), 32, 32);
         }},
        {20, QStringLiteral("YES"), {150, 30}, QStringLiteral("20 message box"), setUpMessageBoxButton},
        {64,
         QStringLiteral("Engine"),
         {150, 30},
         QStringLiteral("64 menu branch"),
         [](CKiroButton *b) { b->SetBackColor(kiro::HotFillColor); }},
        {1024, QStringLiteral("OK"), {150, 36}, QStringLiteral("1024 OK"), nullptr},
        {9216, QStringLiteral("Start test"), {150, 36}, QStringLiteral("9216 key without icon"), nullptr},
    };
}

QWidget *buildButtonsPage()
{
    const QList<ButtonSample> samples = buttonSamples();
    const int columnWidth = 180;
    const int labelWidth = 150;
    // The height is provisional: 115 px a row is enough for the tallest sample, 100 px, plus the
    // 15 px gap. The last step cuts the page to what the rows really took.
    QWidget *page = makePage({labelWidth + columnWidth * int(Looks.size()) + 10, 40 + 115 * int(samples.size())});
    for (int c = 0; c < Looks.size(); ++c)
        addCaption(page, Looks[c].second, QRect(labelWidth + c * columnWidth, 8, columnWidth, 20));
    int top = 36;
    for (const ButtonSample &sample : samples) {
        addCaption(page, sample.where, QRect(8, top, labelWidth - 12, 40));
        // A row without the Toggle flag gets four buttons and two blank cells, which keeps every
        // look under its heading.
        const bool toggles = (sample.flags & CKiroButton::Toggle) != 0;
        for (int c = 0; c < Looks.size(); ++c) {
            const Look look = Looks[c].first;
            if (!toggles && (look == Look::Toggled || look == Look::ToggledHot))
                continue;
            auto *button = new CKiroButton(page);
            button->Create(sample.caption, sample.flags, QRect(QPoint(labelWidth + c * columnWidth, top), sample.size),
                           page, 1);
            // Neither Tab nor a click can now give a button the keyboard focus, so the cells of a
            // row differ by their look alone.
            button->setFocusPolicy(Qt::NoFocus);
            if (sample.setUp)
                sample.setUp(button);
            button->setProperty(LookProperty, int(look));
        }
        // Rows are as tall as their sample. The shortest, 30 px, still advances by 45 px and so
        // clears the 40 px caption.
        top += sample.size.height() + 15;
    }
    // With the nine samples top ends at 36 + 406 + 9 × 15 = 577, so the page becomes 587 px high.
    page->setFixedHeight(top + 10);
    return page;
}

// Shows each glyph twice, first with the default colours and then with those of a popup's band, in
// six rows of 38 px. The last row ends at 264 px, inside the fixed 300 px; another glyph would add
// two rows and need a taller page.
QWidget *buildSystemButtonsPage()
{
    const QList<std::pair<int, QString>> glyphs = {{CKiroSysButton::Close, QStringLiteral("close 512")},
                                                   {CKiroSysButton::Minimise, QStringLiteral("minimise 1")},
                                                   {CKiroSysButton::Maximise, QStringLiteral("maximise 2")}};
    const QList<Look> looks = {Look::Normal, Look::Hot, Look::Pressed, Look::HeldOutside};
    QWidget *page = makePage({700, 300});
    for (int c = 0; c < looks.size(); ++c)
        addCaption(page, Looks[c].second, QRect(260 + c * 110, 8, 100, 20));
    int top = 36;
    for (const bool bandColours : {false, true}) {
        for (const auto &[glyph, name] : glyphs) {
            addCaption(page, name + (bandColours ? QStringLiteral(", popup band") : QStringLiteral(", defaults")),
                       QRect(8, top, 240, 20));
            for (int c = 0; c < looks.size(); ++c) {
                // Each button gets a strip as its parent so that it is seen against the colour it
                // would lie on, not against the page. The strip starts 5 px above the row's
                // caption.
                auto *strip = new QWidget(page);
                strip->setGeometry(260 + c * 110, top - 5, 60, 30);
                strip->setAutoFillBackground(true);
                QPalette palette = strip->palette();
                palette.setColor(QPalette::Window, bandColours ? kiro::AccentColor : kiro::TrackColor);
                strip->setPalette(palette);
                auto *button = new CKiroSysButton(strip);
                button->Create(glyph, 5, 5, bandColours ? 15 : 20, strip, 101);
                if (bandColours) {
                    button->SetBackColor(kiro::AccentColor);
                    button->SetGlyphColors(QColor(40, 40, 40), kiro::AccentColor, kiro::DarkBevelColor,
                                           QColor(40, 40, 40));
                }
                button->setProperty(LookProperty, int(looks[c]));
            }
            top += 38;
        }
    }
    return page;
}

// A dialog base shown inside the page instead of as a window of its own.
template <typename Dialog>
Dialog *embed(Dialog *dialog, const QRect &rect)
{
    // Turns the dialog from a window into an ordinary child, so it must already have the page as
    // parent. Changing the flags of a window hides it, which is why show comes last.
    dialog->setWindowFlags(Qt::Widget);
    dialog->setGeometry(rect);
    dialog->show();
    return dialog;
}

QWidget *buildDialogPage()
{
    QWidget *page = makePage({900, 520});
    addCaption(page, QStringLiteral("CKiroDialog with system buttons"), QRect(10, 8, 300, 20));
    embed(new CKiroDialog(page, true), QRect(10, 30, 300, 140));
    addCaption(page, QStringLiteral("without system buttons"), QRect(330, 8, 300, 20));
    embed(new CKiroDialog(page, false), QRect(330, 30, 300, 140));

    // The loop below picks sizes and colours by position in this list, so inserting or moving an
    // entry means adjusting its index tests. The long entry has 250 digits, and its two line
    // breaks split them into lines of 40, 79 and 131.
    const QList<std::pair<QString, QString>> labels = {
        {QStringLiteral("plain text"), QStringLiteral("Orbanex ready...")},
        {QStringLiteral("line breaks (CR LF, LF)"), QStringLiteral("First line\r\nSecond line\nThird line")},
        {QStringLiteral("prefixes: &F, &&"), QStringLiteral("&File && Edit, Save &As")},
        {QStringLiteral("250 characters: first 198 shown"),
         QString(QStringLiteral("0123456789")).repeated(25).insert(40, QStringLiteral("\n")).insert(120, u'\n')},
        {QStringLiteral("message box colours, clipped"),
         QStringLiteral("A line much longer than the label is cut at the right edge without wrapping")},
    };
    int top = 190;
    for (int i = 0; i < labels.size(); ++i) {
        addCaption(page, labels[i].first, QRect(10, top, 230, 40));
        auto *label = new CKiroStatic(page);
        // Entries 1 and 3 hold several lines and get 60 px. Entry 3 is also wider: from 250 it
        // reaches to 890 on the 900 px page.
        const int height = i == 1 || i == 3 ? 60 : 20;
        label->Create(labels[i].second, QRect(250, top, i == 3 ? 640 : 420, height), page);
        if (i == 4)
            label->SetColors(kiro::BodyColor, kiro::LightBevelColor);
        top += height + 12;
    }
    return page;
}

// Dynamic property holding how many ticks arrangeBars is to give a work bar.
const char *TicksProperty = "galleryTicks";

QWidget *buildBarsPage()
{
    QWidget *page = makePage({700, 660});
    int top = 10;
    addCaption(page, QStringLiteral("CKiroProgress 410 wide, range 0-1000"), QRect(10, top, 500, 20));
    top += 26;
    // Both ends of the range and their direct neighbours, where rounding to pixels matters most,
    // with two values between.
    for (const int pos : {0, 1, 250, 500, 999, 1000}) {
        addCaption(page, QStringLiteral("pos %1").arg(pos), QRect(10, top + 5, 100, 20));
        auto *bar = new CKiroProgress(page);
        bar->Create(QRect(120, top, 410, 30), page);
        bar->SetRange(0, 1000);
        bar->show();
        // Only noted here; arrangeBars passes it to SetPos, after the range has been set.
        bar->setProperty("galleryPos", pos);
        top += 38;
    }
    top += 10;
    addCaption(page, QStringLiteral("CKiroWorkBar 410 wide, after n ticks (10 px each; animates afterwards)"),
               QRect(10, top, 650, 20));
    top += 26;
    // At the 10 px a tick named in the caption, 41 ticks make up the 410 px width, so 43 to 45 go
    // past it.
    for (const int ticks : {0, 1, 2, 3, 5, 20, 43, 44, 45}) {
        addCaption(page, QStringLiteral("%1 ticks").arg(ticks), QRect(10, top + 3, 100, 20));
        auto *bar = new CKiroWorkBar(page);
        bar->Create(QRect(120, top, 410, 22), page);
        bar->show();
        bar->setProperty(TicksProperty, ticks);
        top += 30;
    }
    return page;
}

void arrangeBars(QWidget *page)
{
    for (CKiroProgress *bar : page->findChildren<CKiroProgress *>())
        bar->SetPos(bar->property("galleryPos").toInt());
    // Calling tick directly gives each bar exactly its noted count, with no timer involved.
    for (CKiroWorkBar *bar : page->findChildren<CKiroWorkBar *>()) {
        const int ticks = bar->property(TicksProperty).toInt();
        for (int i = 0; i < ticks; ++i)
            bar->tick();
    }
}

void startWorkBars(QWidget *page)
{
    for (CKiroWorkBar *bar : page->findChildren<CKiroWorkBar *>())
        bar->Start();
}

QWidget *buildMessageBoxPage()
{
    QWidget *page = makePage({940, 540});
    const QList<std::pair<CKiroMessageBox::Kind, QString>> boxes = {
        {CKiroMessageBox::Question, QStringLiteral("Clear the fault memory?\r\nThe engine must be off.")},
        {CKiroMessageBox::Notice, QStringLiteral("Fault memory cleared.")},
        {CKiroMessageBox::PlainMessage, QStringLiteral("Line one\r\nLine two\r\nLine three\r\nLine four is not shown")},
        {CKiroMessageBox::BusyMessage, QStringLiteral("Reading the ECU, please wait...")},
        {CKiroMessageBox::ProgressMessage,
         QStringLiteral("Sending file to the PC\r\nA line that is much too long for the label of the box is cut at its "
                        "right edge, nothing wraps")},
        {CKiroMessageBox::SourceChoice, QStringLiteral("Where is the map file?")},
    };
    for (int i = 0; i < boxes.size(); ++i) {
        // Two columns filled row by row: box 3 lands at x = 10 + 1 × 465 = 475 and y = 10 + 1 ×
        // 175 = 185.
        const QPoint at(10 + (i % 2) * 465, 10 + (i / 2) * 175);
        auto *box = new CKiroMessageBox(page);
        box->Create(boxes[i].second, boxes[i].first, page);
        embed(box, QRect(at, QSize(CKiroMessageBox::Width, CKiroMessageBox::Height)));
    }
    return page;
}

// Puts the boxes into a state worth looking at: progress at 400 of 1000, work bars 12 ticks along
// and then running, and one button hot.
void arrangeMessageBoxes(QWidget *page)
{
    for (CKiroMessageBox *box : page->findChildren<CKiroMessageBox *>()) {
        if (box->GetKind() == CKiroMessageBox::ProgressMessage) {
            box->SetProgressRange(0, 1000);
            box->SetProgressPos(400);
        }
        // The box returns null when it has no work bar, so no list of kinds is needed here.
        if (CKiroWorkBar *bar = box->workBar()) {
            for (int i = 0; i < 12; ++i)
                bar->tick();
            box->StartWorkBar();
        }
    }
    // The first box found is the first one built, the question. Only a pointer move is sent, so
    // nothing is clicked. On a page without boxes value(0) gives null and nothing happens.
    if (CKiroMessageBox *box = page->findChildren<CKiroMessageBox *>().value(0))
        drive(box->leftButton(), Look::Hot);
}

// Initialising this constant registers the pages at program start, without a call from elsewhere.
// The chain stops at the first registration that returns false, and the pages after it are then
// not registered. A page with nothing to arrange passes nullptr.
const bool registered =
    registerGalleryPage({QStringLiteral("Buttons"), 10, buildButtonsPage, driveAll})
    && registerGalleryPage({QStringLiteral("System buttons"), 20, buildSystemButtonsPage, driveAll})
    && registerGalleryPage({QStringLiteral("Dialog and label"), 30, buildDialogPage, nullptr})
    && registerGalleryPage({QStringLiteral("Bars"), 40, buildBarsPage,
                            [](QWidget *page) {
                                // The counted ticks come first and the bars are started
                                // afterwards, so each sets off from the position its caption
                                // names.
                                arrangeBars(page);
                                startWorkBars(page);
                            }})
    && registerGalleryPage({QStringLiteral("Message box"), 90, buildMessageBoxPage, arrangeMessageBoxes});

} // namespace
