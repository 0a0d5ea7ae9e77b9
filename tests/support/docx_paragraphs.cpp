/*
 * Builds body XML from plain-text paragraphs and writes it as a .docx file, optionally with a
 * document protection element in the settings part, or as a UTF-8 text file.
 */
#include "docx_paragraphs.h"

#include "docx_package.h"
#include "wordproc/package/package.h"

namespace wordproc::test {

namespace {

QByteArray protectionXml(const DocxProtection& protection) {
    // Without an edit restriction the settings XML is empty, and docxPackage then leaves out the
    // settings part.
    if (protection.edit.isEmpty())
        return {};
    // Enforcement is always on; a password adds a fixed hash and salt.
    return "<w:documentProtection w:edit=\"" + protection.edit.toUtf8() + "\" w:enforcement=\"1\"" +
           (protection.password ? " w:hash=\"c2VjcmV0\" w:salt=\"c2FsdA==\"" : "") + "/>";
}

} // namespace

QString paragraphsXml(const QStringList& texts) {
    QString body;
    // Escaping keeps &, < and > literal, and xml:space="preserve" keeps leading and trailing
    // spaces in the run.
    for (const QString& text : texts)
        body += text.isEmpty()
                    ? QStringLiteral("<w:p/>")
                    : QStringLiteral(R"(<w:p><w:r><w:t xml:space="preserve">%1</w:t></w:r></w:p>)")
                          .arg(text.toHtmlEscaped());
    return body;
}

void writeParagraphsDocx(const QString& path, const std::vector<Paragraph>& paragraphs,
                         const DocxProtection& protection) {
    QString body;
    for (const Paragraph& p : paragraphs)
        body += QStringLiteral(R"(<w:p><w:r>%1<w:t xml:space="preserve">%2</w:t></w:r></w:p>)")
                    .arg(p.bold ? QStringLiteral("<w:rPr><w:b/></w:rPr>") : QString(),
                         p.text.toHtmlEscaped());
    writeDocx(path, {.body = body, .settings = protectionXml(protection)});
}

void writeParagraphsText(const QString& path, const QStringList& paragraphs) {
    // Paragraphs are joined with \n and a final \n is added: {"a", "b"} gives "a\nb\n".
    writeFileAtomically(path, (paragraphs.join(u'\n') + u'\n').toUtf8());
}

} // namespace wordproc::test
