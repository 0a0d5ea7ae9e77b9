#pragma once

// Reading word-processing XML by local names, so files written with any prefix render.

#include "wordproc/package/xml_names.h"

#include <QColor>
#include <QMarginsF>
#include <QString>
#include <QTextCharFormat>
#include <QTextFormat>
#include <memory>
#include <pugixml.hpp>

namespace wordproc {
class Package;
}

namespace wordproc::window {

// The part the main document refers to by the relationship type, parsed; nullptr when it is
// absent or unreadable, so the page renders without it.
std::unique_ptr<pugi::xml_document> relatedPartXml(const Package& package,
                                                   const QString& relationshipType);

// The attribute with the local name ("val" finds w:val); empty when absent.
QString attributeNamed(const pugi::xml_node& node, const char* localName);
// The w:val of the child element with the local name; empty when absent.
QString childValue(const pugi::xml_node& node, const char* localName);
// An on/off property element: present and not switched off by its value.
bool isOn(const pugi::xml_node& property);

// Applies run properties (w:rPr): bold, italic, underline, strike, size and colour.
void applyRunProperties(const pugi::xml_node& runProperties, QTextCharFormat& format);
// Applies paragraph properties (w:pPr): alignment, outline (heading) level, spacing before,
// after and between lines, and indentation.
void applyParagraphProperties(const pugi::xml_node& paragraphProperties, QTextBlockFormat& format);

// A length in twentieths of a point as screen pixels (96 per inch); `fallback` when it is not
// a number.
double twipsToPixels(const QString& twips, double fallback);

// The page the text is laid out on, in pixels: the last section's width and margins (Letter
// with one-inch margins when absent) and the document's background colour (white when none).
struct PageGeometry {
    double width = 816;
    QMarginsF margins{96, 96, 96, 96};
    QColor colour = Qt::white;
};
PageGeometry pageGeometry(const pugi::xml_document& mainXml);

} // namespace wordproc::window
