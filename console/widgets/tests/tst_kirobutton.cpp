// CKiroButton and CKiroSysButton: what a release, by pointer or key, tells the parent and in which order, toggling,
// the drawn looks and the focus outline.
#include "testing/MouseDrive.h"
#include "widgets/kirobutton.h"
#include "widgets/kirosysbutton.h"

#include <QPainter>
#include <QTest>
#include <QtMath>

using namespace orbanex;

namespace {

// One value for each signal that Recorder listens to, so that a single list can hold them in the
// order they came.
enum class Note { Command, Key, ChoiceNext };

// value holds the command id, the key code or, for ChoiceNext, 0. buttonStateThen is read while
// the signal is being delivered, so a test can tell whether the button had already changed its
// look by then.
struct Message {
    Note note;
    quint32 value;
    int buttonStateThen;

    // QCOMPARE on whole lists of messages needs this comparison.
    friend bool operator==(const Message &, const Message &) = default;
};

// Being a constant, it may stand unconverted in the braces of a Message although value is
// unsigned; the id in watch is a variable and needs the cast.
constexpr int Command = 77;
constexpr quint32 KeyCode = 0x123456;

// A parent that records what the buttons it watches report, in order, with the
// button's state at that moment, and the keys its children leave to it.
class Recorder : public QWidget {
public:
    QList<Message> received;
    // Filled by keyPressEvent, which Qt calls for a key press that the focused child has ignored.
    // An empty list means the button kept the key for itself.
    QList<int> keysLeft;

    // A watched button of the given style with the key code KeyCode, in this shown window.
    CKiroButton *showButton(const QString &caption, quint32 flags)
    {
        resize(300, 200);
        // Created without a parent and handed to this window by Create, so the button goes away
        // with the Recorder and the tests do not delete it.
        auto *button = new CKiroButton;
        button->Create(caption, flags, QRect(50, 50, 100, 40), this, Command);
        watch(button);
        button->SetKeyCode(KeyCode);
        show();
        return button;
    }

