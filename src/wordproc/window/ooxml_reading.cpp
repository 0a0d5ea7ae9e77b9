/*
 * Helpers that read WordprocessingML into Qt text formats and page geometry. relatedPartXml
 * follows a relationship from the main part and parses its target, returning null on any gap or
 * parse error. attributeNamed, childValue and isOn are the accessors the rest build on. The run
 * and paragraph appliers change only what the XML states, so format fields the caller set earlier
 * survive. Every length goes through twipsToPixels, which clamps to 22 inches either way and
 * divides by 15.
 */
#include "ooxml_reading.h"

#include "wordproc/package/package.h"
#include "wordproc/package/xml.h"
#include "wordproc/package/xml_names.h"

#include <QColor>
#include <algorithm>
#include <cmath>

namespace wordproc::window {

std::unique_ptr<pugi::xml_document> relatedPartXml(const Package& package,
                                                   const QString& relationshipType) {
    const QString mainPart = package.mainPartName();
    const Relationship link = package.findRelationship(mainPart, relationshipType);
    // An empty id means the main part has no such relationship, so nothing is resolved.
    const QString partName =
        link.id.isEmpty() ? QString() : package.resolveTarget(mainPart, link.id);
    if (partName.isEmpty() || !package.hasPart(partName))
        return nullptr;
    // A malformed part throws while parsing; it is swallowed so the page renders without that
    // part.
    try {
        return parseXmlPart(package.part(partName), {}, partName);
    } catch (const std::exception&) {
        return nullptr;
    }
}

QString attributeNamed(const pugi::xml_node& node, const char* localName) {
    return QString::fromUtf8(wordproc::attributeValue(node, localName));
}

QString childValue(const pugi::xml_node& node, const char* localName) {
    // For example <w:sz w:val="24"/> gives "24".
    return attributeNamed(childNamed(node, localName), "val");
}

bool isOn(const pugi::xml_node& property) {
    if (!property)
        return false;
    const QString value = attributeNamed(property, "val");
    // A present element with no val counts as on, so <w:b/> means bold. "none" also covers
    // underline switched off.
    return value != u"0" && value != u"false" && value != u"off" && value != u"none";
}

namespace {

// 1440 twips per inch divided by 96 pixels per inch gives 15.
constexpr double twipsPerPixel = 15; // 1440 per inch, 96 pixels per inch
// Lengths beyond 22 inches are hostile or broken; clamping keeps layout arithmetic sane.
constexpr double maxTwips = 31680;
// The word processor's single line spacing, in 240ths of a line.
constexpr double singleLine = 240;

void applySpacing(const pugi::xml_node& spacing, QTextBlockFormat& format) {
    if (!spacing)
        return;
    // Negative spacing is clamped to 0, and non-numeric spacing gives 0 through the fallback.
    if (const QString before = attributeNamed(spacing, "before"); !before.isEmpty())
        format.setTopMargin(std::max(0.0, twipsToPixels(before, 0)));
    if (const QString after = attributeNamed(spacing, "after"); !after.isEmpty())
        format.setBottomMargin(std::max(0.0, twipsToPixels(after, 0)));
    bool ok = false;
    const double line = attributeNamed(spacing, "line").toDouble(&ok);
    // A missing, non-numeric or non-positive line value leaves the line height unchanged.
    if (!ok || line <= 0)
        return;
    const QString rule = attributeNamed(spacing, "lineRule");
    // Exact and atLeast lines are in twips: 360 gives 24 px. The auto rule reads them as 240ths of
    // a line: 360 gives 150%, clamped to between 50% and 1000%.
    if (rule == u"exact")
        format.setLineHeight(twipsToPixels(QString::number(line), 0),
                             QTextBlockFormat::FixedHeight);
    else if (rule == u"atLeast")
        format.setLineHeight(twipsToPixels(QString::number(line), 0),
                             QTextBlockFormat::MinimumHeight);
    else
        format.setLineHeight(std::clamp(line / singleLine * 100, 50.0, 1000.0),
                             QTextBlockFormat::ProportionalHeight);
}

void applyIndentation(const pugi::xml_node& indentation, QTextBlockFormat& format) {
    if (!indentation)
        return;
    // "start" is applied after "left", so it wins when both are given; "end" wins over "right" the
    // same way.
    for (const char* name : {"left", "start"})
        if (const QString value = attributeNamed(indentation, name); !value.isEmpty())
            format.setLeftMargin(std::max(0.0, twipsToPixels(value, 0)));
    for (const char* name : {"right", "end"})
        if (const QString value = attributeNamed(indentation, name); !value.isEmpty())
            format.setRightMargin(std::max(0.0, twipsToPixels(value, 0)));
    if (const QString first = attributeNamed(indentation, "firstLine"); !first.isEmpty())
        format.setTextIndent(twipsToPixels(first, 0));
    // Hanging is applied after firstLine, so it wins when both are given. It becomes a negative
    // first-line indent: 360 gives -24 px.
    if (const QString hanging = attributeNamed(indentation, "hanging"); !hanging.isEmpty())
        format.setTextIndent(-twipsToPixels(hanging, 0));
}

void applyToggle(const pugi::xml_node& properties, const char* name, QTextCharFormat& format,
                 void (QTextCharFormat::*set)(bool)) {
    // The format changes only when the element exists, so values set before this call stay.
    if (const auto property = childNamed(properties, name))
        (format.*set)(isOn(property));
}

} // namespace

void applyRunProperties(const pugi::xml_node& runProperties, QTextCharFormat& format) {
    if (!runProperties)
        return;
    if (const auto bold = childNamed(runProperties, "b"))
        format.setFontWeight(isOn(bold) ? QFont::Bold : QFont::Normal);
    applyToggle(runProperties, "i", format, &QTextCharFormat::setFontItalic);
    applyToggle(runProperties, "u", format, &QTextCharFormat::setFontUnderline);
    applyToggle(runProperties, "strike", format, &QTextCharFormat::setFontStrikeOut);
    bool ok = false;
    const double halfPoints = childValue(runProperties, "sz").toDouble(&ok);
    if (ok && halfPoints > 0)
        format.setFontPointSize(halfPoints / 2);
    const QString colour = childValue(runProperties, "color");
    // Only six hex digits are accepted; values such as "auto" fail the size check and leave the
    // colour alone.
    if (const QColor rgb(u'#' + colour); colour.size() == 6 && rgb.isValid())
        format.setForeground(rgb);
}

void applyParagraphProperties(const pugi::xml_node& paragraphProperties, QTextBlockFormat& format) {
    if (!paragraphProperties)
        return;
    const QString alignment = childValue(paragraphProperties, "jc");
    if (alignment == u"center")
        format.setAlignment(Qt::AlignHCenter);
    else if (alignment == u"right" || alignment == u"end")
        format.setAlignment(Qt::AlignRight);
    else if (alignment == u"both" || alignment == u"distribute")
        format.setAlignment(Qt::AlignJustify);
    else if (alignment == u"left" || alignment == u"start")
        format.setAlignment(Qt::AlignLeft);
    bool ok = false;
    const int outline = childValue(paragraphProperties, "outlineLvl").toInt(&ok);
    // outlineLvl 0 to 5 becomes heading 1 to 6. Other levels, such as 9, and non-numbers set no
    // heading.
    if (ok && outline >= 0 && outline < 6)
        format.setHeadingLevel(outline + 1);
    applySpacing(childNamed(paragraphProperties, "spacing"), format);
    applyIndentation(childNamed(paragraphProperties, "ind"), format);
}

double twipsToPixels(const QString& twips, double fallback) {
    bool ok = false;
    const double value = twips.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return fallback;
    // The clamp is applied before dividing: 40000 twips becomes 31680 / 15 = 2112 px.
    return std::clamp(value, -maxTwips, maxTwips) / twipsPerPixel;
}

PageGeometry pageGeometry(const pugi::xml_document& mainXml) {
    const auto root = mainXml.document_element();
    const auto section = childNamed(childNamed(root, "body"), "sectPr");
    const auto size = childNamed(section, "pgSz");
    const auto margins = childNamed(section, "pgMar");
    PageGeometry page;
    // A page narrower than an inch or wider than a metre is not one to lay text out on.
    page.width = std::clamp(twipsToPixels(attributeNamed(size, "w"), page.width), 96.0, 3780.0);
    page.margins =
        QMarginsF(twipsToPixels(attributeNamed(margins, "left"), page.margins.left()),
                  twipsToPixels(attributeNamed(margins, "top"), page.margins.top()),
                  twipsToPixels(attributeNamed(margins, "right"), page.margins.right()),
                  twipsToPixels(attributeNamed(margins, "bottom"), page.margins.bottom()));
    // Negative margins become 0.
    page.margins =
        QMarginsF(std::max(0.0, page.margins.left()), std::max(0.0, page.margins.top()),
                  std::max(0.0, page.margins.right()), std::max(0.0, page.margins.bottom()));
    // When the side margins would leave less than 48 px for text, both are dropped. For example,
    // width 816 with 400 px per side gives 800 > 768, so both become 0.
    if (page.margins.left() + page.margins.right() > page.width - 48) {
        page.margins.setLeft(0);
        page.margins.setRight(0);
    }
    // The page colour takes the document background's six-digit hex colour and stays white
    // otherwise.
    const QString colour = attributeNamed(childNamed(root, "background"), "color");
    if (const QColor rgb(u'#' + colour); colour.size() == 6 && rgb.isValid())
        page.colour = rgb;
    return page;
}

} // namespace wordproc::window
