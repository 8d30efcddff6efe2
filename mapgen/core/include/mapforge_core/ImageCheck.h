#pragma once

#include "mapforge_core/MapCatalogue.h"

#include <QByteArray>
#include <QString>

namespace mapforge {

// Each returns an empty string for an image that matches the catalogue, and
// otherwise a sentence saying which image is wrong and how.
QString variantImageProblem(const CatalogueEntry &entry, const QByteArray &image);
QString mainImageProblem(const MainImageInfo &info, const QByteArray &image);

// The same for an image known only by its length, before it is read.
QString variantImageSizeProblem(const CatalogueEntry &entry, qint64 size);
QString mainImageSizeProblem(const MainImageInfo &info, qint64 size);

} // namespace mapforge