    // Connects command for both kinds of button, but keyPressed and choiceNext only for a
    // CKiroButton, which is the class that declares them. The slots run directly inside the emit,
    // so the list order is the order of the signals and state() is the state at that very moment.
    void watch(CKiroButtonBase *button)
    {
        connect(button, &CKiroButtonBase::command, this, [this, button](int id) {
            received.append({Note::Command, quint32(id), button->state()});
        });
        if (auto *general = qobject_cast<CKiroButton *>(button)) {
            connect(general, &CKiroButton::keyPressed, this, [this, general](quint32 code) {
                received.append({Note::Key, code, general->state()});
            });
            connect(general, &CKiroButton::choiceNext, this, [this, general] {
                received.append({Note::ChoiceNext, 0, general->state()});
            });
        }
    }

protected:
    void keyPressEvent(QKeyEvent *event) override { keysLeft.append(event->key()); }
};

using testsupport::sendMouse;

// Moves the pointer onto the centre with no button held, which brings the hot look. Tests that
// expect Hot in a message or a hot picture must call it first.
void hover(QWidget *button)
{
    sendMouse(button, QEvent::MouseMove, button->rect().center(), Qt::NoButton, Qt::NoButton);
}

void press(QWidget *button)
{
    sendMouse(button, QEvent::MouseButtonPress, button->rect().center(), Qt::LeftButton, Qt::LeftButton);
}

// The point is in the button's own coordinates, so negative values lie outside it. The last
// argument is empty because Qt reports the buttons still held after the release.
void releaseAt(QWidget *button, QPoint at)
{
    sendMouse(button, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// One flat colour for each icon lets a single pixel tell which of the three places was drawn, and
// where.
QIcon solidIcon(const QColor &color, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(color);
    return QIcon(pixmap);
}

const QColor Orange(255, 128, 64);

} // namespace

// Lets a list of messages be a column of test data and be read back with QFETCH.
Q_DECLARE_METATYPE(QList<Message>)

class TestKiroButton : public QObject {
    Q_OBJECT

private slots:
    void releaseNotifiesBeforeTheClick_data();
    void releaseNotifiesBeforeTheClick();
    void otherButtonsAndProgramClicksSendNoNotification();
    void keysPressLikeTheLeftButton_data();
    void keysPressLikeTheLeftButton();
    void focusOutlineShowsWhereTheKeysAct_data();
    void focusOutlineShowsWhereTheKeysAct();
    void toggleFlipsOnEveryPress_data();
    void toggleFlipsOnEveryPress();
    void messageBoxButtonShowsItsFaceOnlyWhenHot();
    void iconIsCentredInItsBox_data();
    void iconIsCentredInItsBox();
    void emptyIconsClearPlacesOneAndTwoOnly();
    void facesStepTheirColours_data();
    void facesStepTheirColours();
    void sysButtonGlyphsByState_data();
    void sysButtonGlyphsByState();
    void sysButtonClickReachesParent();
    void ampersandInACaptionIsNoShortcut();
    void sysButtonGlyphsStayWholeAtEveryScale_data();
    void sysButtonGlyphsStayWholeAtEveryScale();
};

void TestKiroButton::releaseNotifiesBeforeTheClick_data()
{
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<bool>("releasedOver");
    QTest::addColumn<QList<Message>>("expected");

    // The pointer is still on the button at the release, so the expected state is Hot. The key and
    // choice messages carry Hot in the rows released off the button as well.
    const Message click{Note::Command, Command, CKiroButtonBase::Hot};
    const Message key{Note::Key, KeyCode, CKiroButtonBase::Hot};
    const Message choice{Note::ChoiceNext, 0, CKiroButtonBase::Hot};

    QTest::newRow("OK button 1024") << quint32(1024) << true << QList<Message>{click};
    QTest::newRow("OK button 1024 released off") << quint32(1024) << false << QList<Message>{};
    // 9216 is 8192 + 1024 and 8204 is 8192 + 8 + 4: bit 8192 brings the key message, bit 4096 the
    // choice message. These go out even when the pointer has left the button, while the click
    // needs the release to be over it.
    QTest::newRow("key 9216") << quint32(9216) << true << QList<Message>{key, click};
    QTest::newRow("key 9216 released off") << quint32(9216) << false << QList<Message>{key};
    QTest::newRow("key with icon 8204") << quint32(8204) << true << QList<Message>{key, click};
    QTest::newRow("key with icon 8204 released off") << quint32(8204) << false << QList<Message>{key};
    QTest::newRow("Change 4104") << quint32(4104) << true << QList<Message>{choice, click};
    QTest::newRow("Change 4104 released off") << quint32(4104) << false << QList<Message>{choice};
    // With both bits set only choiceNext goes out ahead of the click; the key code is not sent as
    // well.
    QTest::newRow("both bits: choice wins") << quint32(4096 | 8192) << true << QList<Message>{choice, click};
    QTest::newRow("toggle key 64+8192") << quint32(64 | 8192) << true << QList<Message>{key, click};
}

void TestKiroButton::releaseNotifiesBeforeTheClick()
{
    QFETCH(quint32, flags);
    QFETCH(bool, releasedOver);
    QFETCH(QList<Message>, expected);

    Recorder parent;
    CKiroButton *button = parent.showButton(QStringLiteral("Key"), flags);

    hover(button);
    press(button);
    // The press alone reports nothing; both kinds of message wait for the release.
    QVERIFY(parent.received.isEmpty());
    const QPoint off(-30, -30);
    // Drags off with the left button still held before letting go, as a user would. The point is
    // 30 pixels up and left of the button's corner.
    if (!releasedOver)
        sendMouse(button, QEvent::MouseMove, off, Qt::NoButton, Qt::LeftButton);
    releaseAt(button, releasedOver ? button->rect().center() : off);
    QCOMPARE(parent.received, expected);
}

void TestKiroButton::otherButtonsAndProgramClicksSendNoNotification()
{
    Recorder parent;
    CKiroButton *button = parent.showButton(QStringLiteral("Key"), 9216);

    const QPoint centre = button->rect().center();
    // A full press and release of the right button, on a style that would report both a key and a
    // click for the left one.
    sendMouse(button, QEvent::MouseButtonPress, centre, Qt::RightButton, Qt::RightButton);
    sendMouse(button, QEvent::MouseButtonRelease, centre, Qt::RightButton, Qt::NoButton);
    QVERIFY(parent.received.isEmpty());

    // A click made by the program is a click only: the key code goes out on the user's presses.
    button->click();
    // The pointer was never moved onto the button, so the state is Normal here and not Hot.
    QCOMPARE(parent.received, (QList<Message>{{Note::Command, Command, CKiroButtonBase::Normal}}));
}

void TestKiroButton::keysPressLikeTheLeftButton_data()
{
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QList<Message>>("expected");
    QTest::addColumn<QList<int>>("keysLeft");

    // The pointer is elsewhere, so the button is back in its normal state when it reports.
    const Message click{Note::Command, Command, CKiroButtonBase::Normal};
    const Message key{Note::Key, KeyCode, CKiroButtonBase::Normal};
    const Message choice{Note::ChoiceNext, 0, CKiroButtonBase::Normal};
    const int none = Qt::NoModifier;

    QTest::newRow("Space on key 9216") << quint32(9216) << int(Qt::Key_Space) << none << "release"
                                       << QList<Message>{key, click} << QList<int>{};
    QTest::newRow("Return on key with icon 8204")
        << quint32(8204) << int(Qt::Key_Return) << none << "release" << QList<Message>{key, click} << QList<int>{};
    QTest::newRow("keypad Enter on key 9216") << quint32(9216) << int(Qt::Key_Enter) << int(Qt::KeypadModifier)
                                              << "release" << QList<Message>{key, click} << QList<int>{};
    QTest::newRow("Return on Change 4104")
        << quint32(4104) << int(Qt::Key_Return) << none << "release" << QList<Message>{choice, click} << QList<int>{};
    // 300 has neither bit 4096 nor bit 8192, so the click is the only message.
    QTest::newRow("Space on menu item 300")
        << quint32(300) << int(Qt::Key_Space) << none << "release" << QList<Message>{click} << QList<int>{};
    QTest::newRow("Return on menu item 300")
        << quint32(300) << int(Qt::Key_Return) << none << "release" << QList<Message>{click} << QList<int>{};
    QTest::newRow("held Return repeats nothing")
        << quint32(9216) << int(Qt::Key_Return) << none << "repeat" << QList<Message>{key, click} << QList<int>{};
    QTest::newRow("focus lost before the release")
        << quint32(9216) << int(Qt::Key_Space) << none << "focus out" << QList<Message>{} << QList<int>{};
    QTest::newRow("Escape before the release")
        << quint32(9216) << int(Qt::Key_Return) << none << "escape" << QList<Message>{} << QList<int>{};
    // QTest::keyPress sends the Control key itself before Return when the modifier is given, so
    // the window receives two keys.
    QTest::newRow("Ctrl+Return goes to the window")
        << quint32(9216) << int(Qt::Key_Return) << int(Qt::ControlModifier) << "release" << QList<Message>{}
        << QList<int>{Qt::Key_Control, Qt::Key_Return};
    QTest::newRow("other keys go to the window")
        << quint32(9216) << int(Qt::Key_A) << none << "release" << QList<Message>{} << QList<int>{Qt::Key_A};
}

void TestKiroButton::keysPressLikeTheLeftButton()
{
    QFETCH(quint32, flags);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, ending);
    QFETCH(QList<Message>, expected);
    QFETCH(QList<int>, keysLeft);

    Recorder parent;
    CKiroButton *button = parent.showButton(QStringLiteral("Key"), flags);

    // The data columns are plain integers, so key and modifiers are turned back into Qt's types
    // here.
    const auto keyCode = Qt::Key(key);
    const auto held = Qt::KeyboardModifiers(modifiers);
    QTest::keyPress(button, keyCode, held);
    QVERIFY(parent.received.isEmpty());
    // In the rows where the key went on to the window, the button has not been pressed and there
    // is no pushed look to check.
    if (parent.keysLeft.isEmpty()) {
        // Held down: the pushed look, as under the pointer.
        QCOMPARE(button->state(), int(CKiroButtonBase::Pressed));
        QVERIFY(button->isDown());
    }
    if (ending == QLatin1String("repeat")) {
        // The last argument marks the event as an auto-repeat, which is what a held key produces.
        // It must neither report nor count as a second press, so the one release that follows
        // gives one set of messages.
        QKeyEvent repeat(QEvent::KeyPress, key, held, QString(), true);
        QCoreApplication::sendEvent(button, &repeat);
        QVERIFY(parent.received.isEmpty());
    } else if (ending == QLatin1String("focus out")) {
        // Sent straight to the button between press and release. It must cancel the press, so that
        // the release below reports nothing; Escape has to do the same.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(button, &out);
    } else if (ending == QLatin1String("escape")) {
        QTest::keyClick(button, Qt::Key_Escape);
    }
    QTest::keyRelease(button, keyCode, held);
    QCOMPARE(parent.received, expected);
    // Only presses are recorded by the parent. In the Escape row the list is expected to be empty,
    // so the button must keep that key as well.
    QCOMPARE(parent.keysLeft, keysLeft);
    QCOMPARE(button->state(), int(CKiroButtonBase::Normal));
    QVERIFY(!button->isDown());
}

void TestKiroButton::focusOutlineShowsWhereTheKeysAct_data()
{
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<QString>("focusedBy");
    QTest::addColumn<bool>("outlined");

    // A plain button's outline is two pixels wide, an icon button's one.
    for (const quint32 flags : {9216u, 8204u, 4104u, 1024u}) {
        QTest::addRow("%u, Tab", flags) << flags << "Tab" << true;
        QTest::addRow("%u, Shift+Tab", flags) << flags << "Backtab" << true;
        QTest::addRow("%u, click", flags) << flags << "click" << false;
    }
    // The click leaves the button without an outline; using a key on it afterwards brings the
    // outline up.
    QTest::newRow("Space after a click") << 9216u << "click, Space" << true;
    // Coming back to the window restores what was there before: no outline after a click, the
    // outline after Tab.
    QTest::newRow("back to the front after a click") << 9216u << "click, window" << false;
    QTest::newRow("back to the front after Tab") << 9216u << "Tab, window" << true;
}

void TestKiroButton::focusOutlineShowsWhereTheKeysAct()
{
    QFETCH(quint32, flags);
    QFETCH(QString, focusedBy);
    QFETCH(bool, outlined);

    const QColor focusColour(255, 255, 128);
    QWidget parent;
    parent.resize(300, 200);
    auto *button = new CKiroButton;
    button->Create(QStringLiteral("Key"), flags, QRect(50, 50, 100, 40), &parent, Command);
    // All three places get the same green icon, so the icon looks alike in each state and cannot
    // be mistaken for the outline's colour.
    button->SetIcons(solidIcon(Qt::green, {20, 20}), 20, 20, solidIcon(Qt::green, {20, 20}), 20, 20,
                     solidIcon(Qt::green, {20, 20}), 20, 20);
    // Holds the focus first, so the button's focus comes by the way under test.
    auto *bystander = new CKiroButton;
    bystander->Create(QStringLiteral("Other"), flags, QRect(50, 100, 100, 40), &parent, Command);
    parent.show();
    parent.activateWindow();
    // A widget has the keyboard focus only while its window is active, so setFocus and hasFocus
    // below depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&parent));
    bystander->setFocus(Qt::OtherFocusReason);
    QVERIFY(bystander->hasFocus());
    // Taken while the other button holds the focus, as the picture to expect whenever no outline
    // is due.
    const QImage unfocused = button->grab().toImage();

    // "Tab" and "Tab, window" both begin with Tab, while "Backtab" does not. Whatever is left,
    // with or without a suffix, begins with a click.
    if (focusedBy.startsWith(QLatin1String("Tab")))
        button->setFocus(Qt::TabFocusReason);
    else if (focusedBy == QLatin1String("Backtab"))
        button->setFocus(Qt::BacktabFocusReason);
    else
        button->setFocus(Qt::MouseFocusReason);
    if (focusedBy.endsWith(QLatin1String(", Space")))
        QTest::keyClick(button, Qt::Key_Space);
    if (focusedBy.endsWith(QLatin1String(", window"))) {
        // Imitates the window going to the back and returning. Only the events are sent and the
        // focus itself does not move, so hasFocus stays true below.
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(button, &out);
        QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(button, &in);
    }
    QVERIFY(button->hasFocus());
    QCOMPARE(button->showsFocus(), outlined);

    const QImage image = button->grab().toImage();
    const int middle = image.height() / 2;
    if (outlined) {
        // Column 0 belongs to the outline whether it is one or two pixels wide, so the same check
        // serves plain and icon buttons.
        QCOMPARE(image.pixelColor(0, middle), focusColour);
        QCOMPARE(image.pixelColor(image.width() - 1, 2), focusColour);
    } else {
        QCOMPARE(image, unfocused);
    }
}

void TestKiroButton::toggleFlipsOnEveryPress_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("toggled");
    QTest::addColumn<int>("keyPresses");

