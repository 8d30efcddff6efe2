/*
 * Recognises the test generator's images by a fixed text at a set offset, one for variant and one
 * for main images; an image too short to hold it is unmarked.
 */
#include "mapforge_core/SyntheticMark.h"

namespace mapforge::SyntheticMark {

namespace {

bool holdsMarkAt(QByteArrayView image, int offset)
{
    return image.size() >= offset + kLength && image.sliced(offset, kLength) == QByteArrayView(kText, kLength);
}

} // namespace

bool inVariantImage(QByteArrayView image)
{
    return holdsMarkAt(image, kVariantOffset);
}

bool inMainImage(QByteArrayView image)
{
    return holdsMarkAt(image, kMainOffset);
}

} // namespace mapforge::SyntheticMark
