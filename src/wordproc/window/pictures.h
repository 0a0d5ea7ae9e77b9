#pragma once

#include "wordproc/package/package.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <map>
#include <optional>
#include <pugixml.hpp>

namespace wordproc::window {

// An inline picture of a run: which image part it shows and at what size.
struct InlinePicture {
    QString relationshipId; // empty when the picture refers to no image part
    QSizeF size;            // pixels at 96 per inch
};

// The inline picture a run element stands for (w:drawing with wp:inline, w:pict with
// v:imagedata, either inside alternate content); nullopt for anything else, floating
// drawings included.
std::optional<InlinePicture> inlinePictureOf(const pugi::xml_node& runElement);

// The images of a package's main part, decoded once each.
class PictureImages {
public:
    explicit PictureImages(const Package& package) : package_(package) {}

    // The image the relationship leads to; a framed placeholder of the picture's size when
    // the part is missing or Qt cannot decode it.
    QImage image(const InlinePicture& picture);

private:
    const Package& package_;
    std::map<QString, QImage> decoded_;
};

} // namespace wordproc::window
