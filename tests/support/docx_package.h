#pragma once

// Small .docx packages for tests, built from the inner XML of their parts.

#include "wordproc/package/package.h"

#include <QByteArray>
#include <QString>
#include <map>

namespace wordproc::test {

struct DocxParts {
    QString body = {};         // inner XML of w:body; prefixes w, r, mc, wp, wps, a and m
    QByteArray styles = {};    // inner XML of w:styles; no styles part when empty
    QByteArray numbering = {}; // inner XML of w:numbering; no numbering part when empty
    QByteArray settings = {};  // inner XML of w:settings; no settings part when empty
    // The prefix these parts bind the main namespace to: the XML above is written with "w:"
    // and rewritten to it, as other programs write valid documents.
    QByteArray wordPrefix = "w";
    // Image parts "word/media/<id>.png" by the relationship id the body refers to them with.
    std::map<QString, QByteArray> images = {};
};

Package docxPackage(const DocxParts& parts);

// A paragraph holding an inline picture of the image with the relationship id.
QString pictureParagraphXml(const char* relationshipId, int drawingId);
// A paragraph holding an equation of one math run.
QString equationParagraphXml(const char* text);
// Raises automation::Error when the file cannot be written.
void writeDocx(const QString& path, const DocxParts& parts);

} // namespace wordproc::test
