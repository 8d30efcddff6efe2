/*
 * Paints a push button by hand and turns its presses into signals. The base class tracks mouse,
 * keyboard and focus and holds the state; it calls onLeftPress and onLeftRelease here, and its
 * update() calls lead to paintEvent. From there the IconBox flag picks between an icon with a thin
 * outline and a bevelled face, and a caption goes on last. The colour, icon and font setters just
 * store what the next paint reads together with state(), isDown() and the style flags.
 */
#include "widgets/kirobutton.h"

#include "widgets/kirodraw.h"
#include "widgets/memdc.h"

#include <QPainter>
#include <QPointer>

namespace orbanex {

namespace kiro {

namespace {

// The 5-pixel bevel: four edges of lines, each edge's colour stepping from
// `start` line by line. Lines run between the diagonals of the corners.
struct EdgeSteps {
    QColor start;
    double topPercent;
    bool topLighten;
    double bottomPercent;
    bool bottomLighten;
    double leftPercent;
    bool leftLighten;
    double rightPercent;
    bool rightLighten;
};

QColor step(const QColor &color, double percent, bool lightenIt)
{
    return lightenIt ? lighten(color, percent) : darken(color, percent);
}

// Fills the whole face, then draws each edge from the inside out, so the outermost line is
// furthest from the start colour. Lightening a channel of 100 by 5 percent per line gives 107,
// 114, 121, 127, 133 and 139 for the six top lines.
void drawBevelledFace(QPainter &painter, const QRect &r, const EdgeSteps &steps)
{
    const int left = r.left();
    const int top = r.top();
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    painter.fillRect(r, steps.start);

    QColor color = steps.start;
    // drawLineTo leaves out the end point, so at k = 5 the line covers left to right - 1 on row
    // top.
    for (int k = 0; k <= 5; ++k) {
        color = step(color, steps.topPercent, steps.topLighten);
        drawLineTo(painter, {left + 5 - k, top + 5 - k}, {right - 5 + k, top + 5 - k}, color);
    }
    color = steps.start;
    // Stops at 4, where the line lies on bottom - 1, the last row inside r; a further step would
    // paint outside.
    for (int k = 0; k <= 4; ++k) {
        color = step(color, steps.bottomPercent, steps.bottomLighten);
        drawLineTo(painter, {left + 5 - k, bottom - 5 + k}, {right - 5 + k, bottom - 5 + k}, color);
    }
    color = steps.start;
    for (int k = 0; k <= 5; ++k) {
        color = step(color, steps.leftPercent, steps.leftLighten);
        drawLineTo(painter, {left + 5 - k, top + 5 - k}, {left + 5 - k, bottom - 5 + k}, color);
    }
    color = steps.start;
    for (int k = 0; k <= 4; ++k) {
        color = step(color, steps.rightPercent, steps.rightLighten);
        drawLineTo(painter, {right - 5 + k, top + 5 - k}, {right - 5 + k, bottom - 5 + k}, color);
    }
}

void drawOnePixelOutline(QPainter &painter, const QRect &r, const QColor &color)
{
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    drawPolyline(painter,
                 {{r.left(), r.top()},
                  {right - 1, r.top()},
                  {right - 1, bottom - 1},
                  {r.left(), bottom - 1},
                  {r.left(), r.top()}},
                 color);
}

// Two pixels wide, inside the edges of r.
void drawTwoPixelOutline(QPainter &painter, const QRect &r, const QColor &color)
{
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 2), color);
    // QRect::bottom() is the last row inside: with top 0 and height 20 it is 19, so this fills
    // rows 18 and 19.
    painter.fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 2), color);
    painter.fillRect(QRect(r.left(), r.top(), 2, r.height()), color);
    painter.fillRect(QRect(r.right() - 1, r.top(), 2, r.height()), color);
}

void drawIconCentred(QPainter &painter, const QIcon &icon, int width, int height, const QRect &box)
{
    if (icon.isNull())
        return;
    const int right = box.left() + box.width();
    const int bottom = box.top() + box.height();
    const int x = box.left() + (right - width - box.left()) / 2;
    const int y = box.top() + (bottom - height - box.top()) / 2;
    icon.paint(&painter, QRect(x, y, width, height), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
}

} // namespace

