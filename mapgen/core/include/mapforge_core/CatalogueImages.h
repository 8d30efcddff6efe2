#pragma once

#include "mapforge_core/ImageSource.h"
#include "mapforge_core/MapCatalogue.h"
#include "mapforge_core/MapWriter.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace mapforge {

// What the images of one entry allow.
enum class EntryState {
    Valid,    // both images passed the check
    TestData, // both passed, but at least one was made by the test generator
    Missing,  // at least one image is absent
    Invalid,  // both are present, at least one fails the check
};

// The catalogue's images as read and checked once. An entry is available when
// its variant image and its main image both passed the check; only then can a
// map be built for it.
class CatalogueImages {
public:
    explicit CatalogueImages(const ImageSource &source);

    EntryState state(int entryIndex) const;
    bool isAvailable(int entryIndex) const;

    // Why the entry cannot be written: one sentence per missing or wrong
    // image; empty for an available entry.
    QString problem(int entryIndex) const;

    // The map for an available entry; nothing for any other.
    std::optional<MapFile> buildMap(int entryIndex) const;

    int unavailableCount() const;
    // True when some available entry would be written from test data.
    bool holdsTestData() const;

private:
    struct CheckedImage {
        QByteArray bytes; // kept only for an image that passed the check
        QString problem;
        bool missing = false;
        bool synthetic = false;
    };

    static bool isEntryIndex(int index);
    std::optional<int> mainImageIndexOf(int entryIndex) const;

    std::array<CheckedImage, MapCatalogue::kEntryCount> m_variants{};
    std::array<CheckedImage, MapCatalogue::kMainImageCount> m_mains{};
};

} // namespace mapforge
