#include "logscope_ui/ccolorselect.h"

#include "logscope_core/linesettings.h"
#include "logscope_ui/dialogunits.h"

#include <QMouseEvent>
#include <QPainter>

namespace logscope {

CColorSelect::CColorSelect(const std::array<Rgb, kPaletteSize> &palette, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_palette(palette)
{
    setWindowTitle(QStringLiteral("Color selection"));
    setFont(dialogFont());
    setModal(true);
    setFixedSize(dialogX(150), dialogY(23));
}

void CColorSelect::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int entry = 0; entry < kPaletteSize; ++entry)
        painter.fillRect(colourSwatchRect(entry), toColor(m_palette[size_t(entry)]));
}

void CColorSelect::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    m_selection = colourSelectionAt(at.x(), at.y());
    if (m_selection != 0)
        accept();
}

void CColorSelect::reject()
{
    m_selection = 0;
    QDialog::reject();
}

} // namespace logscope
