#include "numbering.h"

#include "ooxml_reading.h"
#include "wordproc/package/xml_names.h"

namespace wordproc::window {

namespace {

const QString numberingRelationship =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering");

QTextListFormat::Style bulletFor(int level) {
    static const QTextListFormat::Style bullets[] = {
        QTextListFormat::ListDisc, QTextListFormat::ListCircle, QTextListFormat::ListSquare};
    return bullets[level % 3];
}

std::optional<QTextListFormat::Style> styleFor(const QString& format, int level) {
    static const std::map<QString, QTextListFormat::Style> numbered = {
        {QStringLiteral("decimal"), QTextListFormat::ListDecimal},
        {QStringLiteral("lowerLetter"), QTextListFormat::ListLowerAlpha},
        {QStringLiteral("upperLetter"), QTextListFormat::ListUpperAlpha},
        {QStringLiteral("lowerRoman"), QTextListFormat::ListLowerRoman},
        {QStringLiteral("upperRoman"), QTextListFormat::ListUpperRoman}};
    if (format == u"none")
        return std::nullopt;
    if (format == u"bullet")
        return bulletFor(level);
    const auto it = numbered.find(format);
    return it == numbered.end() ? QTextListFormat::ListDecimal : it->second;
}

} // namespace

Numbering Numbering::fromPackage(const Package& package) {
    Numbering numbering;
    const auto xml = relatedPartXml(package, numberingRelationship);
    if (!xml)
        return numbering;
    for (const auto& node : xml->document_element().children()) {
        if (hasLocalName(node, "abstractNum")) {
            const int abstractId = attributeNamed(node, "abstractNumId").toInt();
            for (const auto& level : node.children())
                if (hasLocalName(level, "lvl"))
                    numbering.formats_[{abstractId, attributeNamed(level, "ilvl").toInt()}] =
                        childValue(level, "numFmt");
        } else if (hasLocalName(node, "num")) {
            numbering.abstractOf_[attributeNamed(node, "numId").toInt()] =
                childValue(node, "abstractNumId").toInt();
        }
    }
    return numbering;
}

std::optional<QTextListFormat> Numbering::listFormat(int numberingId, int level) const {
    const auto abstract = abstractOf_.find(numberingId);
    if (numberingId == 0 || abstract == abstractOf_.end())
        return std::nullopt;
    const auto format = formats_.find({abstract->second, level});
    const auto style =
        styleFor(format == formats_.end() ? QStringLiteral("decimal") : format->second, level);
    if (!style)
        return std::nullopt;
    QTextListFormat list;
    list.setStyle(*style);
    list.setIndent(level + 1);
    return list;
}

} // namespace wordproc::window
