#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

// A page of the widget gallery: a title and a function that builds the
// page's widget. Pages are shown in the order of `order`, then title.
struct GalleryPage {
    QString title;
    int order = 0;
    std::function<QWidget *()> build;
    // Called once the page is on screen, to bring widgets into the states
    // shown (hover, press, animation steps); may be empty.
    std::function<void(QWidget *)> arrange;
};

// Adds a page; call it from a static initialiser in the page's own file:
//   static const bool registered = registerGalleryPage({...});
bool registerGalleryPage(GalleryPage page);

// All registered pages, sorted.
std::vector<GalleryPage> galleryPages();
