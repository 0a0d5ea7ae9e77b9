#pragma once

// The errors the package layer raises: each names the file and says why in plain words.

#include "automation/error.h"

#include <QString>

namespace wordproc {

inline constexpr int packageErrorNumber = automation::errors::InvalidProcedureCall;

// "Cannot open "report.docx": <reason>."
automation::Error openError(const QString& path, const QString& reason);
// "Cannot save "/home/ann/out/report.docx": <reason>." (the whole path as given)
automation::Error saveError(const QString& path, const QString& reason);
// The whole file, refused with an open error when it is missing, not a regular file (links
// followed), unreadable or larger than maxBytes. Reserves only what the file holds.
QByteArray readFileWithin(const QString& path, qint64 maxBytes);
// The reason for a package that is not a usable Word document.
QString notWordDocument(const QString& detail);

} // namespace wordproc
