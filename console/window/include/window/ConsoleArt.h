#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstdint>

// The console's own pictures, drawn in code: the wordmark logo of the top band,
// the two status lamps, the program icon and the button and page icons.
namespace ConsoleArt {

inline constexpr int kLogoWidth = 322;
inline constexpr int kLogoHeight = 63;

// The wordmark in orange on an all-zero (transparent black) background.
QImage LogoBitmap();
// The logo as the top band shows it: every all-zero pixel becomes `body`.
QPixmap PrepareLogo(const QImage &logo, const QColor &body);

// 15 x 15 lamps: green while the unit is connected or ready, red otherwise.
QPixmap ReadyPicture();
QPixmap BusyPicture();

QIcon ProgramIcon();
QIcon InfoIcon();
QIcon ComSettingIcon();
// The Change button of a choice box: place 1 normal, 2 hot, 3 pressed.
QIcon ChangeIcon(int place);
// A page or menu icon by its icon resource number (152 ... 164).
QIcon PageIcon(std::uint32_t iconId);

} // namespace ConsoleArt
