#include "mapforge_synth/SyntheticImages.h"

#include "mapforge_core/MapLayout.h"
#include "mapforge_core/MapWriter.h"
#include "mapforge_core/SyntheticMark.h"
#include "safefile/SafeSave.h"

#include <QDir>

#include <cstring>

namespace mapforge::SyntheticImages {

namespace {

QByteArray filler(int size)
{
    const QByteArray marker(kFiller);
    QByteArray bytes;
    bytes.reserve(size);
    // Appends whole markers and may run past the size, so the cut below gives the exact length.
    // kFiller must not be empty, or this loop would not end.
    while (bytes.size() < size)
        bytes.append(marker);
    bytes.truncate(size);
    return bytes;
}

void putFreeMarkSlot(QByteArray &image, int offset)
{
    image[offset] = static_cast<char>(MapLayout::kFill);
    image[offset + 1] = static_cast<char>(MapLayout::kFill);
}

void putSyntheticMark(QByteArray &image, int offset)
{
    std::memcpy(image.data() + offset, SyntheticMark::kText, SyntheticMark::kLength);
}

// Returns an empty string on success, otherwise the path and the reason; writeSet passes that text
// on.
QString writeFile(const QDir &dir, const char *name, const QByteArray &bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    if (const auto failed = safefile::saveFile(path, bytes))
        return QStringLiteral("%1: %2").arg(path, failed->reason);
    return {};
}

} // namespace

QByteArray variantImage(const CatalogueEntry &entry)
{
    QByteArray image = filler(entry.variantImageSize);
    // The count leaves out its own two bytes and is stored high byte first: a size of 10626 gives
    // 10624, stored as 0x29 0x80.
    const int count = entry.variantImageSize - 2;
    image[MapLayout::kVariantCountOffset] = static_cast<char>(count >> 8);
    image[MapLayout::kVariantCountOffset + 1] = static_cast<char>(count & 0xFF);
    // Drops the hyphen between the two codes: "sthle022-sttlp010" becomes "sthle022sttlp010". The
    // copy below does not check the length, so the result must hold at least kVariantNameLength
    // bytes.
    const QByteArray name = QByteArray(entry.name).remove(MapCatalogue::kCodeLength, 1);
    std::memcpy(image.data() + MapLayout::kVariantNameOffset, name.constData(), MapLayout::kVariantNameLength);
    putFreeMarkSlot(image, MapLayout::kVariantMarkOffset);
    putSyntheticMark(image, SyntheticMark::kVariantOffset);
    return image;
}

QByteArray mainImage(const MainImageInfo &info)
{
    QByteArray image = filler(info.size);
    // Stores the code with its characters doubled, so "sttlp010" becomes "ssttttllpp001100".
    for (int i = 0; i < MapCatalogue::kCodeLength; ++i) {
        image[MapLayout::kMainCodeOffset + 2 * i] = info.code[i];
        image[MapLayout::kMainCodeOffset + 2 * i + 1] = info.code[i];
    }
    putFreeMarkSlot(image, MapLayout::kMainMarkOffset);
    putSyntheticMark(image, SyntheticMark::kMainOffset);
    return image;
}

QString writeSet(const QString &folder)
{
    QDir dir(folder);
    // Creates the folder itself with its missing parents; a folder that already exists is fine.
    if (!dir.mkpath(QStringLiteral(".")))
        return QStringLiteral("%1: cannot create the folder").arg(folder);
    // The first failure ends the run, and files saved before it stay in the folder.
    for (const CatalogueEntry &entry : MapCatalogue::entries()) {
        if (QString error = writeFile(dir, entry.name, variantImage(entry)); !error.isEmpty())
            return error;
    }
    for (const MainImageInfo &info : MapCatalogue::mainImages()) {
        if (QString error = writeFile(dir, info.code, mainImage(info)); !error.isEmpty())
            return error;
    }
    return {};
}

QByteArray mapFile(QLatin1StringView entryName)
{
    // Both lookups are dereferenced unchecked, so entryName must be in the catalogue and its main
    // image must be listed.
    const CatalogueEntry &entry = MapCatalogue::entries().at(*MapCatalogue::findEntry(entryName));
    const MainImageInfo &main =
        MapCatalogue::mainImages().at(*MapCatalogue::findMainImage(MapCatalogue::mainImageCodeOf(entry)));
    return buildMapFile(mainImage(main), variantImage(entry)).bytes;
}

} // namespace mapforge::SyntheticImages
