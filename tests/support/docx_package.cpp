/*
 * Builds a minimal .docx package in memory from a DocxParts: content types, package and document
 * relationships, the main part, optional styles, numbering and settings parts, and PNG images.
 * docxPackage builds the content-types and relationship XML as strings and, alongside them, a map
 * from part name to bytes, then passes the map to Package::fromParts. Each XML part is wrapped in
 * its root element with the main namespace bound to "w", then rewritten to DocxParts::wordPrefix.
 * The paragraph helpers return body XML that depends on the prefixes bound in bodyNamespaces.
 */
#include "docx_package.h"

namespace wordproc::test {

namespace {

const QByteArray wordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const QByteArray relationshipBase =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
const QByteArray typeBase = "application/vnd.openxmlformats-officedocument.wordprocessingml.";

// Everything the bodies of the tests use, so a body can hold drawings and equations.
const QByteArray bodyNamespaces =
    R"( xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships")"
    R"( xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006")"
    R"( xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing")"
    R"( xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape")"
    R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
    R"( xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math")";

// Pairs a DocxParts field with its name, so the loop in docxPackage handles styles, numbering and
// settings in the same way.
struct OptionalPart {
    const char* name; // also the relationship type and the root element
    const QByteArray& inner;
};

// Wraps inner XML in an XML declaration and a w:root element that binds the main namespace; any
// extra namespaces must begin with a space. For example, wrap("styles", "<w:style/>") gives the
// declaration followed by <w:styles xmlns:w="..."><w:style/></w:styles>.
QByteArray wrap(const char* root, const QByteArray& inner, const QByteArray& namespaces = {}) {
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:)") + root +
           " xmlns:w=\"" + wordNamespace + "\"" + namespaces + ">" + inner + "</w:" + root + ">";
}

// Rebinds the main namespace from "w" to another prefix throughout a part.
QByteArray withWordPrefix(QByteArray xml, const QByteArray& prefix) {
    if (prefix == "w")
        return xml;
    // This is plain text replacement, applied to the whole part. For example, prefix "x" turns
    // <w:p w:rsidR="1"> into <x:p x:rsidR="1"> and xmlns:w= into xmlns:x=.
    return xml.replace("<w:", "<" + prefix + ":")
        .replace("</w:", "</" + prefix + ":")
        .replace(" w:", " " + prefix + ":")
        .replace("xmlns:w=", "xmlns:" + prefix + "=");
}

} // namespace

Package docxPackage(const DocxParts& docx) {
    // An empty inner XML leaves that part out entirely: it gets no content-type override, no
    // relationship and no part.
    const OptionalPart optional[] = {
        {"styles", docx.styles}, {"numbering", docx.numbering}, {"settings", docx.settings}};
    // Default entries cover every .rels, .xml and .png part, so only the main part and the
    // optional parts need an Override.
    QByteArray types =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Default Extension="png" ContentType="image/png"/>)"
        R"(<Override PartName="/word/document.xml" ContentType=")" +
        typeBase + R"(document.main+xml"/>)";
    QByteArray relationships =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    std::map<QString, QByteArray> parts;
    for (const auto& part : optional) {
        if (part.inner.isEmpty())
            continue;
        const QByteArray name = part.name;
        types += "<Override PartName=\"/word/" + name + ".xml\" ContentType=\"" + typeBase + name +
                 "+xml\"/>";
        // The relationship id is "rId" followed by the part name, as in rIdstyles, and the type
        // ends in the same name.
        relationships += "<Relationship Id=\"rId" + name + "\" Type=\"" + relationshipBase + name +
                         "\" Target=\"" + name + ".xml\"/>";
        // Optional parts get the same prefix rewrite as the main part, so a package uses one
        // prefix throughout.
        parts[QStringLiteral("word/%1.xml").arg(QLatin1String(part.name))] =
            withWordPrefix(wrap(part.name, part.inner), docx.wordPrefix);
    }
    // Each image's relationship id is also its file name: id rIdImage gives Target
    // media/rIdImage.png and the part word/media/rIdImage.png, whose bytes are stored as given.
    for (const auto& [id, bytes] : docx.images) {
        relationships += "<Relationship Id=\"" + id.toUtf8() + "\" Type=\"" + relationshipBase +
                         "image\" Target=\"media/" + id.toUtf8() + ".png\"/>";
        parts[QStringLiteral("word/media/%1.png").arg(id)] = bytes;
    }
    // The closing tags are added only after every optional part and image has appended its entry.
    parts[QStringLiteral("[Content_Types].xml")] = types + "</Types>";
    parts[QStringLiteral("word/_rels/document.xml.rels")] = relationships + "</Relationships>";
    parts[QStringLiteral("_rels/.rels")] =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
        R"(</Relationships>)";
    // The body gets extra namespace bindings so that drawings and equations parse; the prefix
    // rewrite also reaches the w: elements inside the body text.
    parts[QStringLiteral("word/document.xml")] = withWordPrefix(
        wrap("document", "<w:body>" + docx.body.toUtf8() + "</w:body>", bodyNamespaces),
        docx.wordPrefix);
    return Package::fromParts(std::move(parts));
}

// %1 is the relationship id to embed and %2 the drawing id, used both as the docPr id and in its
// name. For example, ("rId5", 3) gives docPr id="3" name="Picture 3".
QString pictureParagraphXml(const char* relationshipId, int drawingId) {
    return QStringLiteral(R"(<w:p><w:r><w:drawing><wp:inline><wp:docPr id="%2" name="Picture %2"/>)"
                          R"(<a:graphic><a:graphicData><a:blip r:embed="%1"/></a:graphicData>)"
                          R"(</a:graphic></wp:inline></w:drawing></w:r></w:p>)")
        .arg(QLatin1String(relationshipId))
        .arg(drawingId);
}

// The text goes in without XML escaping, so it must already be valid element content.
QString equationParagraphXml(const char* text) {
    return QStringLiteral("<w:p><m:oMath><m:r><m:t>%1</m:t></m:r></m:oMath></w:p>")
        .arg(QString::fromUtf8(text));
}

void writeDocx(const QString& path, const DocxParts& parts) {
    docxPackage(parts).write(path);
}

} // namespace wordproc::test
