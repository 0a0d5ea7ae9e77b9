#pragma once

// The [Content_Types].xml part: Default entries by extension, Override entries by part name.

#include <QByteArray>
#include <QString>
#include <map>
#include <set>

namespace wordproc {

inline constexpr char contentTypesPartName[] = "[Content_Types].xml";

struct ContentTypes {
    std::map<QString, QString> defaults;  // lower-case extension -> content type
    std::map<QString, QString> overrides; // lower-case part name without "/" -> content type

    // Raises automation::Error naming `fileName` when the part is not usable XML.
    static ContentTypes parse(const QByteArray& bytes, const QString& fileName);
    // The override for the part, else the default for its extension; empty when neither.
    QString typeOf(const QString& partName) const;
};

// The part with `contentType` registered for `partName`: an existing Override is updated,
// a matching Default is left alone, an unknown extension gets a Default, anything else an
// Override. Empty `bytes` start a new part.
QByteArray registerContentType(const QByteArray& bytes, const QString& fileName,
                               const QString& partName, const QString& contentType);
// The part without the Overrides for `partNames`, in one pass.
QByteArray removeOverrides(const QByteArray& bytes, const QString& fileName,
                           const std::set<QString>& partNames);

} // namespace wordproc
