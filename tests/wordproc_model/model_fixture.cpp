/*
 * Builds small test documents from packages assembled in memory through docxPackage and
 * Document::fromPackage, and renders story text and the main part's XML in forms that compare
 * easily in expectations.
 */
#include "model_fixture.h"

#include "docx_package.h"
#include "docx_paragraphs.h"

#include <sstream>

namespace wordproc::test {

std::shared_ptr<Document> documentFromBody(const QString& bodyXml, const QByteArray& settings,
                                           const QByteArray& wordPrefix) {
    return Document::fromPackage(
        docxPackage({.body = bodyXml, .settings = settings, .wordPrefix = wordPrefix}),
        QStringLiteral("fixture.docx"));
}

std::shared_ptr<Document> documentOfParagraphs(const QStringList& texts) {
    return documentFromBody(paragraphsXml(texts));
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

QByteArray mainPartXml(const Document& document) {
    std::ostringstream out;
    // pugi::format_raw with an empty indent adds no whitespace, so two saves compare byte for byte
    // on the XML alone.
    document.mainXml().save(out, "", pugi::format_raw);
    return QByteArray::fromStdString(out.str());
}

} // namespace wordproc::test
