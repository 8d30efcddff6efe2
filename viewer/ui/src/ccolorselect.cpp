/*
 * Lets the user take one colour of a palette by mouse or keyboard in a modal dialog. Two positions
 * are tracked apart: m_current is the entry held when the dialog opens and keeps its frame, while
 * m_focused moves with the arrow keys and starts on the same entry. The answer is left in
 * m_selection as the palette index plus one, so that 0 can mean that nothing was taken.
 */
#include "logscope_ui/ccolorselect.h"

#include "logscope_core/linesettings.h"
#include "logscope_ui/dialogunits.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace logscope {

namespace {

constexpr int kColumns = 14;
constexpr int kMargin = 8;    // around the swatches, as far as the first one lies from the corner
constexpr int kFocusRing = 3; // the focus mark's width around a swatch, half the gap between two
constexpr int kFrame = 2;     // the selection mark's width inside a swatch

} // namespace

CColorSelect::CColorSelect(const std::array<Rgb, kPaletteSize> &palette, int current, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_palette(palette),
      m_current(std::clamp(current, 0, kPaletteSize - 1)),
      m_focused(m_current)
{
    // An index outside the palette is pulled to the nearest end before m_focused copies it, so
    // both can index m_palette.
    setWindowTitle(QStringLiteral("Color selection"));
    setFont(dialogFont());
    setModal(true);
    setFocusPolicy(Qt::StrongFocus);
    // QRect::right() and bottom() name the last pixel inside, hence the + 1 before the margin: a
    // last swatch ending at x 200 gives a width of 209.
    const QRect last = colourSwatchRect(kPaletteSize - 1);
    setFixedSize(last.right() + 1 + kMargin, last.bottom() + 1 + kMargin);
}

void CColorSelect::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The ring is a filled rectangle that the swatches are then painted over, which leaves just
    // its 3 outer pixels showing.
    if (hasFocus())
        painter.fillRect(colourSwatchRect(m_focused).adjusted(-kFocusRing, -kFocusRing, kFocusRing, kFocusRing),
                         palette().color(QPalette::Highlight));
    for (int entry = 0; entry < kPaletteSize; ++entry)
        painter.fillRect(colourSwatchRect(entry), toColor(m_palette[size_t(entry)]));
    // The held entry's frame contrasts with its own colour, so it shows on black and on white alike.
    const QColor held = toColor(m_palette[size_t(m_current)]);
    painter.setPen(
        QPen(qGray(held.rgb()) < 128 ? Qt::white : Qt::black, kFrame, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    const QRect swatch = colourSwatchRect(m_current);
    // A pen is centred on its path, so insetting by half its width keeps the whole frame inside
    // the swatch.
    painter.drawRect(QRectF(swatch).adjusted(kFrame / 2.0, kFrame / 2.0, -kFrame / 2.0, -kFrame / 2.0));
}

void CColorSelect::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    m_selection = colourSelectionAt(at.x(), at.y());
    // A click beside the swatches gives 0 and leaves the dialog open.
    if (m_selection != 0)
        accept();
}

// The arrows stop at the grid's edges rather than wrap: entry 14 is column 0 of row 1, so Left
// stays there and Up goes to entry 0.
void CColorSelect::keyPressEvent(QKeyEvent *event)
{
    const int column = m_focused % kColumns;
    const int row = m_focused / kColumns;
    switch (event->key()) {
    case Qt::Key_Left:
        m_focused -= column > 0 ? 1 : 0;
        break;
    case Qt::Key_Right:
        m_focused += column < kColumns - 1 ? 1 : 0;
        break;
    case Qt::Key_Up:
        m_focused -= row > 0 ? kColumns : 0;
        break;
    case Qt::Key_Down:
        m_focused += row < kPaletteSize / kColumns - 1 ? kColumns : 0;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        m_selection = m_focused + 1;
        accept();
        return;
    default:
        // Escape gets to reject() through the base class.
        QDialog::keyPressEvent(event);
        return;
    }
    update();
}

void CColorSelect::reject()
{
    m_selection = 0;
    QDialog::reject();
}

} // namespace logscope
