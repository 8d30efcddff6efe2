#pragma once

#include "session/StatusPicture.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>

#include <cstdint>

class QPainter;
class QRectF;

namespace orbanex {

// The console's own pictures, drawn in code from shapes, so each is drawn anew at
// the device pixel ratio it is shown at: the wordmark logo of the top band, the
// two status lamps, the program icon and the button and page icons.
namespace ConsoleArt {

inline constexpr int kLogoWidth = 322;
inline constexpr int kLogoHeight = 63;

// The logo as the top band shows it, in orange on `body`, kLogoWidth x kLogoHeight
// logical pixels at the device pixel ratio `ratio`.
QPixmap LogoPicture(const QColor &body, qreal ratio);

// The status lamp filling `box`: green while the unit is connected or ready, red
// otherwise. It is 15 x 15 logical pixels beside the status line.
void PaintLamp(QPainter &painter, const QRectF &box, StatusPicture picture);

QIcon ProgramIcon();
QIcon InfoIcon();
QIcon ComSettingIcon();
// The Change button of a choice box: place 1 normal, 2 hot, 3 pressed.
QIcon ChangeIcon(int place);
// A page or menu icon by its icon resource number (152 ... 164).
QIcon PageIcon(std::uint32_t iconId);

} // namespace ConsoleArt

} // namespace orbanex
