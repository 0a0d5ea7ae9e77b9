#include "style_sheet.h"

#include "ooxml_reading.h"

#include <algorithm>

namespace wordproc::window {

namespace {

// A basedOn cycle or an absurd depth ends the chain instead of looping.
inline constexpr std::size_t maxChainLength = 32;

const QString stylesRelationship =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles");

} // namespace

StyleSheet StyleSheet::fromPackage(const Package& package) {
    StyleSheet sheet;
    sheet.xml_ = relatedPartXml(package, stylesRelationship);
    if (!sheet.xml_)
        return sheet;
    const auto root = sheet.xml_->document_element();
    const auto defaults = childNamed(root, "docDefaults");
    sheet.defaultRunProperties_ = childNamed(childNamed(defaults, "rPrDefault"), "rPr");
    sheet.defaultParagraphProperties_ = childNamed(childNamed(defaults, "pPrDefault"), "pPr");
    for (const auto& style : root.children()) {
        const QString id = attributeNamed(style, "styleId");
        if (id.isEmpty())
            continue;
        sheet.styles_.emplace(id, style);
        const QString isDefault = attributeNamed(style, "default");
        if (attributeNamed(style, "type") == u"paragraph" &&
            (isDefault == u"1" || isDefault == u"true" || isDefault == u"on"))
            sheet.defaultParagraphStyle_ = id;
    }
    return sheet;
}

std::vector<pugi::xml_node> StyleSheet::chain(const QString& styleId) const {
    std::vector<pugi::xml_node> styles;
    QString id = styleId;
    while (!id.isEmpty() && styles.size() < maxChainLength) {
        const auto it = styles_.find(id);
        if (it == styles_.end())
            break;
        styles.push_back(it->second);
        id = childValue(it->second, "basedOn");
    }
    std::reverse(styles.begin(), styles.end());
    return styles;
}

QString StyleSheet::paragraphStyleOrDefault(const QString& styleId) const {
    return styles_.count(styleId) ? styleId : defaultParagraphStyle_;
}

QTextCharFormat StyleSheet::paragraphCharFormat(const QString& styleId) const {
    QTextCharFormat format;
    applyRunProperties(defaultRunProperties_, format);
    for (const auto& style : chain(paragraphStyleOrDefault(styleId)))
        applyRunProperties(childNamed(style, "rPr"), format);
    return format;
}

QTextBlockFormat StyleSheet::blockFormat(const QString& styleId) const {
    QTextBlockFormat format;
    applyParagraphProperties(defaultParagraphProperties_, format);
    for (const auto& style : chain(paragraphStyleOrDefault(styleId)))
        applyParagraphProperties(childNamed(style, "pPr"), format);
    return format;
}

pugi::xml_node StyleSheet::numberingProperties(const QString& styleId) const {
    pugi::xml_node found;
    for (const auto& style : chain(paragraphStyleOrDefault(styleId)))
        if (const auto numbering = childNamed(childNamed(style, "pPr"), "numPr"))
            found = numbering;
    return found;
}

void StyleSheet::applyCharacterStyle(const QString& styleId, QTextCharFormat& format) const {
    for (const auto& style : chain(styleId))
        applyRunProperties(childNamed(style, "rPr"), format);
}

} // namespace wordproc::window
