/*
 * Decides, by lower-case suffix, which documents are read by converting them to .docx, and which
 * filter writes each format the converter can export.
 */
#include "office_formats.h"

#include <QStringList>

namespace wordproc::convert {

bool readsThroughOffice(const QString& suffix) {
    // Word 97-2003, rich text, OpenDocument (packed, template, flat), WordPerfect, Works,
    // the older StarOffice / OpenOffice text and AbiWord.
    static const QStringList suffixes{
        QStringLiteral("doc"), QStringLiteral("dot"), QStringLiteral("rtf"),
        QStringLiteral("odt"), QStringLiteral("ott"), QStringLiteral("fodt"),
        QStringLiteral("wpd"), QStringLiteral("wps"), QStringLiteral("sxw"),
        QStringLiteral("stw"), QStringLiteral("abw"), QStringLiteral("zabw")};
    // The match is exact, so callers must pass the suffix lower-cased and without its dot; "DOC"
    // or ".doc" gives false.
    return suffixes.contains(suffix);
}

std::optional<OfficeFormat> officeFormatFor(const QString& suffix) {
    if (suffix == u"odt")
        return OfficeFormat{suffix, QStringLiteral("odt:writer8")};
    if (suffix == u"doc")
        return OfficeFormat{suffix, QStringLiteral("doc:MS Word 97")};
    if (suffix == u"rtf")
        return OfficeFormat{suffix, QStringLiteral("rtf:Rich Text Format")};
    // Only odt, doc and rtf are written through the converter; any other suffix, docx included,
    // gives no format.
    return std::nullopt;
}

OfficeFormat docxFormat() {
    return {QStringLiteral("docx"), QStringLiteral("docx:MS Word 2007 XML")};
}

} // namespace wordproc::convert
