#pragma once

#include <QAnyStringView>
#include <QLatin1StringView>

#include <array>
#include <optional>

namespace mapforge {

// One factory calibration the program can write. The name is the 8-character
// variant code, "-", and the 8-character code of the main image it goes with.
struct CatalogueEntry {
    const char *name;
    const char *partNumber;
    const char *date;
    int variantImageSize;
};

// One of the shared main images, known by its 8-character code.
struct MainImageInfo {
    const char *code;
    int size;
};

// The built-in catalogue: 49 entries and the 13 main images they refer to, in
// catalogue order. Look-ups return the first match in that order.
class MapCatalogue {
public:
    static constexpr int kEntryCount = 49;
    static constexpr int kMainImageCount = 13;
    static constexpr int kCodeLength = 8;

    static const std::array<CatalogueEntry, kEntryCount> &entries();
    static const std::array<MainImageInfo, kMainImageCount> &mainImages();

    static std::optional<int> findEntry(QAnyStringView name);
    static std::optional<int> findMainImage(QAnyStringView code);

    // The main-image code is the part of an entry name after the hyphen.
    static QLatin1StringView mainImageCodeOf(const CatalogueEntry &entry);
};

} // namespace mapforge
