#pragma once

// Document bodies made of paragraphs of plain text, and .docx files of them.

#include <QString>
#include <QStringList>
#include <vector>

namespace wordproc::test {

// One paragraph per text, one run each; an empty text gives an empty paragraph.
QString paragraphsXml(const QStringList& texts);

struct Paragraph {
    QString text;
    bool bold = false;
};

struct DocxProtection {
    QString edit;          // "readOnly", "forms", ...; empty: no restriction
    bool password = false; // a restriction with a password cannot be lifted without it
};

// Writes a .docx with one run per paragraph, an empty one for an empty text, under the
// editing restriction; raises automation::Error when the file cannot be written.
void writeParagraphsDocx(const QString& path, const std::vector<Paragraph>& paragraphs,
                         const DocxProtection& protection = {});

// Writes a UTF-8 text file with one line per paragraph and a final line ending; raises
// automation::Error when the file cannot be written.
void writeParagraphsText(const QString& path, const QStringList& paragraphs);

} // namespace wordproc::test
