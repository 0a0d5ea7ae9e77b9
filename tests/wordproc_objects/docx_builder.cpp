/*
 * Builds a minimal WordprocessingML package in memory and writes it to a path. writeDocx puts
 * together the content-types part, the package relationships and the document relationships. It
 * adds a styles, numbering or settings part only when that part's inner XML is non-empty. Each
 * part's inner XML is wrapped in a w: root element, and the resulting map of part name to bytes
 * goes to Package::fromParts for writing. paragraphsXml produces the body XML that callers usually
 * place in DocxParts::body.
 */
#include "docx_builder.h"

#include "wordproc/package/package.h"

#include <QStringList>

namespace wordproc::test {

namespace {

const QByteArray wordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const QByteArray relationshipBase =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
const QByteArray typeBase = "application/vnd.openxmlformats-officedocument.wordprocessingml.";

struct OptionalPart {
    const char* name; // also the relationship type and the root element
    // Refers to a field of the caller's DocxParts, so an OptionalPart is valid only while
    // writeDocx runs.
    const QByteArray& inner;
};

// Adds the XML declaration and declares the w prefix on the root. For example, wrap("styles", x)
// gives <w:styles xmlns:w="..."> x </w:styles>.
QByteArray wrap(const char* root, const QByteArray& inner) {
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:)") + root +
           " xmlns:w=\"" + wordNamespace + "\">" + inner + "</w:" + root + ">";
}

} // namespace

void writeDocx(const QString& path, const DocxParts& docx) {
    const OptionalPart optional[] = {
        {"styles", docx.styles}, {"numbering", docx.numbering}, {"settings", docx.settings}};
    QByteArray types =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Override PartName="/word/document.xml" ContentType=")" +
        typeBase + R"(document.main+xml"/>)";
    QByteArray relationships =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    // Part name to content; the map keeps each name once, and the package is built from it.
    std::map<QString, QByteArray> parts;
    for (const auto& part : optional) {
        // An empty part gets no content-type override, no relationship and no entry in the map.
        if (part.inner.isEmpty())
            continue;
        const QByteArray name = part.name;
        types += "<Override PartName=\"/word/" + name + ".xml\" ContentType=\"" + typeBase + name +
                 "+xml\"/>";
        // The id is built from the part name, for example rIdstyles. It cannot clash because each
        // optional name appears once.
        relationships += "<Relationship Id=\"rId" + name + "\" Type=\"" + relationshipBase + name +
                         "\" Target=\"" + name + ".xml\"/>";
        parts[QStringLiteral("word/%1.xml").arg(QLatin1String(part.name))] =
            wrap(part.name, part.inner);
    }
    parts[QStringLiteral("[Content_Types].xml")] = types + "</Types>";
    parts[QStringLiteral("word/_rels/document.xml.rels")] = relationships + "</Relationships>";
    parts[QStringLiteral("_rels/.rels")] =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
        R"(</Relationships>)";
    // The body is inserted without escaping, so it must already be well-formed XML using the w
    // prefix.
    parts[QStringLiteral("word/document.xml")] =
        wrap("document", "<w:body>" + docx.body.toUtf8() + "</w:body>");
    Package::fromParts(std::move(parts)).write(path);
}

QString paragraphsXml(const QStringList& texts) {
    QString body;
    // An empty text becomes an empty paragraph <w:p/>. Other text is escaped so that characters
    // such as < and & stay text, and xml:space="preserve" keeps leading and trailing spaces.
    for (const QString& text : texts)
        body += text.isEmpty()
                    ? QStringLiteral("<w:p/>")
                    : QStringLiteral(R"(<w:p><w:r><w:t xml:space="preserve">%1</w:t></w:r></w:p>)")
                          .arg(text.toHtmlEscaped());
    return body;
}

} // namespace wordproc::test
