#pragma once

#include "mapforge_core/MapCatalogue.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace mapforge {

// Each returns an empty string for an image that matches the catalogue, and
// otherwise a sentence saying which image is missing or what is wrong with it.
QString variantImageProblem(const CatalogueEntry &entry, const std::optional<QByteArray> &image);
QString mainImageProblem(const MainImageInfo &info, const std::optional<QByteArray> &image);

} // namespace mapforge