    QTest::newRow("one click") << QStringList{"press", "release"} << true << 1;
    QTest::newRow("two clicks") << QStringList{"press", "release", "press", "release"} << false << 2;
    // Qt delivers the second press of a double click as a MouseButtonDblClick event. If the button
    // ignored it, it would stay toggled after two clicks.
    QTest::newRow("double click: its second click is a press")
        << QStringList{"press", "release", "double", "release"} << false << 2;
    // The toggle flips at the press, while the key message waits for the release: already toggled,
    // with nothing sent yet.
    QTest::newRow("held, not yet released") << QStringList{"press"} << true << 0;
    // Leaving the button before the release does not undo the flip, and the key message still goes
    // out.
    QTest::newRow("pressed and released off") << QStringList{"press", "release off"} << true << 1;
}

void TestKiroButton::toggleFlipsOnEveryPress()
{
    QFETCH(QStringList, events);
    QFETCH(bool, toggled);
    QFETCH(int, keyPresses);

    Recorder parent;
    CKiroButton *button = parent.showButton(QStringLiteral("Toggle"), CKiroButton::Toggle | CKiroButton::SendKeyPress);

    const QPoint centre = button->rect().center();
    for (const QString &event : events) {
        if (event == QLatin1String("press"))
            press(button);
        else if (event == QLatin1String("double"))
            sendMouse(button, QEvent::MouseButtonDblClick, centre, Qt::LeftButton, Qt::LeftButton);
        else if (event == QLatin1String("release"))
            releaseAt(button, centre);
        else
            releaseAt(button, QPoint(-5, -5));
    }
    QCOMPARE(button->toggled(), toggled);
    // Counts key messages only, because the clicks also recorded depend on where the release was.
    const auto keys = std::count_if(parent.received.cbegin(), parent.received.cend(),
                                    [](const Message &m) { return m.note == Note::Key; });
    QCOMPARE(int(keys), keyPresses);
}

