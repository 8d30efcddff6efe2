/*
 * Draws the logo, the status lamp and several icons from shapes and text. The icon painters work
 * in a 64 by 64 design box and are handed to DrawnIconEngine, which turns on antialiasing, scales
 * the box and calls them again for each size. The logo is painted into a pixmap made for one pixel
 * ratio, while the lamp goes straight onto the caller's painter. PageIcon draws nothing here and
 * asks PageIcons by number.
 */
#include "window/ConsoleArt.h"

#include "DrawnIconEngine.h"
#include "widgets/kirodraw.h"
#include "window/PageIcons.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace orbanex {

namespace ConsoleArt {

namespace {

void paintLogo(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor orange = kiro::AccentColor;

    // A leaning block wordmark with a speed stripe through its foot.
    QFont font(kiro::fontFamilyFor(QStringLiteral("Arial")));
    font.setPixelSize(40);
    font.setWeight(QFont::Black);
    font.setItalic(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2.0);
    QPainterPath word;
    word.addText(14, 44, font, QStringLiteral("ORBANEX"));
    p.fillPath(word, orange);

    p.setPen(Qt::NoPen);
    p.setBrush(orange);
    const QPolygonF stripe{QPointF(10, 49), QPointF(236, 49), QPointF(232, 53), QPointF(6, 53)};
    p.drawPolygon(stripe);

    QFont small(kiro::fontFamilyFor(QStringLiteral("Arial")));
    small.setPixelSize(10);
    small.setWeight(QFont::Bold);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(small);
    p.setPen(orange);
    const QString subtitle = QStringLiteral("Td5 DIAGNOSTIC");
    const int subtitleWidth = QFontMetrics(small).horizontalAdvance(subtitle);
    // Right-aligned by its measured width, so it ends 4 pixels from the edge whatever font is
    // found: a subtitle 80 pixels wide starts at kLogoWidth - 84.
    p.drawText(QPointF(kLogoWidth - 4 - subtitleWidth, 61), subtitle);
}

void paintProgramIcon(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kiro::BodyColor);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    // The letter as a shape, so it scales with the icon whatever the font's hinting.
    QFont font(kiro::fontFamilyFor(QStringLiteral("Arial")));
    font.setPixelSize(44);
    font.setWeight(QFont::Black);
    font.setItalic(true);
    QPainterPath letter;
    letter.addText(0, 0, font, QStringLiteral("O"));
    const QRectF bounds = letter.boundingRect();
    // Moving the centre of the letter's bounds to (32, 28) centres it across the box whatever the
    // font's metrics, and above the bar that starts at y 50.
    p.fillPath(letter.translated(QPointF(32, 28) - bounds.center()), kiro::AccentColor);
    p.fillRect(QRectF(12, 50, 40, 4), kiro::AccentColor);
}

void paintInfoIcon(QPainter &p)
{
    p.setPen(QPen(kiro::AccentColor, 5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(6, 6, 52, 52));
    p.setPen(Qt::NoPen);
    p.setBrush(kiro::AccentColor);
    p.drawEllipse(QRectF(28, 15, 8, 8));
    p.drawRoundedRect(QRectF(28, 27, 8, 22), 2, 2);
}

void paintComSettingIcon(QPainter &p)
{
    // A nine-pin serial plug seen from the front.
    const QPolygonF shell{QPointF(6, 18), QPointF(58, 18), QPointF(52, 46), QPointF(12, 46)};
    p.setPen(QPen(kiro::AccentColor, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(40, 40, 40));
    p.drawPolygon(shell);
    p.setPen(Qt::NoPen);
    p.setBrush(kiro::LightBevelColor);
    // Five pins 7.5 apart from x 17 to 47, then four from 20.75 to 43.25: the lower row is shifted
    // by half a step, and both are centred on x 32.
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF(17 + i * 7.5, 27), 2.6, 2.6);
    for (int i = 0; i < 4; ++i)
        p.drawEllipse(QPointF(20.75 + i * 7.5, 37), 2.6, 2.6);
}

void paintChangeIcon(QPainter &p, const QColor &colour)
{
    // Two arrows chasing each other round a circle: the next value.
    p.setPen(QPen(colour, 6, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(12, 12, 40, 40);
    // QPainter counts arcs in sixteenths of a degree, counterclockwise from three o'clock, so
    // these run from 30 to 160 and from 210 to 340 degrees. The arrowheads sit at the 30 and 210
    // degree ends.
    p.drawArc(ring, 30 * 16, 130 * 16);
    p.drawArc(ring, 210 * 16, 130 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF{QPointF(48, 4), QPointF(58, 22), QPointF(40, 22)});
    p.drawPolygon(QPolygonF{QPointF(16, 60), QPointF(6, 42), QPointF(24, 42)});
}

} // namespace

QPixmap LogoPicture(const QColor &body, qreal ratio)
{
    // At ratio 1.5 the pixmap has 1.5 times the logo's pixels each way; setting the ratio before
    // the painter opens lets paintLogo keep logical coordinates.
    QPixmap pixmap(QSize(kLogoWidth, kLogoHeight) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(body);
    QPainter painter(&pixmap);
    paintLogo(painter);
    return pixmap;
}

// Green for Ready, red for every other picture. The lamp is designed in a 15 by 15 box, so a box
// of 30 by 30 doubles it and an oblong one gives an oval. The painter is the caller's, so its
// state is saved and restored.
void PaintLamp(QPainter &painter, const QRectF &box, StatusPicture picture)
{
    const bool ready = picture == StatusPicture::Ready;
    const QColor light = ready ? QColor(40, 220, 60) : QColor(235, 40, 30);
    const QColor dark = ready ? QColor(0, 70, 10) : QColor(90, 0, 0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width() / 15.0, box.height() / 15.0);
    QRadialGradient glow(QPointF(5.5, 5.0), 8.0);
    glow.setColorAt(0.0, light.lighter(160));
    glow.setColorAt(0.45, light);
    glow.setColorAt(1.0, dark);
    painter.setPen(QPen(QColor(10, 10, 10), 1.0));
    painter.setBrush(glow);
    painter.drawEllipse(QRectF(1.0, 1.0, 13.0, 13.0));
    painter.restore();
}

QIcon ProgramIcon()
{
    return DrawnIconEngine::icon(paintProgramIcon);
}

QIcon InfoIcon()
{
    return DrawnIconEngine::icon(paintInfoIcon);
}

QIcon ComSettingIcon()
{
    return DrawnIconEngine::icon(paintComSettingIcon);
}

// Places 2 and 3 have their own colours; any other number gets the accent colour. The lambda holds
// the colour by value because the icon is painted after this call has returned.
QIcon ChangeIcon(int place)
{
    const QColor colour = place == 2 ? kiro::ValueColor : place == 3 ? kiro::DarkBevelColor : kiro::AccentColor;
    return DrawnIconEngine::icon([colour](QPainter &p) { paintChangeIcon(p, colour); });
}

QIcon PageIcon(std::uint32_t iconId)
{
    return PageIcons::icon(iconId);
}

} // namespace ConsoleArt

} // namespace orbanex
