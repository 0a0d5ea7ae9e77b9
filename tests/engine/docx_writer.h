#pragma once

// Small .docx packages for tests: one run per paragraph, optionally bold, and an optional
// editing restriction in the settings.

#include <QString>
#include <vector>

namespace enginetest {

struct Paragraph {
    QString text;
    bool bold = false;
};

struct DocxProtection {
    QString edit;          // "readOnly", "forms", ...; empty: no restriction
    bool password = false; // a restriction with a password cannot be lifted without it
};

// Writes a .docx holding the paragraphs; failures are reported to GoogleTest.
void WriteDocx(const QString& path, const std::vector<Paragraph>& paragraphs,
               const DocxProtection& protection = {});

} // namespace enginetest
