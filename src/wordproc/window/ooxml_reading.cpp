#include "ooxml_reading.h"

#include "wordproc/package/package.h"
#include "wordproc/package/xml.h"
#include "wordproc/package/xml_names.h"

#include <QColor>

namespace wordproc::window {

std::unique_ptr<pugi::xml_document> relatedPartXml(const Package& package,
                                                   const QString& relationshipType) {
    const QString mainPart = package.mainPartName();
    const Relationship link = package.findRelationship(mainPart, relationshipType);
    const QString partName =
        link.id.isEmpty() ? QString() : package.resolveTarget(mainPart, link.id);
    if (partName.isEmpty() || !package.hasPart(partName))
        return nullptr;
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
    return attributeNamed(childNamed(node, localName), "val");
}

bool isOn(const pugi::xml_node& property) {
    if (!property)
        return false;
    const QString value = attributeNamed(property, "val");
    return value != u"0" && value != u"false" && value != u"off" && value != u"none";
}

namespace {

void applyToggle(const pugi::xml_node& properties, const char* name, QTextCharFormat& format,
                 void (QTextCharFormat::*set)(bool)) {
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
    if (ok && outline >= 0 && outline < 6)
        format.setHeadingLevel(outline + 1);
}

} // namespace wordproc::window
