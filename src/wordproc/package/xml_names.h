#pragma once

// Names in package XML go by namespace and local name: a file may bind any prefix to a
// namespace (or use a default namespace), so a literal "w:" is never looked up.

#include <cstring>
#include <pugixml.hpp>
#include <string>

namespace wordproc {

// The namespaces whose names the program reads. Word stands for WordprocessingML in both its
// transitional and its strict form, Relationships for the relationship ids of office
// documents in both forms.
enum class Namespace {
    Word,
    Relationships,
    MarkupCompatibility,
    Math,
    PackageRelationships,
    ContentTypes
};

namespace detail {

inline bool namespaceUriIs(const char* uri, Namespace ns) {
    auto is = [uri](const char* candidate) { return std::strcmp(uri, candidate) == 0; };
    switch (ns) {
    case Namespace::Word:
        return is("http://schemas.openxmlformats.org/wordprocessingml/2006/main") ||
               is("http://purl.oclc.org/ooxml/wordprocessingml/main");
    case Namespace::Relationships:
        return is("http://schemas.openxmlformats.org/officeDocument/2006/relationships") ||
               is("http://purl.oclc.org/ooxml/officeDocument/relationships");
    case Namespace::MarkupCompatibility:
        return is("http://schemas.openxmlformats.org/markup-compatibility/2006");
    case Namespace::Math:
        return is("http://schemas.openxmlformats.org/officeDocument/2006/math") ||
               is("http://purl.oclc.org/ooxml/officeDocument/math");
    case Namespace::PackageRelationships:
        return is("http://schemas.openxmlformats.org/package/2006/relationships");
    case Namespace::ContentTypes:
        return is("http://schemas.openxmlformats.org/package/2006/content-types");
    }
    return false;
}

// The namespace a prefix (of `length` characters; 0 for the default namespace) is bound to
// where `node` stands; nullptr when it is bound nowhere.
inline const char* resolvePrefix(pugi::xml_node node, const char* prefix, std::size_t length) {
    for (; node; node = node.parent()) {
        for (pugi::xml_attribute attribute : node.attributes()) {
            const char* name = attribute.name();
            if (std::strncmp(name, "xmlns", 5) != 0)
                continue;
            if (length == 0 ? name[5] == '\0'
                            : name[5] == ':' && std::strncmp(name + 6, prefix, length) == 0 &&
                                  name[6 + length] == '\0')
                return attribute.value();
        }
    }
    return nullptr;
}

// Whether the qualified name's prefix is bound to the namespace where `context` stands; an
// unprefixed name is in the default namespace when `useDefault`, else in none.
inline bool qualifiedNameIn(pugi::xml_node context, const char* name, const char* colon,
                            Namespace ns, bool useDefault) {
    if (!colon && !useDefault)
        return false;
    const char* uri =
        resolvePrefix(context, name, colon ? static_cast<std::size_t>(colon - name) : 0);
    if (!uri)
        // The package's own parts are still read when written without their namespace.
        return !colon && (ns == Namespace::PackageRelationships || ns == Namespace::ContentTypes);
    return namespaceUriIs(uri, ns);
}

} // namespace detail

// The element name without its prefix.
inline const char* localName(const pugi::xml_node& node) {
    const char* name = node.name();
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

// Whether the node is an element of the namespace with the local name.
inline bool hasLocalName(const pugi::xml_node& node, const char* local,
                         Namespace ns = Namespace::Word) {
    if (node.type() != pugi::node_element || std::strcmp(localName(node), local) != 0)
        return false;
    const char* name = node.name();
    return detail::qualifiedNameIn(node, name, std::strrchr(name, ':'), ns, true);
}

// Whether the node is an element of the namespace.
inline bool isInNamespace(const pugi::xml_node& node, Namespace ns) {
    if (node.type() != pugi::node_element)
        return false;
    const char* name = node.name();
    return detail::qualifiedNameIn(node, name, std::strrchr(name, ':'), ns, true);
}

// The first child element of the namespace with the local name; an empty node when there is
// none.
inline pugi::xml_node childNamed(const pugi::xml_node& parent, const char* local,
                                 Namespace ns = Namespace::Word) {
    for (pugi::xml_node child : parent.children())
        if (hasLocalName(child, local, ns))
            return child;
    return {};
}

// Whether the attribute belongs to the namespace (an unprefixed attribute belongs to none).
inline bool attributeIn(const pugi::xml_node& owner, const pugi::xml_attribute& attribute,
                        Namespace ns) {
    const char* name = attribute.name();
    return detail::qualifiedNameIn(owner, name, std::strrchr(name, ':'), ns, false);
}

// The attribute of the namespace with the local name; an empty attribute when there is none.
inline pugi::xml_attribute attributeNamed(const pugi::xml_node& node, const char* local,
                                          Namespace ns = Namespace::Word) {
    for (pugi::xml_attribute attribute : node.attributes()) {
        const char* name = attribute.name();
        const char* colon = std::strrchr(name, ':');
        if (std::strcmp(colon ? colon + 1 : name, local) == 0 &&
            detail::qualifiedNameIn(node, name, colon, ns, false))
            return attribute;
    }
    return {};
}

// The value of attributeNamed; empty when absent.
inline const char* attributeValue(const pugi::xml_node& node, const char* local,
                                  Namespace ns = Namespace::Word) {
    return attributeNamed(node, local, ns).value();
}

// The prefix with its colon ("w:"), or empty, so new children match their parent's form.
inline std::string prefixOf(const pugi::xml_node& node) {
    const std::string name = node.name();
    const auto colon = name.rfind(':');
    return colon == std::string::npos ? std::string() : name.substr(0, colon + 1);
}

} // namespace wordproc