void TestKiroButton::messageBoxButtonShowsItsFaceOnlyWhenHot()
{
    QWidget parent;
    parent.resize(300, 100);
    auto *button = new CKiroButton;
    button->Create(QString(), CKiroButton::Frame | CKiroButton::HideInNormal, QRect(10, 10, 190, 30), &parent, 1);
    button->SetBackColor(QColor(25, 25, 25));
    button->SetFrameColors(QColor(200, 200, 200), QColor(200, 200, 200), QColor(100, 100, 100), QColor(100, 100, 100),
                           QColor(100, 100, 100));
    // Without this the focus outline could appear and change the edge pixels compared below.
    button->setFocusPolicy(Qt::NoFocus);
    parent.show();

    QImage normal = button->grab().toImage();
    // (95, 15) is the middle of the 190 by 30 button. With no face drawn, the back colour shows
    // there and only the two-pixel frame is visible.
    QCOMPARE(normal.pixelColor(95, 15), QColor(25, 25, 25));
    QCOMPARE(normal.pixelColor(0, 15), QColor(100, 100, 100));
    QCOMPARE(normal.pixelColor(1, 15), QColor(100, 100, 100));

    hover(button);
    QImage hot = button->grab().toImage();
    QCOMPARE(hot.pixelColor(0, 15), QColor(200, 200, 200));
    QCOMPARE(hot.pixelColor(95, 15), Orange); // raised face, inset by the outline
    // The same shade lies at y 5 on a face that fills its button; here the two-pixel outline moves
    // it down to 7.
    QCOMPARE(hot.pixelColor(95, 7), QColor(255, 134, 73));

    // Takes the pointer away, after which the whole picture must equal the first one, with nothing
    // of the hot face left behind.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    QCOMPARE(button->grab().toImage(), normal);
}

