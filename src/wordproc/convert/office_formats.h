#pragma once

#include <QString>
#include <optional>

namespace wordproc::convert {

// Whether a file with this suffix (lower case, no dot) is a text document that LibreOffice
// Writer reads and this program opens through it: .doc, .rtf, .odt and the rest.
bool readsThroughOffice(const QString& suffix);

// A format LibreOffice writes for us: the suffix of its files and the filter that writes it.
struct OfficeFormat {
    QString suffix;
    QString filter;
};

// The format written for files with this suffix (lower case), if LibreOffice writes it.
std::optional<OfficeFormat> officeFormatFor(const QString& suffix);
// The filter that writes .docx, for the files read through LibreOffice.
OfficeFormat docxFormat();

// What to install when LibreOffice is missing.
inline constexpr auto OfficePackage = "libreoffice-writer-nogui";

} // namespace wordproc::convert
