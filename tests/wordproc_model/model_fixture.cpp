#include "model_fixture.h"

namespace wordproc::test {

namespace {

const char* const namespaces =
    R"(xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" )"
    R"(xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" )"
    R"(xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" )"
    R"(xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" )"
    R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" )"
    R"(xmlns:m="http://schemas.openxmlformats.org/officeDocument/2006/math")";

const QString relationshipBase =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");

QByteArray contentTypes(const FixtureParts& extra) {
    QByteArray xml =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
        R"(<Default Extension="xml" ContentType="application/xml"/>)"
        R"(<Default Extension="png" ContentType="image/png"/>)"
        R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)";
    if (!extra.settings.isEmpty())
        xml +=
            R"(<Override PartName="/word/settings.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml"/>)";
    return xml + "</Types>";
}

QByteArray documentRelationships(const FixtureParts& extra) {
    QString xml = QStringLiteral(
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)");
    if (!extra.settings.isEmpty())
        xml += QStringLiteral(
                   R"(<Relationship Id="rIdSettings" Type="%1settings" Target="settings.xml"/>)")
                   .arg(relationshipBase);
    for (const auto& [id, relationship] : extra.relationships)
        xml += QStringLiteral(R"(<Relationship Id="%1" Type="%2%3" Target="%4"/>)")
                   .arg(id, relationshipBase, relationship.first, relationship.second);
    return (xml + QStringLiteral("</Relationships>")).toUtf8();
}

} // namespace

Package packageFromBody(const QString& bodyXml, const FixtureParts& extra) {
    std::map<QString, QByteArray> parts = extra.parts;
    parts[QStringLiteral("[Content_Types].xml")] = contentTypes(extra);
    parts[QStringLiteral("_rels/.rels")] =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
        R"(</Relationships>)";
    parts[QStringLiteral("word/_rels/document.xml.rels")] = documentRelationships(extra);
    parts[QStringLiteral("word/document.xml")] =
        QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                       R"(<w:document %1><w:body>%2</w:body></w:document>)")
            .arg(QLatin1String(namespaces), bodyXml)
            .toUtf8();
    if (!extra.settings.isEmpty())
        parts[QStringLiteral("word/settings.xml")] =
            QByteArray(
                R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                R"(<w:settings xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)") +
            extra.settings + "</w:settings>";
    return Package::fromParts(std::move(parts));
}

std::shared_ptr<Document> documentFromBody(const QString& bodyXml, const FixtureParts& extra) {
    return Document::fromPackage(packageFromBody(bodyXml, extra), QStringLiteral("fixture.docx"));
}

std::shared_ptr<Document> documentOfParagraphs(const QStringList& texts) {
    QString body;
    for (const QString& text : texts)
        body += text.isEmpty()
                    ? QStringLiteral("<w:p/>")
                    : QStringLiteral(R"(<w:p><w:r><w:t xml:space="preserve">%1</w:t></w:r></w:p>)")
                          .arg(text.toHtmlEscaped());
    return documentFromBody(body);
}

QString visible(const QString& text) {
    QString result = text;
    return result.replace(u'\r', u'|').replace(u'\a', u'#');
}

QString visibleText(const Document& document) {
    return visible(document.text(document.content()));
}

QString dataPath(const QString& name) {
    return QStringLiteral(VANDREL_TEST_DATA "/") + name;
}

} // namespace wordproc::test
