#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace mapforge {

// A finished map file and the file name it proposes for itself.
struct MapFile {
    QByteArray bytes;
    QString proposedName;
};

// Lays a main image and a variant image into a map file: header, both areas
// (unused bytes 0xFF), the marks and the checksum. Images longer than their
// area are cut at the area's end.
MapFile buildMapFile(QByteArrayView mainImage, QByteArrayView variantImage);

// Reads the variant code and the main-image code back out of a finished map
// and makes "<variant>-<main>.map"; empty for bytes that are not a whole map.
QString proposedMapFileName(QByteArrayView mapBytes);

} // namespace mapforge