void TestKiroButton::iconIsCentredInItsBox_data()
{
    QTest::addColumn<QString>("look");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("left");

    // A 40-pixel icon in a 50-pixel box leaves (50 - 40) / 2 = 5 on the left. Centring it in the
    // button's own 45 pixels would give 2. The pushed look adds 2, which makes 7.
    QTest::newRow("normal: place 1") << "normal" << QColor(Qt::green) << 5;
    QTest::newRow("hot: place 3") << "hot" << QColor(Qt::blue) << 5;
    QTest::newRow("pushed: place 2, shifted by 2") << "pushed" << QColor(Qt::magenta) << 7;
}

void TestKiroButton::iconIsCentredInItsBox()
{
    QFETCH(QString, look);
    QFETCH(QColor, color);
    QFETCH(int, left);

    QWidget parent;
    parent.resize(100, 100);
    auto *button = new CKiroButton;
    // "info": flags 12, 45 pixels wide, a 40-pixel icon in a 50-pixel box.
    button->Create(QStringLiteral("info"), 12, QRect(0, 0, 45, 50), &parent, 105);
    button->setFocusPolicy(Qt::NoFocus);
    button->SetIcons(solidIcon(Qt::green, {40, 40}), 40, 40, solidIcon(Qt::magenta, {40, 40}), 40, 40,
                     solidIcon(Qt::blue, {40, 40}), 40, 40);
    parent.show();
    // The pushed look is reached through the hot one, so both looks need the pointer on the button
    // first.
    if (look != QLatin1String("normal"))
        hover(button);
    if (look == QLatin1String("pushed"))
        press(button);

    const QImage image = button->grab().toImage();
    // Stays -1 when the colour is nowhere in the row, so a missing icon fails the comparison
    // instead of passing for column 0.
    int first = -1;
    for (int x = 0; x < image.width() && first < 0; ++x) {
        if (image.pixelColor(x, 25) == color)
            first = x;
    }
    QCOMPARE(first, left);
    QCOMPARE(image.pixelColor(44, 25), color); // the icon runs past the button's right edge
}

