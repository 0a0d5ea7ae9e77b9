#pragma once

#include "wordproc/package/package.h"

#include <QString>
#include <QTextCharFormat>
#include <QTextFormat>
#include <map>
#include <memory>
#include <pugixml.hpp>

namespace wordproc::window {

// The styles part of a package, resolved along basedOn chains into Qt formats.
class StyleSheet {
public:
    // Reads the styles part the main part refers to; an empty sheet when there is none or it
    // cannot be read.
    static StyleSheet fromPackage(const Package& package);

    // Document defaults, then the paragraph style's chain (the default paragraph style when
    // the id is empty or unknown); the same for the block format.
    QTextCharFormat paragraphCharFormat(const QString& styleId) const;
    QTextBlockFormat blockFormat(const QString& styleId) const;
    // The numbering properties (w:numPr) the paragraph style's chain gives; empty when none.
    pugi::xml_node numberingProperties(const QString& styleId) const;
    // Applies a character style's chain onto a format.
    void applyCharacterStyle(const QString& styleId, QTextCharFormat& format) const;

private:
    // The style's chain from the root of its basedOn line down to the style itself.
    std::vector<pugi::xml_node> chain(const QString& styleId) const;
    QString paragraphStyleOrDefault(const QString& styleId) const;

    // What a paragraph style resolves to, worked out once per style: the document defaults
    // and the chain can be long, and every paragraph asks again.
    struct ParagraphStyle {
        QTextCharFormat charFormat;
        QTextBlockFormat blockFormat;
        pugi::xml_node numberingProperties;
    };
    const ParagraphStyle& paragraphStyle(const QString& styleId) const;

    std::shared_ptr<pugi::xml_document> xml_;
    mutable std::map<QString, ParagraphStyle> paragraphStyles_;
    mutable std::map<QString, QTextCharFormat> characterStyles_; // the chain's properties only
    std::map<QString, pugi::xml_node> styles_;
    pugi::xml_node defaultRunProperties_;
    pugi::xml_node defaultParagraphProperties_;
    QString defaultParagraphStyle_;
};

} // namespace wordproc::window
