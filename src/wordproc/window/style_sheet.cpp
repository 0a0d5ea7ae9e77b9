/*
 * Reads a package's styles part into a map of style nodes by id and resolves styles into Qt
 * formats by walking each basedOn chain from its root down. A paragraph style starts from the
 * document defaults and is cached with its numbering properties. A character style caches only its
 * chain's own run properties, which are merged onto a caller's format. The sheet holds the parsed
 * XML that the stored nodes point into.
 */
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
    // Each child with a styleId is indexed, whatever its element; docDefaults and other children
    // without one are skipped, and a repeated id keeps its first node because emplace does not
    // overwrite.
    for (const auto& style : root.children()) {
        const QString id = attributeNamed(style, "styleId");
        if (id.isEmpty())
            continue;
        sheet.styles_.emplace(id, style);
        const QString isDefault = attributeNamed(style, "default");
        // If several paragraph styles are marked default with 1, true or on, the last one wins.
        if (attributeNamed(style, "type") == u"paragraph" &&
            (isDefault == u"1" || isDefault == u"true" || isDefault == u"on"))
            sheet.defaultParagraphStyle_ = id;
    }
    return sheet;
}

std::vector<pugi::xml_node> StyleSheet::chain(const QString& styleId) const {
    std::vector<pugi::xml_node> styles;
    QString id = styleId;
    // Walks upward until an unknown id, an empty basedOn or 32 links. Example: Heading1 based on
    // Normal gives [Normal, Heading1] after the reverse, so later links override earlier ones when
    // applied in order.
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
    // An empty or unknown id falls back to the default paragraph style; if that is empty too, the
    // chain is empty and only the document defaults apply.
    return styles_.count(styleId) ? styleId : defaultParagraphStyle_;
}

const StyleSheet::ParagraphStyle& StyleSheet::paragraphStyle(const QString& styleId) const {
    const QString id = paragraphStyleOrDefault(styleId);
    // The cache is keyed by the resolved id, so every unknown id shares the default style's entry.
    if (const auto found = paragraphStyles_.find(id); found != paragraphStyles_.end())
        return found->second;
    ParagraphStyle style;
    applyRunProperties(defaultRunProperties_, style.charFormat);
    applyParagraphProperties(defaultParagraphProperties_, style.blockFormat);
    for (const auto& link : chain(id)) {
        const auto properties = childNamed(link, "pPr");
        applyRunProperties(childNamed(link, "rPr"), style.charFormat);
        applyParagraphProperties(properties, style.blockFormat);
        // A later link's numPr replaces an earlier one, and a link without one keeps what it
        // inherited.
        if (const auto numbering = childNamed(properties, "numPr"))
            style.numberingProperties = numbering;
    }
    // The returned reference stays valid because std::map never moves its elements on insert.
    return paragraphStyles_.emplace(id, std::move(style)).first->second;
}

QTextCharFormat StyleSheet::paragraphCharFormat(const QString& styleId) const {
    return paragraphStyle(styleId).charFormat;
}

QTextBlockFormat StyleSheet::blockFormat(const QString& styleId) const {
    return paragraphStyle(styleId).blockFormat;
}

pugi::xml_node StyleSheet::numberingProperties(const QString& styleId) const {
    return paragraphStyle(styleId).numberingProperties;
}

void StyleSheet::applyCharacterStyle(const QString& styleId, QTextCharFormat& format) const {
    // The cache is keyed by the requested id, unknown ones included; an unknown id caches an empty
    // format.
    auto found = characterStyles_.find(styleId);
    if (found == characterStyles_.end()) {
        QTextCharFormat own;
        for (const auto& style : chain(styleId))
            applyRunProperties(childNamed(style, "rPr"), own);
        found = characterStyles_.emplace(styleId, own).first;
    }
    // Only setters build the chain's format, so merging it equals applying the chain.
    format.merge(found->second);
}

} // namespace wordproc::window
