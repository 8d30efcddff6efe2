/*
 * Pages collect in one function-local static list, so registering works from static initialisers
 * in whatever order files start; readers get a sorted copy.
 */
#include "gallerypage.h"

#include <algorithm>

namespace {

std::vector<GalleryPage> &registry()
{
    static std::vector<GalleryPage> pages;
    return pages;
}

} // namespace

bool registerGalleryPage(GalleryPage page)
{
    registry().push_back(std::move(page));
    return true;
}

std::vector<GalleryPage> galleryPages()
{
    std::vector<GalleryPage> pages = registry();
    std::stable_sort(pages.begin(), pages.end(), [](const GalleryPage &a, const GalleryPage &b) {
        return a.order != b.order ? a.order < b.order : a.title < b.title;
    });
    return pages;
}
