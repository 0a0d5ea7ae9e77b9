/*
 * Implements the in-memory Package. parts_ maps each name to its bytes; parts still deflated in
 * the file that was read are listed in deferred_ and are inflated by bytesOf on first access.
 * Content types and relationships are parsed lazily into contentTypes_ and relationships_. Every
 * edit through setPart or removeParts calls forgetParsed, so these caches are rebuilt after any
 * change. Editing methods rewrite [Content_Types].xml or a .rels part through the content-types
 * and relationships helpers and then store the result with setPart, which keeps the caches and the
 * content types in step.
 */
#include "package.h"

#include "content_types.h"
#include "part_name.h"
#include "relationships.h"
#include "zip_archive.h"

#include <algorithm>

namespace wordproc {

namespace {

const QString contentTypesName = QString::fromLatin1(contentTypesPartName);

// Both the transitional and the strict relationship type for the main document; mainPartName tries
// them in this order.
const char* const officeDocumentTypes[] = {
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument",
    "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument",
};

// The part number after "rId", or 0 when the id has another form.
int idNumber(const QString& id) {
    // E.g. "rId12" gives 12, while "rIdX" or "image5" give 0, so they never raise the next id
    // handed out.
    if (!id.startsWith(QStringLiteral("rId")))
        return 0;
    bool ok = false;
    const int number = id.mid(3).toInt(&ok);
    return ok ? number : 0;
}

} // namespace

Package Package::fromParts(std::map<QString, QByteArray> parts) {
    Package package;
    package.parts_ = std::move(parts);
    package.fileName_ = QStringLiteral("package");
    return package;
}

bool Package::hasPart(const QString& name) const {
    return parts_.contains(name);
}

QByteArray Package::part(const QString& name) const {
    const auto found = parts_.find(name);
    // Goes through bytesOf, so a deferred part is inflated before its bytes are returned by value.
    return found == parts_.end() ? QByteArray() : bytesOf(found);
}

const QByteArray& Package::bytesOf(std::map<QString, QByteArray>::const_iterator part) const {
    const auto deferred = deferred_.find(part->first);
    if (deferred == deferred_.end())
        return part->second;
    // Inflates into the same map node the iterator points to, so the reference returned below
    // stays valid. Erasing the deferred_ entry makes later calls return the stored bytes directly.
    parts_[part->first] = inflateZipEntry(*sourceArchive_, deferred->second, fileName_);
    deferred_.erase(deferred);
    return part->second;
}

void Package::setPart(const QString& name, const QByteArray& bytes, const QString& contentType) {
    // forgetParsed then drops any deferred, unchanged or parsed state for the name, so later reads
    // see these new bytes.
    parts_[name] = bytes;
    forgetParsed(name);
    // The content-types part is rewritten only when three things hold: a type is given, the part
    // is not the content-types part itself, and the lookup does not already yield that type. So a
    // Default that already matches leaves the content-types part untouched.
    if (!contentType.isEmpty() && name != contentTypesName &&
        this->contentType(name) != contentType) {
        parts_[contentTypesName] =
            registerContentType(part(contentTypesName), fileName_, name, contentType);
        forgetParsed(contentTypesName);
    }
}

void Package::removeParts(const std::set<QString>& names) {
    std::set<QString> removed;
    for (const QString& name : names) {
        // Names that are not present are skipped, so they neither clear caches nor reach
        // removeOverrides.
        if (parts_.erase(name) == 0)
            continue;
        forgetParsed(name);
        if (name != contentTypesName)
            removed.insert(name);
    }
    // If the content-types part was itself among the removed names, hasPart is false here and
    // there is nothing to rewrite.
    if (!removed.empty() && hasPart(contentTypesName)) {
        parts_[contentTypesName] = removeOverrides(part(contentTypesName), fileName_, removed);
        forgetParsed(contentTypesName);
    }
}

std::vector<QString> Package::partNames() const {
    std::vector<QString> names;
    names.reserve(parts_.size());
    for (const auto& entry : parts_)
        names.push_back(entry.first);
    return names;
}

QString Package::contentType(const QString& name) const {
    return contentTypes().typeOf(name);
}

QString Package::mainPartName() const {
    for (const char* type : officeDocumentTypes) {
        // An empty source part selects the package's own relationships.
        const Relationship relationship = findRelationship({}, QString::fromLatin1(type));
        if (!relationship.id.isEmpty())
            return relationship.external ? QString() : resolveTarget({}, relationship.id);
    }
    return {};
}

std::vector<Relationship> Package::relationships(const QString& sourcePart) const {
    return cachedRelationships(sourcePart);
}

QString Package::resolveTarget(const QString& sourcePart, const QString& relationshipId) const {
    for (const Relationship& relationship : cachedRelationships(sourcePart)) {
        if (relationship.id != relationshipId)
            continue;
        if (relationship.external)
            return {};
        return resolvePartName(sourcePart, relationship.target);
    }
    return {};
}

QString Package::addRelationship(const QString& sourcePart, const QString& type,
                                 const QString& target, bool external) {
    // This is a reference into relationships_. It stays valid until setPart below clears the
    // cache, and it is not used after that.
    const std::vector<Relationship>& existing = cachedRelationships(sourcePart);
    int highest = 0;
    for (const Relationship& relationship : existing)
        highest = std::max(highest, idNumber(relationship.id));
    // E.g. existing ids rId1, rId2 and rId7 give rId8.
    QString id = QStringLiteral("rId%1").arg(highest + 1);
    // An id of another form could still take the number; keep counting until it is free.
    while (std::any_of(existing.begin(), existing.end(),
                       [&](const Relationship& r) { return r.id == id; }))
        id = QStringLiteral("rId%1").arg(++highest + 1);
    const QString partName = relationshipsPartName(sourcePart);
    setPart(partName,
            appendRelationship(part(partName), fileName_, partName, {id, type, target, external}),
            QString::fromLatin1(relationshipsContentType));
    return id;
}

void Package::removeRelationships(const QString& sourcePart, const std::set<QString>& ids) {
    const QString partName = relationshipsPartName(sourcePart);
    if (!hasPart(partName) || ids.empty())
        return;
    // No content type is passed, so the existing registration for the .rels part stays as it is.
    setPart(partName, wordproc::removeRelationships(part(partName), fileName_, partName, ids));
}

Relationship Package::findRelationship(const QString& sourcePart, const QString& type) const {
    for (const Relationship& relationship : cachedRelationships(sourcePart)) {
        if (relationship.type == type)
            return relationship;
    }
    return {};
}

void Package::forgetParsed(const QString& name) {
    unchanged_.erase(name);
    deferred_.erase(name);
    // Any .rels change clears the whole relationship cache, because its keys are source part names
    // rather than .rels names.
    if (name == contentTypesName)
        contentTypes_.reset();
    else if (isRelationshipsPart(name))
        relationships_.clear();
}

const ContentTypes& Package::contentTypes() const {
    if (!contentTypes_) {
        const auto found = parts_.find(contentTypesName);
        // A package without the part gets empty maps, so every contentType lookup returns empty.
        // The parsed form is held by shared_ptr, so a copied Package shares it until its own
        // forgetParsed resets its pointer.
        contentTypes_ = std::make_shared<const ContentTypes>(
            found == parts_.end() ? ContentTypes{}
                                  : ContentTypes::parse(bytesOf(found), fileName_));
    }
    return *contentTypes_;
}

const std::vector<Relationship>& Package::cachedRelationships(const QString& sourcePart) const {
    if (const auto found = relationships_.find(sourcePart); found != relationships_.end())
        return found->second;
    const QString partName = relationshipsPartName(sourcePart);
    const auto stored = parts_.find(partName);
    std::vector<Relationship> parsed;
    if (stored != parts_.end())
        parsed = parseRelationships(bytesOf(stored), fileName_, partName);
    // A source without a .rels part caches an empty list, so a repeated lookup does not search
    // parts_ again.
    return relationships_.emplace(sourcePart, std::move(parsed)).first->second;
}

} // namespace wordproc