void drawRaisedFace(QPainter &painter, const QRect &r, const QColor &color)
{
    drawBevelledFace(painter, r, {color, 5, true, 10, false, 10, false, 5, true});
}

// Starts 15 percent darker, so a channel of 200 becomes 170 across the middle. Top and right then
// darken while bottom and left lighten slightly, the reverse of the raised face.
void drawSunkenFace(QPainter &painter, const QRect &r, const QColor &color)
{
    drawBevelledFace(painter, r, {darken(color, 15), 10, false, 2, true, 2, true, 10, false});
}

QFont dialogFont()
{
    return makeFont(QStringLiteral("MS Shell Dlg"), 13, 0, QFont::Normal);
}

} // namespace kiro

CKiroButton::CKiroButton(QWidget *parent) : CKiroButtonBase(parent)
{
    setFont(kiro::dialogFont());
}

void CKiroButton::Create(const QString &caption, quint32 styleFlags, const QRect &rect, QWidget *parent, int commandId)
{
    m_styleFlags = styleFlags;
    setCommandId(commandId);
    setParent(parent);
    setText(caption);
    // Captions come from the unit as written: an "&" in one is shown, not a shortcut.
    setShortcut(QKeySequence());
    setGeometry(rect);
    // A change of parent hides a widget in Qt, so showing has to follow setParent.
    show();
}

void CKiroButton::SetFrameColors(const QColor &hot, const QColor &pushed, const QColor &normal, const QColor &focused,
                                 const QColor &unused)
{
    m_frameColors = {hot, pushed, normal, focused, unused};
}

void CKiroButton::SetFaceColors(const QColor &hot, const QColor &pushed, const QColor &normal, const QColor &unused)
{
    m_faceColors = {hot, pushed, normal, unused};
}

void CKiroButton::SetBackColor(const QColor &color)
{
    m_backColor = color;
    update();
}

// A null third icon keeps the one already set, though its size is still replaced. The first icon's
// width also fixes the icon box, and so where the caption's area starts.
void CKiroButton::SetIcons(const QIcon &icon1, int w1, int h1, const QIcon &icon2, int w2, int h2, const QIcon &icon3,
                           int w3, int h3)
{
    m_icons[0] = {icon1, w1, h1};
    m_icons[1] = {icon2, w2, h2};
    if (!icon3.isNull())
        m_icons[2].icon = icon3;
    m_icons[2].width = w3;
    m_icons[2].height = h3;
    update();
}

void CKiroButton::SetFont(const QString &faceName, int height)
{
    m_font = kiro::makeFont(faceName, height, 6, 600);
    update();
}

void CKiroButton::MoveTo(int left, int top, int right, int bottom)
{
    setGeometry(kiro::rectLTRB(left, top, right, bottom));
    show();
}

// Runs at the press, before QAbstractButton sees it, so the toggle flips even if the pointer
// leaves before the release and no click follows. A double click flips it twice; the repeats of a
// held key do not get here.
void CKiroButton::onLeftPress()
{
    if (has(Toggle)) {
        m_toggled = !m_toggled;
        update();
    }
}

// Runs before QAbstractButton handles the release, so these signals come ahead of clicked and the
// command it emits. A receiver may delete the button, so no member may be touched after an emit.
// SendChoiceNext wins when both flags are set.
void CKiroButton::onLeftRelease()
{
    if (has(SendChoiceNext))
        emit choiceNext();
    else if (has(SendKeyPress))
        emit keyPressed(m_buttonKeyCode);
}

void CKiroButton::paintEvent(QPaintEvent *)
{
    QPainter screen(this);
    CMemDC dc(screen, rect(), m_backColor);
    // isDown() can be false while state() is Pressed: Qt lifts the button when the held pointer is
    // dragged off it. Both drawing methods have a branch for that case.
    const bool selected = isDown();
    const bool focused = showsFocus();
    if (has(IconBox))
        drawIconButton(dc, rect(), selected, focused);
    else
        drawPlainButton(dc, rect(), selected, focused);
}

