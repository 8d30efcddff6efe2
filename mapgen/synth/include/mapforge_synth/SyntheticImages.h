#pragma once

#include "mapforge_core/MapCatalogue.h"

#include <QByteArray>
#include <QString>

// Stand-in calibration images with the structure and sizes the catalogue
// expects. Every byte outside the checked fields repeats an ASCII marker, so
// no file built from them can be mistaken for a real calibration, and each
// carries the synthetic mark the catalogue recognises as test data.
namespace mapforge::SyntheticImages {

inline constexpr char kFiller[] = "SYNTHETIC TEST DATA - NOT A CALIBRATION - ";

QByteArray variantImage(const CatalogueEntry &entry);
QByteArray mainImage(const MainImageInfo &info);
// The map file mapforge writes for the catalogue entry named `entryName` from this set.
QByteArray mapFile(QLatin1StringView entryName);

// Writes all 49 variant images and 13 main images into the folder (created
// when missing), each named by its entry name or code. Returns an empty
// string on success, otherwise what went wrong.
QString writeSet(const QString &folder);

} // namespace mapforge::SyntheticImages