void TestKiroButton::emptyIconsClearPlacesOneAndTwoOnly()
{
    QWidget parent;
    parent.resize(100, 100);
    auto *button = new CKiroButton;
    button->Create(QString(), 8, QRect(0, 0, 50, 50), &parent, 1);
    button->setFocusPolicy(Qt::NoFocus);
    button->SetIcons(solidIcon(Qt::green, {40, 40}), 40, 40, solidIcon(Qt::green, {40, 40}), 40, 40,
                     solidIcon(Qt::blue, {40, 40}), 40, 40);
    // Null icons given with their old sizes. Afterwards the normal look draws no icon and shows
    // black, while the hot look keeps the blue one from the first call.
    button->SetIcons(QIcon(), 40, 40, QIcon(), 40, 40, QIcon(), 40, 40);
    parent.show();

    QCOMPARE(button->grab().toImage().pixelColor(25, 25), QColor(Qt::black));
    hover(button);
    QCOMPARE(button->grab().toImage().pixelColor(25, 25), QColor(Qt::blue));
}

void TestKiroButton::facesStepTheirColours_data()
{
    QTest::addColumn<bool>("pushed");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("expected");

    // Raised face in RGB(255,128,64) on (0, 0, 100, 40).
    QTest::newRow("raised fill") << false << QPoint(50, 20) << Orange;
    // Lines are counted from the flat middle outwards. The top edge runs from y 5 to y 0, six
    // lines, and the bottom from y 35 to y 39, five lines. The left edge has six and the right
    // five.
    QTest::newRow("raised top, first line") << false << QPoint(50, 5) << QColor(255, 134, 73);
    QTest::newRow("raised top, sixth line") << false << QPoint(50, 0) << QColor(255, 160, 112);
    QTest::newRow("raised bottom, first line") << false << QPoint(50, 35) << QColor(229, 115, 57);
    QTest::newRow("raised bottom, fifth line") << false << QPoint(50, 39) << QColor(149, 73, 36);
    QTest::newRow("raised left, sixth line") << false << QPoint(0, 20) << QColor(134, 65, 32);
    QTest::newRow("raised right, fifth line") << false << QPoint(99, 20) << QColor(255, 155, 105);
    // Sunken: from the colour darkened by 15 %.
    QTest::newRow("sunken fill") << true << QPoint(50, 20) << QColor(216, 108, 54);
    QTest::newRow("sunken top, first line") << true << QPoint(50, 5) << QColor(194, 97, 48);
    QTest::newRow("sunken top, sixth line") << true << QPoint(50, 0) << QColor(113, 56, 27);
}

void TestKiroButton::facesStepTheirColours()
{
    QFETCH(bool, pushed);
    QFETCH(QPoint, pixel);
    QFETCH(QColor, expected);

    QWidget parent;
    parent.resize(200, 100);
    auto *button = new CKiroButton;
    // The empty caption keeps text off the middle of the face, where the fill colour is read.
    button->Create(QString(), CKiroButton::NormalFace, QRect(0, 0, 100, 40), &parent, 1);
    parent.show();
    if (pushed) {
        hover(button);
        press(button);
    }
    QCOMPARE(button->grab().toImage().pixelColor(pixel), expected);
}

