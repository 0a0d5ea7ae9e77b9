#pragma once

// Relationship parts (.rels): read, and edited in place so unknown content survives.

#include "package.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

namespace wordproc {

inline constexpr char relationshipsContentType[] =
    "application/vnd.openxmlformats-package.relationships+xml";

// Raises automation::Error naming `fileName` and the part when it is not usable XML.
std::vector<Relationship> parseRelationships(const QByteArray& bytes, const QString& fileName,
                                             const QString& partName);
// The part with `relationship` appended. Empty `bytes` start a new part.
QByteArray appendRelationship(const QByteArray& bytes, const QString& fileName,
                              const QString& partName, const Relationship& relationship);
// The part without the relationship whose id is `id`.
QByteArray removeRelationship(const QByteArray& bytes, const QString& fileName,
                              const QString& partName, const QString& id);
// The relationship part with every internal target passed through `retarget`.
QByteArray retargetRelationships(const QByteArray& bytes, const QString& fileName,
                                 const QString& partName,
                                 const std::function<QString(const QString&)>& retarget);

} // namespace wordproc
