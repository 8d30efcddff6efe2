#include "mapforge_core/CatalogueImages.h"

#include "mapforge_core/ImageCheck.h"

#include <QStringList>

namespace mapforge {

CatalogueImages::CatalogueImages(const ImageSource &source)
{
    const auto &entries = MapCatalogue::entries();
    for (int i = 0; i < MapCatalogue::kEntryCount; ++i) {
        const std::optional<QByteArray> image = source.image(QString::fromLatin1(entries[i].name));
        m_variantProblems[i] = variantImageProblem(entries[i], image);
        if (m_variantProblems[i].isEmpty())
            m_variantImages[i] = *image;
    }
    const auto &mainImages = MapCatalogue::mainImages();
    for (int i = 0; i < MapCatalogue::kMainImageCount; ++i) {
        const std::optional<QByteArray> image = source.image(QString::fromLatin1(mainImages[i].code));
        m_mainProblems[i] = mainImageProblem(mainImages[i], image);
        if (m_mainProblems[i].isEmpty())
            m_mainImages[i] = *image;
    }
}

bool CatalogueImages::isEntryIndex(int index)
{
    return index >= 0 && index < MapCatalogue::kEntryCount;
}

std::optional<int> CatalogueImages::mainImageIndexOf(int entryIndex) const
{
    return MapCatalogue::findMainImage(MapCatalogue::mainImageCodeOf(MapCatalogue::entries().at(entryIndex)));
}

bool CatalogueImages::isAvailable(int entryIndex) const
{
    return isEntryIndex(entryIndex) && problem(entryIndex).isEmpty();
}

QString CatalogueImages::problem(int entryIndex) const
{
    if (!isEntryIndex(entryIndex))
        return QStringLiteral("There is no catalogue entry number %1.").arg(entryIndex);
    QStringList problems;
    if (!m_variantProblems[entryIndex].isEmpty())
        problems << m_variantProblems[entryIndex];
    const std::optional<int> mainIndex = mainImageIndexOf(entryIndex);
    if (!mainIndex) {
        problems << QStringLiteral("The catalogue knows no main image \"%1\".")
                        .arg(MapCatalogue::mainImageCodeOf(MapCatalogue::entries().at(entryIndex)));
    } else if (!m_mainProblems.at(*mainIndex).isEmpty()) {
        problems << m_mainProblems.at(*mainIndex);
    }
    return problems.join(u' ');
}

std::optional<MapFile> CatalogueImages::buildMap(int entryIndex) const
{
    if (!isAvailable(entryIndex))
        return std::nullopt;
    return buildMapFile(m_mainImages.at(*mainImageIndexOf(entryIndex)), m_variantImages.at(entryIndex));
}

} // namespace mapforge
