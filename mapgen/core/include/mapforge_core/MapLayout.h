#pragma once

// Byte layout of a map file and of the two images it is made of. Offsets are
// from the start of the file (or image); numbers are big-endian.
namespace mapforge::MapLayout {

inline constexpr int kFileSize = 118798;
inline constexpr char kMagic[] = "TD5map";
inline constexpr int kMagicLength = 6;
inline constexpr unsigned char kHeaderTail[] = {0x01, 0x90, 0x10};

inline constexpr int kMainAreaOffset = 9;
inline constexpr int kMainAreaSize = 102400;
inline constexpr int kGapOffset = kMainAreaOffset + kMainAreaSize; // 102409
inline constexpr int kGapSize = 7;
inline constexpr int kVariantAreaOffset = kGapOffset + kGapSize; // 102416
inline constexpr int kVariantAreaSize = 16380;
inline constexpr int kChecksumOffset = kVariantAreaOffset + kVariantAreaSize; // 118796

// Variant image: length of the rest, its 16-character name, then a mark slot.
inline constexpr int kVariantCountOffset = 0;
inline constexpr int kVariantNameOffset = 2;
inline constexpr int kVariantNameLength = 16;
inline constexpr int kVariantMarkOffset = 18;

// Main image: its code with every character doubled, then a mark slot.
inline constexpr int kMainCodeOffset = 1024;
inline constexpr int kMainCodeLength = 16;
inline constexpr int kMainMarkOffset = 1040;

// Mark written over both mark slots once the images are placed.
inline constexpr unsigned char kMark[] = {0x5A, 0xA5};
inline constexpr unsigned char kFill = 0xFF;

} // namespace mapforge::MapLayout