void TestKiroButton::sysButtonGlyphsByState_data()
{
    QTest::addColumn<int>("glyph");
    QTest::addColumn<QString>("look");
    QTest::addColumn<QPoint>("glyphPixel");
    QTest::addColumn<QColor>("glyphColor");
    QTest::addColumn<QColor>("cornerColor");

    const QColor band(255, 128, 64);
    const QColor dark(40, 40, 40);
    const QColor grey(100, 100, 100);
    // Popup band colours on a 15-pixel button.
    QTest::newRow("close, normal") << 512 << "normal" << QPoint(2, 2) << grey << band;
    QTest::newRow("close, hot") << 512 << "hot" << QPoint(2, 2) << dark << dark;
    QTest::newRow("close, pushed: glyph in band colour") << 512 << "pushed" << QPoint(2, 2) << band << dark;
    // Dragging off with the button held gives the same colours as the hot look: the glyph goes
    // back from the band colour to dark.
    QTest::newRow("close, held outside") << 512 << "outside" << QPoint(2, 2) << dark << dark;
    // The stroke that begins at (2, 2) stops short of (12, 12), so that pixel still shows the
    // band.
    QTest::newRow("close, end point not drawn") << 512 << "normal" << QPoint(12, 12) << band << band;
    QTest::newRow("minimise, normal") << 1 << "normal" << QPoint(2, 10) << grey << band;
    QTest::newRow("minimise, second line") << 1 << "normal" << QPoint(12, 11) << grey << band;
    QTest::newRow("maximise, single pixel") << 2 << "hot" << QPoint(5, 4) << dark << dark;
}

void TestKiroButton::sysButtonGlyphsByState()
{
    QFETCH(int, glyph);
    QFETCH(QString, look);
    QFETCH(QPoint, glyphPixel);
    QFETCH(QColor, glyphColor);
    QFETCH(QColor, cornerColor);

    QWidget parent;
    parent.resize(100, 100);
    auto *button = new CKiroSysButton;
    button->Create(glyph, 10, 10, 15, &parent, 101);
    button->SetBackColor(QColor(255, 128, 64));
    // Grey is only the third argument, and the normal rows expect it for the glyph; the pushed row
    // expects the second, which equals the back colour.
    button->SetGlyphColors(QColor(40, 40, 40), QColor(255, 128, 64), QColor(100, 100, 100), QColor(40, 40, 40));
    parent.show();
    if (look != QLatin1String("normal"))
        hover(button);
    if (look == QLatin1String("pushed") || look == QLatin1String("outside"))
        press(button);
    // The move comes after the press and carries the held left button, so it is a drag off the
    // button and not a plain departure of the pointer.
    if (look == QLatin1String("outside"))
        sendMouse(button, QEvent::MouseMove, QPoint(-10, -10), Qt::NoButton, Qt::LeftButton);

    const QImage image = button->grab().toImage();
    QCOMPARE(image.pixelColor(glyphPixel), glyphColor);
    QCOMPARE(image.pixelColor(0, 0), cornerColor);
}

void TestKiroButton::sysButtonClickReachesParent()
{
    Recorder parent;
    parent.resize(100, 100);
    auto *button = new CKiroSysButton;
    button->Create(CKiroSysButton::Close, 10, 10, 15, &parent, 101);
    parent.watch(button);
    parent.show();
    hover(button);
    press(button);
    releaseAt(button, button->rect().center());
    // A system button has only the command signal to report, so a complete click leaves exactly
    // one message, with its own id.
    QCOMPARE(parent.received, (QList<Message>{{Note::Command, 101, CKiroButtonBase::Hot}}));
}