void CKiroButton::drawIconButton(QPainter &painter, const QRect &r, bool selected, bool focused) const
{
    // With a 24-pixel icon the box is 34 wide, which leaves 5 pixels on either side.
    const int iconBoxRight = r.left() + m_icons[0].width + 10;
    QRect iconBox = kiro::rectLTRB(r.left(), r.top(), iconBoxRight, r.top() + r.height());
    QRect textRect = kiro::rectLTRB(iconBoxRight, r.top(), r.left() + r.width(), r.top() + r.height());

    std::optional<QColor> outline;
    // A focused button shows its outline even without a frame.
    bool focusOutline = false;
    const IconPlace *place = &m_icons[0];
    int width = m_icons[0].width;
    int height = m_icons[0].height;
    switch (state()) {
    case Normal:
        if (focused) {
            outline = m_frameColors.focused;
            focusOutline = true;
        }
        // Only the icon goes; its box keeps its place, so the caption does not move.
        if (has(HideInNormal))
            place = nullptr;
        break;
    case Hot:
        outline = m_frameColors.hot;
        place = &m_icons[2];
        width = m_icons[2].width;
        height = m_icons[2].height;
        break;
    default:
        if (selected) {
            place = &m_icons[1];
            iconBox.translate(2, 2);
            textRect.translate(2, 2);
        } else {
            outline = m_frameColors.hot;
        }
        break;
    }
    if (outline && (has(Frame) || focusOutline))
        kiro::drawOnePixelOutline(painter, r, *outline);
    if (place)
        kiro::drawIconCentred(painter, place->icon, width, height, iconBox);
    if (has(IconCaption))
        drawCaption(painter, textRect);
}

// Settles face, colour and outline from the state first, then paints outline, face, focus outline
// and caption in that order.
void CKiroButton::drawPlainButton(QPainter &painter, const QRect &r, bool selected, bool focused) const
{
    enum class Face { None, Raised, Sunken };
    Face face = Face::None;
    // Stays in use for the toggle's faces, and for a press dragged off the button.
    QColor faceColor = m_faceColors.hot;
    std::optional<QColor> outline;
    // Without a frame the face fills the button, so a focus outline goes over its edge.
    std::optional<QColor> focusOutline;
    const Face toggleFace = m_toggled ? Face::Sunken : Face::Raised;

    switch (state()) {
    case Normal:
        if (!has(Frame) && focused)
            focusOutline = m_frameColors.focused;
        // A normal face wins over hiding and over the toggle's face.
        if (has(Frame)) {
            outline = focused ? m_frameColors.focused : m_frameColors.normal;
        } else if (!has(NormalFace) && has(HideInNormal)) {
            face = Face::None;
        } else if (!has(NormalFace) && has(Toggle)) {
            face = toggleFace;
        } else {
            face = Face::Raised;
            faceColor = m_faceColors.normal;
        }
        break;
    case Hot:
        outline = m_frameColors.hot;
        face = has(Toggle) ? toggleFace : Face::Raised;
        break;
    default:
        if (has(Toggle)) {
            face = toggleFace;
        } else if (selected) {
            outline = m_frameColors.pushed;
            face = Face::Sunken;
            faceColor = m_faceColors.pushed;
        } else {
            outline = m_frameColors.hot;
            face = Face::Sunken;
        }
        break;
    }

    if (outline && has(Frame))
        kiro::drawTwoPixelOutline(painter, r, *outline);
    // A 100 by 30 button with a frame gets a 96 by 26 face, clear of the two outline pixels on
    // each side.
    const QRect faceRect = has(Frame) ? r.adjusted(2, 2, -2, -2) : r;
    if (face == Face::Raised)
        kiro::drawRaisedFace(painter, faceRect, faceColor);
    else if (face == Face::Sunken)
        kiro::drawSunkenFace(painter, faceRect, faceColor);
    if (focusOutline)
        kiro::drawTwoPixelOutline(painter, r, *focusOutline);
    drawCaption(painter, r);
}

void CKiroButton::drawCaption(QPainter &painter, QRect textRect) const
{
    painter.setFont(m_font ? *m_font : font());
    painter.setPen(state() == Normal ? m_textColor : m_hotTextColor);
    if (state() == Pressed)
        textRect.translate(2, 2);
    // Without Qt::TextShowMnemonic, drawText shows an "&" as it is.
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace orbanex
