/*
 * Reads and edits the package's [Content_Types].xml part. parse turns the part into two
 * lower-cased maps that typeOf consults, Override first and Default second. registerContentType
 * and removeOverrides instead load the XML with pugixml, change only the entries concerned and
 * serialize the document again, so entries they do not touch keep their content. Part names are
 * compared without regard to case throughout: in the XML they carry a leading slash, while callers
 * pass them without one.
 */
#include "content_types.h"

#include "part_name.h"
#include "xml.h"
#include "xml_names.h"

namespace wordproc {

namespace {

const char contentTypesNamespace[] = "http://schemas.openxmlformats.org/package/2006/content-types";

QString attribute(const pugi::xml_node& node, const char* name) {
    return QString::fromUtf8(node.attribute(name).value());
}

// Turns "/Word/Document.xml" into "word/document.xml", the key that typeOf and removeOverrides
// look up. A name without the slash is only lower-cased.
QString overrideKey(const QString& partNameAttribute) {
    return (partNameAttribute.startsWith(u'/') ? partNameAttribute.mid(1) : partNameAttribute)
        .toLower();
}

// Empty bytes yield a fresh Types root in the content-types namespace, so registerContentType can
// build the part from nothing. Any other bytes go through parseXmlPart, which names the
// content-types part in its errors.
std::unique_ptr<pugi::xml_document> load(const QByteArray& bytes, const QString& fileName) {
    if (!bytes.isEmpty())
        return parseXmlPart(bytes, fileName, QString::fromLatin1(contentTypesPartName));
    auto document = std::make_unique<pugi::xml_document>();
    document->append_child("Types").append_attribute("xmlns") = contentTypesNamespace;
    return document;
}

// Returns the first child with the given local name whose `key` attribute equals `wanted` ignoring
// case. Otherwise it returns a null node, which tests false in the callers' if statements.
pugi::xml_node findEntry(const pugi::xml_node& types, const char* element, const char* key,
                         const QString& wanted) {
    for (pugi::xml_node entry : types.children()) {
        if (hasLocalName(entry, element, Namespace::ContentTypes) &&
            QString::fromUtf8(entry.attribute(key).value()).compare(wanted, Qt::CaseInsensitive) ==
                0)
            return entry;
    }
    return {};
}

pugi::xml_node appendEntry(pugi::xml_node types, const char* element, const char* key,
                           const QString& value, const QString& contentType) {
    pugi::xml_node entry = types.append_child((prefixOf(types) + element).c_str());
    entry.append_attribute(key) = value.toUtf8().constData();
    entry.append_attribute("ContentType") = contentType.toUtf8().constData();
    return entry;
}

} // namespace

// Unlike load, this does not treat empty bytes as a new part; they go straight to parseXmlPart.
// When a key appears twice the first entry wins, because emplace never overwrites.
ContentTypes ContentTypes::parse(const QByteArray& bytes, const QString& fileName) {
    ContentTypes result;
    const auto document = parseXmlPart(bytes, fileName, QString::fromLatin1(contentTypesPartName));
    for (pugi::xml_node entry : document->document_element().children()) {
        if (hasLocalName(entry, "Default", Namespace::ContentTypes))
            result.defaults.emplace(attribute(entry, "Extension").toLower(),
                                    attribute(entry, "ContentType"));
        else if (hasLocalName(entry, "Override", Namespace::ContentTypes))
            result.overrides.emplace(overrideKey(attribute(entry, "PartName")),
                                     attribute(entry, "ContentType"));
    }
    return result;
}

// The Override wins over the Default: a part that has both gets the Override's type. The name is
// lower-cased to match how the maps store their keys.
QString ContentTypes::typeOf(const QString& partName) const {
    if (const auto found = overrides.find(partName.toLower()); found != overrides.end())
        return found->second;
    if (const auto found = defaults.find(extensionOf(partName)); found != defaults.end())
        return found->second;
    return {};
}

QByteArray registerContentType(const QByteArray& bytes, const QString& fileName,
                               const QString& partName, const QString& contentType) {
    const auto document = load(bytes, fileName);
    pugi::xml_node types = document->document_element();
    const QString slashName = u'/' + partName;
    const QString extension = extensionOf(partName);
    const QByteArray type = contentType.toUtf8();
    // Four cases, in order. An existing Override is updated. A name without an extension can only
    // get an Override. A Default for the extension with a different type gets an Override beside
    // it, while an equal type needs nothing. An unseen extension gets a new Default. E.g.
    // registering "word/media/a.png" as image/png adds a png Default; a later "word/media/b.png"
    // with the same type then changes nothing.
    if (pugi::xml_node entry = findEntry(types, "Override", "PartName", slashName)) {
        entry.attribute("ContentType").set_value(type.constData());
    } else if (extension.isEmpty()) {
        appendEntry(types, "Override", "PartName", slashName, contentType);
    } else if (pugi::xml_node entry = findEntry(types, "Default", "Extension", extension)) {
        // This type comparison is case-sensitive, whereas names and extensions match ignoring
        // case.
        if (QString::fromUtf8(entry.attribute("ContentType").value()) != contentType)
            appendEntry(types, "Override", "PartName", slashName, contentType);
    } else {
        // Defaults go before Overrides, as the writers of these packages put them.
        pugi::xml_node firstOverride = types.find_child([](const pugi::xml_node& node) {
            return hasLocalName(node, "Override", Namespace::ContentTypes);
        });
        const std::string element = prefixOf(types) + "Default";
        pugi::xml_node added = firstOverride
                                   ? types.insert_child_before(element.c_str(), firstOverride)
                                   : types.append_child(element.c_str());
        added.append_attribute("Extension") = extension.toUtf8().constData();
        added.append_attribute("ContentType") = type.constData();
    }
    // The part is serialized again even when the matching Default left the document unchanged.
    return serializeXml(*document);
}

QByteArray removeOverrides(const QByteArray& bytes, const QString& fileName,
                           const std::set<QString>& partNames) {
    // With no part or no names there is nothing to remove, and the bytes come back as they were.
    if (bytes.isEmpty() || partNames.empty())
        return bytes;
    std::set<QString> keys;
    for (const QString& name : partNames)
        keys.insert(name.toLower());
    const auto document = load(bytes, fileName);
    pugi::xml_node types = document->document_element();
    bool removed = false;
    // next is read before the removal, because the removed node's handle no longer leads to its
    // siblings.
    for (pugi::xml_node entry = types.first_child(); entry;) {
        const pugi::xml_node next = entry.next_sibling();
        if (hasLocalName(entry, "Override", Namespace::ContentTypes) &&
            keys.contains(overrideKey(attribute(entry, "PartName")))) {
            types.remove_child(entry);
            removed = true;
        }
        entry = next;
    }
    // When no Override matched, the original bytes are returned, so an untouched part is not
    // re-serialized.
    return removed ? serializeXml(*document) : bytes;
}

} // namespace wordproc
