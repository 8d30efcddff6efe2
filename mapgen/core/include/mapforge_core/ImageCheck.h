#pragma once

#include "mapforge_core/MapCatalogue.h"

#include <QByteArray>
#include <QString>

namespace mapforge {

// Each returns an empty string for an image that matches the catalogue, and
// otherwise a sentence saying which image is wrong and how.
QString variantImageProblem(const CatalogueEntry &entry, const QByteArray &image);
QString mainImageProblem(const MainImageInfo &info, const QByteArray &image);

} // namespace mapforge
