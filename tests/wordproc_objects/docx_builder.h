#pragma once

// Small .docx files for the object-model and window tests, written from body XML.

#include <QByteArray>
#include <QString>

namespace wordproc::test {

struct DocxParts {
    QString body = {};         // inner XML of w:body, prefix w:
    QByteArray styles = {};    // inner XML of w:styles; no styles part when empty
    QByteArray numbering = {}; // inner XML of w:numbering; no numbering part when empty
    QByteArray settings = {};  // inner XML of w:settings; no settings part when empty
};

// Writes the package to `path`.
void writeDocx(const QString& path, const DocxParts& parts);
// One paragraph per text, one run each.
QString paragraphsXml(const QStringList& texts);

} // namespace wordproc::test
