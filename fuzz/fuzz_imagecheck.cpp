// Fuzz target: a calibration image file. The first byte picks the catalogue's
// variant image or main image it stands for, the rest is the file. The file is
// read through the image folder as the program reads it: its bytes only when its
// length is the one expected, a length problem reported otherwise. An image the
// check passes builds a whole map file with the image in it; any other is refused
// with a sentence naming it.
#include "FuzzCheck.h"
#include "Scratch.h"
#include "mapforge_core/ImageCheck.h"
#include "mapforge_core/ImageSource.h"
#include "mapforge_core/MapCatalogue.h"
#include "mapforge_core/MapLayout.h"
#include "mapforge_core/MapWriter.h"
#include "mapforge_synth/SyntheticImages.h"

#include <QFile>

namespace {

using namespace mapforge;

// The image read back through the folder, as the program reads it.
SourcedImage throughFolder(const QString &name, QByteArrayView file, qint64 expectedSize)
{
    static const QString folder = emptyScratchFolder(QStringLiteral("images"));
    {
        QFile out(folder + u'/' + name);
        require(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        require(out.write(file.data(), file.size()) == file.size());
    }
    const std::optional<SourcedImage> image = FolderImageSource(folder).image(name, expectedSize);
    require(image && image->refusal.isEmpty() && image->size == file.size());
    require(image->bytes == (file.size() == expectedSize ? file.toByteArray() : QByteArray()));
    return *image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView file(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const bool isMain = data[0] & 0x80;
    if (!isMain) {
        const CatalogueEntry &entry = MapCatalogue::entries().at(data[0] % MapCatalogue::kEntryCount);
        const SourcedImage image = throughFolder(QString::fromLatin1(entry.name), file, entry.variantImageSize);
        const QString problem = image.size == entry.variantImageSize ? variantImageProblem(entry, image.bytes)
                                                                     : variantImageSizeProblem(entry, image.size);
        require(problem.isEmpty() || problem.contains(QLatin1StringView(entry.name)));
        if (problem.isEmpty()) {
            const MainImageInfo &main =
                MapCatalogue::mainImages().at(*MapCatalogue::findMainImage(MapCatalogue::mainImageCodeOf(entry)));
            require(buildMapFile(SyntheticImages::mainImage(main), image.bytes).bytes.size() == MapLayout::kFileSize);
        }
        return 0;
    }
    const MainImageInfo &info = MapCatalogue::mainImages().at((data[0] & 0x7F) % MapCatalogue::kMainImageCount);
    const SourcedImage image = throughFolder(QString::fromLatin1(info.code), file, info.size);
    const QString problem =
        image.size == info.size ? mainImageProblem(info, image.bytes) : mainImageSizeProblem(info, image.size);
    require(problem.isEmpty() || problem.contains(QLatin1StringView(info.code)));
    return 0;
}
