/*
 * Finds the inline picture a run element stands for, and supplies its image. inlinePictureOf
 * chooses by the element's local name. A DrawingML drawing takes its size from the extent in EMUs,
 * and a VML picture from its shape's style string. Alternate content is searched choice by choice,
 * recursively. Each size is clamped between 1 and maxPixels. PictureImages resolves the
 * relationship id against the package's main part and caches what it decodes, keyed by that id,
 * including the failures.
 */
#include "pictures.h"

#include "wordproc/package/xml_names.h"

#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace wordproc::window {

namespace {

constexpr double emuPerPixel = 9525; // 914400 per inch, 96 pixels per inch
// Bounds a hostile extent: no picture is laid out larger than a metre square.
constexpr double maxPixels = 3780;

// DrawingML and VML elements, matched by local name alone: their namespaces differ between
// the transitional and strict forms and between the drawing kinds.
bool isNamed(const pugi::xml_node& node, const char* name) {
    // Compares only the local name, whatever the prefix.
    return node.type() == pugi::node_element && std::strcmp(localName(node), name) == 0;
}

// Looks only at direct children, returning the first match or a null node.
pugi::xml_node childCalled(const pugi::xml_node& node, const char* name) {
    for (const auto& child : node.children())
        if (isNamed(child, name))
            return child;
    return {};
}

// Searches the whole subtree depth-first and returns the first match in document order.
pugi::xml_node descendantNamed(const pugi::xml_node& node, const char* name) {
    return node.find_node([name](const pugi::xml_node& n) { return isNamed(n, name); });
}

// Reads the attribute in the relationships namespace, such as r:embed or r:id.
QString relationshipId(const pugi::xml_node& node, const char* name) {
    return QString::fromUtf8(attributeValue(node, name, Namespace::Relationships));
}

double boundedPixels(double pixels) {
    // A missing size reads as 0 and becomes 1; NaN and infinities also give 1; 20000 becomes
    // maxPixels.
    return std::isfinite(pixels) ? std::clamp(pixels, 1.0, maxPixels) : 1.0;
}

std::optional<InlinePicture> drawingPicture(const pugi::xml_node& drawing) {
    // A drawing with no inline child gives nullopt.
    const auto inlined = childCalled(drawing, "inline");
    if (!inlined)
        return std::nullopt;
    const auto extent = childCalled(inlined, "extent");
    // cx="914400" divides to 96 pixels.
    const double width = extent.attribute("cx").as_double() / emuPerPixel;
    const double height = extent.attribute("cy").as_double() / emuPerPixel;
    // The blip can sit at any depth under the inline element, so it is searched for rather than
    // walked to.
    return InlinePicture{relationshipId(descendantNamed(inlined, "blip"), "embed"),
                         {boundedPixels(width), boundedPixels(height)}};
}

// A VML length ("72pt", "1in", "96px", "2.54cm") in pixels; 0 when unreadable.
double vmlLength(const QString& style, const QString& property) {
    // The property must open the style or follow a ';', so "height" does not match inside
    // "max-height:…". For example, "width:2in" gives 192.
    const QRegularExpression pattern(
        QStringLiteral(R"((?:^|;)\s*%1\s*:\s*([0-9.]+)\s*(pt|in|px|cm|mm)?)").arg(property));
    const auto match = pattern.match(style);
    if (!match.hasMatch())
        return 0;
    const double value = match.captured(1).toDouble();
    const QString unit = match.captured(2);
    if (unit == u"in")
        return value * 96;
    if (unit == u"cm")
        return value * 96 / 2.54;
    if (unit == u"mm")
        return value * 96 / 25.4;
    if (unit == u"px")
        return value;
    // A bare number, or one in pt, is in points: "72pt" gives 96.
    return value * 96 / 72;
}

std::optional<InlinePicture> vmlPicture(const pugi::xml_node& pict) {
    const auto imageData = descendantNamed(pict, "imagedata");
    if (!imageData)
        return std::nullopt;
    // The size is on the shape that holds imagedata, not on imagedata itself.
    const QString style = QString::fromUtf8(imageData.parent().attribute("style").value());
    // An absolutely placed shape floats, so it is left out like a floating drawing.
    if (style.contains(QStringLiteral("position:absolute")))
        return std::nullopt;
    return InlinePicture{relationshipId(imageData, "id"),
                         {boundedPixels(vmlLength(style, QStringLiteral("width"))),
                          boundedPixels(vmlLength(style, QStringLiteral("height")))}};
}

QImage placeholder(QSizeF size) {
    // At least 1 by 1, so a zero size still gives a paintable image.
    QImage image(size.toSize().expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(240, 240, 240));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    painter.drawLine(image.rect().topLeft(), image.rect().bottomRight());
    painter.drawLine(image.rect().bottomLeft(), image.rect().topRight());
    return image;
}

} // namespace

std::optional<InlinePicture> inlinePictureOf(const pugi::xml_node& runElement) {
    if (hasLocalName(runElement, "drawing"))
        return drawingPicture(runElement);
    if (hasLocalName(runElement, "pict"))
        return vmlPicture(runElement);
    // Only the Choice's children are tried, in order, and the first picture wins; Fallback is not
    // read.
    if (hasLocalName(runElement, "AlternateContent", Namespace::MarkupCompatibility)) {
        for (const auto& choice :
             childNamed(runElement, "Choice", Namespace::MarkupCompatibility).children())
            if (auto picture = inlinePictureOf(choice))
                return picture;
    }
    return std::nullopt;
}

QImage PictureImages::image(const InlinePicture& picture) {
    const QString key = picture.relationshipId;
    auto found = decoded_.find(key);
    if (found == decoded_.end()) {
        QImage image;
        const QString mainPart = package_.mainPartName();
        // An empty id is never resolved, and it is cached as a null image.
        if (!key.isEmpty())
            if (const QString part = package_.resolveTarget(mainPart, key); !part.isEmpty())
                image.loadFromData(package_.part(part));
        // Null images are cached too, so a part that fails to load is not read again.
        found = decoded_.emplace(key, image).first;
    }
    // The placeholder is drawn on every call at the picture's own size, since pictures sharing one
    // id may differ in size.
    return found->second.isNull() ? placeholder(picture.size) : found->second;
}

} // namespace wordproc::window
