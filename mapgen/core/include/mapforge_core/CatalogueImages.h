#pragma once

#include "mapforge_core/ImageSource.h"
#include "mapforge_core/MapCatalogue.h"
#include "mapforge_core/MapWriter.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace mapforge {

// The catalogue's images as read and checked once at start. An entry is
// available when its variant image and its main image both passed the check;
// only then can a map be built for it.
class CatalogueImages {
public:
    explicit CatalogueImages(const ImageSource &source);

    bool isAvailable(int entryIndex) const;

    // Why the entry cannot be written: one sentence per missing or wrong
    // image; empty for an available entry.
    QString problem(int entryIndex) const;

    // The map for an available entry; nothing for any other.
    std::optional<MapFile> buildMap(int entryIndex) const;

private:
    static bool isEntryIndex(int index);
    std::optional<int> mainImageIndexOf(int entryIndex) const;

    std::array<QByteArray, MapCatalogue::kEntryCount> m_variantImages{};
    std::array<QString, MapCatalogue::kEntryCount> m_variantProblems{};
    std::array<QByteArray, MapCatalogue::kMainImageCount> m_mainImages{};
    std::array<QString, MapCatalogue::kMainImageCount> m_mainProblems{};
};

} // namespace mapforge
