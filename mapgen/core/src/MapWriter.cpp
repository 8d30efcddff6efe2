/*
 * Assembles a map file from a main and a variant image. The buffer starts as fill bytes, then
 * takes the header, the images, the marks and last the checksum, in that order. The proposed name
 * is read back from the finished bytes, so it follows what the map holds.
 */
#include "mapforge_core/MapWriter.h"

#include "mapforge_core/MapCatalogue.h"
#include "mapforge_core/MapLayout.h"

#include <algorithm>
#include <cstring>

namespace mapforge {

namespace {

void placeImage(QByteArray &map, int areaOffset, int areaSize, QByteArrayView image)
{
    // A shorter image leaves fill bytes behind it, and a longer one is cut at the area's end.
    const qsizetype length = std::min<qsizetype>(image.size(), areaSize);
    std::memcpy(map.data() + areaOffset, image.data(), static_cast<size_t>(length));
}

void writeMark(QByteArray &map, int offset)
{
    map[offset] = static_cast<char>(MapLayout::kMark[0]);
    map[offset + 1] = static_cast<char>(MapLayout::kMark[1]);
}

} // namespace

MapFile buildMapFile(QByteArrayView mainImage, QByteArrayView variantImage)
{
    using namespace MapLayout;
    QByteArray map(kFileSize, static_cast<char>(kFill));
    std::memcpy(map.data(), kMagic, kMagicLength);
    std::memcpy(map.data() + kMagicLength, kHeaderTail, sizeof kHeaderTail);
    placeImage(map, kMainAreaOffset, kMainAreaSize, mainImage);
    placeImage(map, kVariantAreaOffset, kVariantAreaSize, variantImage);
    writeMark(map, kMainAreaOffset + kMainMarkOffset);
    writeMark(map, kVariantAreaOffset + kVariantMarkOffset);

    quint16 checksum = 0;
    // The cast keeps bytes from 0x80 up positive where char is signed, and the sum wraps at 65536.
    for (int i = 0; i < kChecksumOffset; ++i)
        checksum = static_cast<quint16>(checksum + static_cast<unsigned char>(map.at(i)));
    map[kChecksumOffset] = static_cast<char>(checksum >> 8);
    map[kChecksumOffset + 1] = static_cast<char>(checksum & 0xFF);

    MapFile file{map, {}};
    file.proposedName = proposedMapFileName(file.bytes);
    return file;
}

QString proposedMapFileName(QByteArrayView mapBytes)
{
    using namespace MapLayout;
    if (mapBytes.size() != kFileSize)
        return {};
    const QByteArrayView variantCode =
        mapBytes.sliced(kVariantAreaOffset + kVariantNameOffset, MapCatalogue::kCodeLength);
    QByteArray mainCode;
    // The main code is stored with its characters doubled, so taking every second byte turns
    // "ssttttllpp001100" into "sttlp010".
    for (int i = 0; i < kMainCodeLength; i += 2)
        mainCode.append(mapBytes.at(kMainAreaOffset + kMainCodeOffset + i));
    return QString::fromLatin1(variantCode) + u'-' + QString::fromLatin1(mainCode) + QStringLiteral(".map");
}

} // namespace mapforge
