#pragma once

// The formats a document is saved in, and the format a file name asks for.

#include <QString>

namespace wordproc {

// Odt, Doc and Rtf are written through LibreOffice from a .docx (see wordproc/convert); the
// model itself writes .docx and .txt.
enum class SaveFormat { Docx, Text, Odt, Doc, Rtf };

// The format a file name asks for by its suffix: .txt, .odt, .doc, .rtf, else .docx.
SaveFormat saveFormatOf(const QString& path);
// The suffix of a format's files, without the dot ("docx").
QString suffixOf(SaveFormat format);

} // namespace wordproc
