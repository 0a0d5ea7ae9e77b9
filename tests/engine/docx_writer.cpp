/*
 * Writes a minimal .docx package with libzip for tests: content types, package and document
 * relationships, a main part with one run per paragraph, and a settings part that may carry an
 * editing restriction. Each part's XML is built as a byte string and added as a buffer source.
 * Nothing reaches the disk until zip_close writes the archive.
 */
#include "docx_writer.h"

#include <QFile>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <zip.h>

namespace enginetest {

namespace {

// Parts ending in .rels or .xml get these default types; the main document and the settings get
// overrides, so those two must be written under exactly these part names.
const char* const ContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
    R"(<Override PartName="/word/settings.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml"/>)"
    R"(</Types>)";

const char* const PackageRelationships =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
    R"(</Relationships>)";

// Links the main part to settings.xml; without this link the settings part and its restriction
// would not be reached from the document.
const char* const DocumentRelationships =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings" Target="settings.xml"/>)"
    R"(</Relationships>)";

QByteArray settingsXml(const DocxProtection& protection) {
    QByteArray element;
    // With an empty edit value the settings element stays empty, so no restriction applies; the
    // hash and salt are fixed values, added only when a password is asked for.
    if (!protection.edit.isEmpty())
        element = "<w:documentProtection w:edit=\"" + protection.edit.toUtf8() +
                  "\" w:enforcement=\"1\"" +
                  (protection.password ? " w:hash=\"c2VjcmV0\" w:salt=\"c2FsdA==\"" : "") + "/>";
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
           R"(<w:settings xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)" +
           element + "</w:settings>";
}

QByteArray documentXml(const std::vector<Paragraph>& paragraphs) {
    QByteArray body;
    for (const Paragraph& p : paragraphs) {
        body += "<w:p><w:r>";
        if (p.bold)
            body += "<w:rPr><w:b/></w:rPr>";
        // xml:space="preserve" keeps leading and trailing spaces, and escaping turns &, <, > and
        // quotes into entities, so any text gives well-formed XML.
        body += "<w:t xml:space=\"preserve\">" + p.text.toHtmlEscaped().toUtf8() + "</w:t>";
        body += "</w:r></w:p>";
    }
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
           R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
           "<w:body>" +
           body + "</w:body></w:document>";
}

void addPart(zip_t* archive, const char* name, const QByteArray& bytes) {
    // libzip reads the buffer when the archive is closed, so it gets a copy it frees itself.
    void* copy = malloc(bytes.size());
    memcpy(copy, bytes.constData(), bytes.size());
    // The last argument 1 hands the copy to libzip, which frees it. A failed ASSERT here ends only
    // this helper: the test is marked failed and WriteDocx goes on to the next part.
    zip_source_t* source = zip_source_buffer(archive, copy, bytes.size(), 1);
    ASSERT_NE(source, nullptr);
    // ZIP_FL_OVERWRITE replaces an entry of the same name instead of failing.
    ASSERT_GE(zip_file_add(archive, name, source, ZIP_FL_OVERWRITE), 0);
}

} // namespace

void WriteDocx(const QString& path, const std::vector<Paragraph>& paragraphs,
               const DocxProtection& protection) {
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    addPart(archive, "[Content_Types].xml", ContentTypes);
    addPart(archive, "_rels/.rels", PackageRelationships);
    addPart(archive, "word/document.xml", documentXml(paragraphs));
    addPart(archive, "word/_rels/document.xml.rels", DocumentRelationships);
    addPart(archive, "word/settings.xml", settingsXml(protection));
    // The archive is written only now, reading every buffer added above.
    ASSERT_EQ(zip_close(archive), 0);
}

} // namespace enginetest
