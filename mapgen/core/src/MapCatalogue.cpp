/*
 * Holds the fixed tables of catalogue entries and main images and looks rows up in them. Callers
 * know a row by its index, so findEntry and findMainImage return positions in the tables, not
 * rows. An entry names its main image by the code after the hyphen, and mainImageCodeOf cuts that
 * out so it can be looked up with findMainImage.
 */
#include "mapforge_core/MapCatalogue.h"

#include <QString>

namespace mapforge {

namespace {

// An entry is a variant code and a main image code joined by a hyphen, then the part number, the
// date as day-month-year and the variant image's length in bytes. A variant code alone is not
// unique: svdxe008 appears with svtnp006 and with svtnp005. Surplus rows fail to compile, but with
// too few the array ends in zeroed entries, so kEntryCount has to change with the table.
constexpr std::array<CatalogueEntry, MapCatalogue::kEntryCount> kEntries{{
    {"svdxe003-svtnp003", "NNN000120", "25-05-2001", 16346}, {"svlne004-svtnp003", "NNN000120", "25-06-2001", 16346},
    {"svloe002-svtnp003", "NNN000120", "25-06-2001", 16346}, {"svlnr002-svtnp003", "NNN000120", "25-06-2001", 16346},
    {"svlor002-svtnp003", "NNN000120", "25-06-2001", 16346}, {"svdxe004-svtnp003", "NNN000120", "22-06-2001", 16346},
    {"swdxe004-swtnp004", "NNN000130", "22-06-2001", 16346}, {"svdxr002-svtnp003", "NNN000120", "22-06-2001", 16346},
    {"swdxr002-swtnp004", "NNN000130", "22-06-2001", 16346}, {"swdxk001-swtnp004", "NNN000130", "25-06-2001", 16346},
    {"sthle022-sttlp009", "NNN000120", "20-09-2001", 10626}, {"sthde021-sttdp009", "NNN000120", "20-09-2001", 10778},
    {"suhde036-sutdp012", "NNN000130", "20-09-2001", 10778}, {"suhdr009-sutzp004", "NNN000130", "20-09-2001", 10778},
    {"sthdr009-sttdp009", "NNN000120", "20-09-2001", 10778}, {"surdk004-sutzp004", "NNN000130", "20-09-2001", 10778},
    {"svloj002-svtnp003", "NNN000120", "22-12-2002", 16346}, {"svdxe008-svtnp006", "NNN500020", "19-11-2002", 16346},
    {"swdxe007-swtnp006", "NNN500030", "07-02-2002", 16346}, {"svdxe006-svtnp003", "NNN000120", "07-02-2002", 16346},
    {"swdxe007-swtnp004", "NNN000130", "07-02-2002", 16346}, {"svdxr005-svtnp003", "NNN000120", "07-02-2002", 16346},
    {"swdxr004-swtnp004", "NNN000130", "07-02-2002", 16346}, {"swdxk003-swtnp004", "NNN000130", "07-02-2002", 16346},
    {"svlne006-svtnp003", "NNN000120", "07-02-2002", 16346}, {"svloe004-svtnp003", "NNN000120", "07-02-2002", 16346},
    {"svlnr004-svtnp003", "NNN000120", "07-02-2002", 16346}, {"svlor004-svtnp003", "NNN000120", "07-02-2002", 16346},
    {"svdxg003-svtnp006", "NNN500250", "19-11-2002", 16346}, {"svdxe008-svtnp005", "NNN000120", "17-06-2002", 16346},
    {"svdxr007-svtnp005", "NNN000120", "17-06-2002", 16346}, {"svlne007-svtnp005", "NNN000120", "17-06-2002", 16346},
    {"svloe005-svtnp005", "NNN000120", "17-06-2002", 16346}, {"svlnr005-svtnp005", "NNN000120", "17-06-2002", 16346},
    {"svlor005-svtnp005", "NNN000120", "17-06-2002", 16346}, {"svdxr007-svtnp006", "NNN500020", "17-11-2002", 16346},
    {"swdxr004-swtnp006", "NNN500030", "19-11-2002", 16346}, {"swdxk003-swtnp006", "NNN500030", "19-11-2002", 16346},
    {"sthde021-sttdp010", "NNN500020", "17-11-2002", 10778}, {"suhde036-sutdp014", "NNN500030", "17-11-2002", 10778},
    {"suhdr009-sutzp005", "NNN500030", "17-11-2002", 10778}, {"sthdr009-sttdp010", "NNN500020", "17-11-2002", 10778},
    {"surdk004-sutzp005", "NNN500030", "17-11-2002", 10778}, {"svlne007-svtnp006", "NNN500020", "19-11-2002", 16346},
    {"svloe005-svtnp006", "NNN500020", "19-11-2002", 16346}, {"svlnr005-svtnp006", "NNN500020", "19-11-2002", 16346},
    {"svlor005-svtnp006", "NNN500020", "19-11-2002", 16346}, {"svloj002-svtnp006", "NNN500020", "17-11-2002", 16346},
    {"sthle022-sttlp010", "NNN500020", "17-11-2002", 10626},
}};

// Lengths in bytes of the main images, which entries can share: suhdr009-sutzp004 and
// surdk004-sutzp004 both use sutzp004. For a code that an entry uses but this table lacks,
// findMainImage would return nullopt.
constexpr std::array<MainImageInfo, MapCatalogue::kMainImageCount> kMainImages{{
    {"sttlp010", 96060},
    {"svtnp003", 100284},
    {"sttdp009", 95188},
    {"sutdp012", 95188},
    {"sttlp009", 95452},
    {"sutzp004", 95188},
    {"swtnp004", 100320},
    {"svtnp006", 100880},
    {"swtnp006", 100916},
    {"svtnp005", 100272},
    {"sttdp010", 95832},
    {"sutdp014", 95832},
    {"sutzp005", 95832},
}};

} // namespace

const std::array<CatalogueEntry, MapCatalogue::kEntryCount> &MapCatalogue::entries()
{
    return kEntries;
}

const std::array<MainImageInfo, MapCatalogue::kMainImageCount> &MapCatalogue::mainImages()
{
    return kMainImages;
}

// Compares the full name, case included, and returns the first match, or nullopt for an unknown
// name. "sthle022-sttlp009" gives 10, counting from 0.
std::optional<int> MapCatalogue::findEntry(QAnyStringView name)
{
    for (int i = 0; i < kEntryCount; ++i) {
        if (QAnyStringView::equal(name, QLatin1StringView(kEntries[i].name)))
            return i;
    }
    return std::nullopt;
}

std::optional<int> MapCatalogue::findMainImage(QAnyStringView code)
{
    for (int i = 0; i < kMainImageCount; ++i) {
        if (QAnyStringView::equal(code, QLatin1StringView(kMainImages[i].code)))
            return i;
    }
    return std::nullopt;
}

// Skips the eight-character variant code and the hyphen: from "svdxe003-svtnp003" it takes eight
// characters at offset 9, "svtnp003". The view owns no characters, so entry.name has to outlive
// it.
QLatin1StringView MapCatalogue::mainImageCodeOf(const CatalogueEntry &entry)
{
    return QLatin1StringView(entry.name + kCodeLength + 1, kCodeLength);
}

} // namespace mapforge
