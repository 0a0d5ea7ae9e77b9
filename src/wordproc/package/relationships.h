#pragma once

// Relationship parts (.rels): read, and edited in place so unknown content survives.

#include "package.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <set>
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
// The part without the relationships whose ids are in `ids`, in one pass.
QByteArray removeRelationships(const QByteArray& bytes, const QString& fileName,
                               const QString& partName, const std::set<QString>& ids);
// The relationship part with every internal target passed through `retarget`.
QByteArray retargetRelationships(const QByteArray& bytes, const QString& fileName,
                                 const QString& partName,
                                 const std::function<QString(const QString&)>& retarget);

} // namespace wordproc
