/*
 * Reads and edits relationship parts as XML trees built by parseXmlPart and written by
 * serializeXml. Each edit parses the bytes again, changes only Relationship elements and
 * serializes the whole document, so other content is kept as it was. Elements are matched by local
 * name in the package relationships namespace, and their attributes are read and written without a
 * prefix.
 */
#include "relationships.h"

#include "xml.h"
#include "xml_names.h"

namespace wordproc {

namespace {

const char relationshipsNamespace[] =
    "http://schemas.openxmlformats.org/package/2006/relationships";

QString attribute(const pugi::xml_node& node, const char* name) {
    return QString::fromUtf8(node.attribute(name).value());
}

// TargetMode is compared ignoring case; a missing attribute reads as empty and so counts as
// internal.
bool isExternal(const pugi::xml_node& relationship) {
    return QString::fromUtf8(relationship.attribute("TargetMode").value())
               .compare(QStringLiteral("External"), Qt::CaseInsensitive) == 0;
}

} // namespace

std::vector<Relationship> parseRelationships(const QByteArray& bytes, const QString& fileName,
                                             const QString& partName) {
    std::vector<Relationship> result;
    const auto document = parseXmlPart(bytes, fileName, partName);
    // Only direct children of the root are read; children with any other name are skipped.
    for (pugi::xml_node node : document->document_element().children()) {
        if (hasLocalName(node, "Relationship", Namespace::PackageRelationships))
            result.push_back({attribute(node, "Id"), attribute(node, "Type"),
                              attribute(node, "Target"), isExternal(node)});
    }
    return result;
}

QByteArray appendRelationship(const QByteArray& bytes, const QString& fileName,
                              const QString& partName, const Relationship& relationship) {
    std::unique_ptr<pugi::xml_document> document;
    if (bytes.isEmpty()) {
        document = std::make_unique<pugi::xml_document>();
        // A new part gets a root that declares only the default namespace, so the element appended
        // below needs no prefix.
        document->append_child("Relationships").append_attribute("xmlns") = relationshipsNamespace;
    } else {
        document = parseXmlPart(bytes, fileName, partName);
    }
    pugi::xml_node root = document->document_element();
    // The new element is named with the root's prefix so it matches however the existing part
    // names its elements.
    pugi::xml_node node = root.append_child((prefixOf(root) + "Relationship").c_str());
    // The id is written as given; no check against the ids already in the part is made here.
    node.append_attribute("Id") = relationship.id.toUtf8().constData();
    node.append_attribute("Type") = relationship.type.toUtf8().constData();
    node.append_attribute("Target") = relationship.target.toUtf8().constData();
    if (relationship.external)
        node.append_attribute("TargetMode") = "External";
    return serializeXml(*document);
}

QByteArray removeRelationships(const QByteArray& bytes, const QString& fileName,
                               const QString& partName, const std::set<QString>& ids) {
    const auto document = parseXmlPart(bytes, fileName, partName);
    pugi::xml_node root = document->document_element();
    for (pugi::xml_node node = root.first_child(); node;) {
        // The next sibling is taken before any removal, since a removed node can no longer lead on
        // to its sibling.
        const pugi::xml_node next = node.next_sibling();
        if (hasLocalName(node, "Relationship", Namespace::PackageRelationships) &&
            ids.contains(attribute(node, "Id")))
            root.remove_child(node);
        node = next;
    }
    return serializeXml(*document);
}

QByteArray retargetRelationships(const QByteArray& bytes, const QString& fileName,
                                 const QString& partName,
                                 const std::function<QString(const QString&)>& retarget) {
    const auto document = parseXmlPart(bytes, fileName, partName);
    for (pugi::xml_node node : document->document_element().children()) {
        if (!hasLocalName(node, "Relationship", Namespace::PackageRelationships) ||
            isExternal(node))
            continue;
        pugi::xml_attribute target = node.attribute("Target");
        // Without a Target attribute the handle is empty: retarget is still called, with an empty
        // string, but set_value on the empty handle changes nothing.
        target.set_value(retarget(QString::fromUtf8(target.value())).toUtf8().constData());
    }
    return serializeXml(*document);
}

} // namespace wordproc