// The unit's "&" is part of the caption: it is drawn, and Alt with the letter after it clicks nothing.
void TestKiroButton::ampersandInACaptionIsNoShortcut()
{
    Recorder parent;
    parent.resize(200, 100);
    auto *button = new CKiroButton;
    button->Create(QStringLiteral("&Fuel"), CKiroButton::SendKeyPress | CKiroButton::NormalFace, QRect(10, 10, 120, 40),
                   &parent, Command);
    auto *plain = new CKiroButton;
    plain->Create(QStringLiteral("Fuel"), CKiroButton::SendKeyPress | CKiroButton::NormalFace, QRect(10, 60, 120, 40),
                  &parent, Command);
    for (CKiroButton *drawn : {button, plain})
        drawn->setFocusPolicy(Qt::NoFocus); // no focus outline on either picture
    parent.watch(button);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // Qt's buttons take a shortcut from an "&" in their text, here Alt+F, unless it is prevented.
    // The key click below checks the same thing from the user's side.
    QVERIFY(button->shortcut().isEmpty());
    QTest::keyClick(&parent, Qt::Key_F, Qt::AltModifier);
    QVERIFY(parent.received.isEmpty());
    // The "&" is drawn, which moves the whole caption: far more pixels differ from the
    // caption without it than an underline under one letter would change.
    const QImage withAmpersand = button->grab().toImage();
    const QImage without = plain->grab().toImage();
    // The loop reads both pictures at the same coordinates, so they must be equal in size.
    QCOMPARE(withAmpersand.size(), without.size());
    int differing = 0;
    for (int y = 0; y < without.height(); ++y) {
        // Each comparison adds 0 or 1, so the sum is the number of differing pixels.
        for (int x = 0; x < without.width(); ++x)
            differing += withAmpersand.pixel(x, y) != without.pixel(x, y);
    }
    QVERIFY2(differing > 60, qPrintable(QString::number(differing)));
}

// Down the glyph's middle column, each stroke is one unbroken run of the glyph's colour at
// every screen scale: a two-pixel stroke drawn as two one-pixel lines splits at 150 %.
void TestKiroButton::sysButtonGlyphsStayWholeAtEveryScale_data()
{
    QTest::addColumn<int>("glyph");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<int>("strokes");

    for (const qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
        // The scale is rounded to whole percent for the row's name only: 1.25 becomes "125 %".
        const QByteArray percent = QByteArray::number(qRound(scale * 100)) + " %";
        // The minimise glyph is one bar; the restore glyph crosses the window behind's
        // title edge, the front window's title edge and its bottom.
        QTest::newRow("minimise at " + percent) << int(CKiroSysButton::Minimise) << scale << 1;
        QTest::newRow("restore at " + percent) << int(CKiroSysButton::Maximise) << scale << 3;
    }
}

void TestKiroButton::sysButtonGlyphsStayWholeAtEveryScale()
{
    QFETCH(int, glyph);
    QFETCH(qreal, scale);
    QFETCH(int, strokes);

    const QColor back(255, 128, 64);
    const QColor glyphColour(100, 100, 100);
    QWidget parent;
    auto *button = new CKiroSysButton;
    button->Create(glyph, 0, 0, 15, &parent, 101);
    button->SetBackColor(back);
    button->SetGlyphColors(QColor(40, 40, 40), back, glyphColour, QColor(40, 40, 40));

    // Rounded up so that the last, partly covered device pixel has a place: 15 * 1.5 is 22.5,
    // which needs 23.
    const int side = qCeil(15 * scale);
    QImage picture(side, side, QImage::Format_RGB32);
    // Must be set before render, which then paints the 15 logical pixels enlarged by scale, as on
    // such a screen.
    picture.setDevicePixelRatio(scale);
    // Black differs from the glyph's colour, so pixels that the button leaves unpainted are not
    // counted as part of a stroke.
    picture.fill(Qt::black);
    button->render(&picture);

    // The middle column in device pixels: 7.5 * 1.5 is 11.25, so column 11 is read.
    const int column = int(7.5 * scale);
    QList<int> runs;
    int runLength = 0;
    // Goes one step past the last row so that a stroke touching the bottom edge is still closed
    // and stored. The test y < side comes first and keeps that extra step from reading outside the
    // picture.
    for (int y = 0; y <= side; ++y) {
        if (y < side && picture.pixelColor(column, y) == glyphColour) {
            ++runLength;
            continue;
        }
        if (runLength > 0)
            runs << runLength;
        runLength = 0;
    }
    // A stroke split by a gap gives one run too many and fails here. A failure returns at once, so
    // constFirst below is not reached with an empty list.
    QCOMPARE(runs.size(), strokes);
    // The minimise bar is two pixels thick: never thinner than two device pixels.
    if (glyph == CKiroSysButton::Minimise)
        QVERIFY2(runs.constFirst() >= 2, qPrintable(QString::number(runs.constFirst())));
}

// Supplies main with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestKiroButton)
#include "tst_kirobutton.moc"
