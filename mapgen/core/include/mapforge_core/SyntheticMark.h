#pragma once

#include <QByteArrayView>

// Images made by the project's own generator carry this text just past the
// fields the catalogue checks, so a map built from them is known as test data
// however the images reached the program.
namespace mapforge::SyntheticMark {

inline constexpr char kText[] = "SYNTHETIC TEST DATA - NOT A CALIBRATION";
inline constexpr int kLength = sizeof kText - 1;
inline constexpr int kVariantOffset = 20;
inline constexpr int kMainOffset = 0;

bool inVariantImage(QByteArrayView image);
bool inMainImage(QByteArrayView image);

} // namespace mapforge::SyntheticMark
