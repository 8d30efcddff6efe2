#pragma once

#include "mapforge_core/CatalogueImages.h"

#include <QString>

namespace mapforge {

// How the catalogue listing names an entry's images: "valid", "test data",
// "missing" or "invalid".
QString entryStateName(EntryState state);

// The catalogue in catalogue order, one line an entry, each ending in '\n',
// with tab-separated fields: name, ECU part number, date, vehicle, gearbox,
// market and the state of its images.
QString catalogueListing(const CatalogueImages &images);

// What writing one entry's map file came to.
struct EntryWriteResult {
    QString failure;       // empty when the file was written
    bool testData = false; // written from images of the test generator
};

// Writes the map file of the entry named entryName to path, through the same
// safe save as the window. An unknown entry or one whose images are missing or
// wrong writes nothing.
EntryWriteResult writeEntryMap(const CatalogueImages &images, const QString &entryName, const QString &path);

} // namespace mapforge
